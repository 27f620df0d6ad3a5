#!/bin/sh
# Runs the puzzle subcommands of the tool end to end: output, exit codes, and one clear
# line on standard error for bad input.
# Usage: cli_test.sh <logicgrid-cli> <resources dir> <records dir>
cli=$1
res=$2
rec=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() {  # description, expected, actual
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected [$2], got [$3]"
    fail=1
  fi
}

# A generated record is one line that verifies as unique and solves by the rules.
"$cli" generate --level 3 --seed 8 >"$tmp/g.json"
check "generate exit" 0 $?
check "generate lines" 1 "$(wc -l <"$tmp/g.json" | tr -d ' ')"
check "verify generated" unique "$("$cli" verify "$tmp/g.json")"
"$cli" verify <"$tmp/g.json" >/dev/null
check "verify exit" 0 $?
solved=$("$cli" solve "$tmp/g.json")
[ "$solved" -gt 0 ] 2>/dev/null || { echo "FAIL: solve gave [$solved]"; fail=1; }
steps=$("$cli" solve --steps --resources "$res" "$tmp/g.json" | wc -l | tr -d ' ')
check "solve --steps prints one line per hint, then the count" $((solved + 1)) "$steps"
check "same seed, same record" "$(cat "$tmp/g.json")" "$("$cli" generate --level 3 --seed 8 --format json)"

# The master levels: unique, solved by the rules, both three-item clue kinds, and the
# steps in the words of the clue in both languages.
for level in 4 5; do
  "$cli" generate --level $level --seed 2 >"$tmp/m$level.json"
  check "master level $level: verify" unique "$("$cli" verify "$tmp/m$level.json")"
  solved=$("$cli" solve "$tmp/m$level.json")
  [ "$solved" -gt 0 ] 2>/dev/null || { echo "FAIL: master level $level: solve gave [$solved]"; fail=1; }
  grep -q '"[A-Ka-e][1-7]||[A-Ka-e][1-7][A-Ka-e][1-7]"' "$tmp/m$level.json" || { echo "FAIL: master level $level: no either/or clue"; fail=1; }
  grep -q '"[A-Ka-e][1-7]!![A-Ka-e][1-7][A-Ka-e][1-7]"' "$tmp/m$level.json" || { echo "FAIL: master level $level: no neither/nor clue"; fail=1; }
  "$cli" solve --steps --lang en --resources "$res" "$tmp/m$level.json" | grep -q ' is either .* not both' ||
    { echo "FAIL: master level $level: no English either/or step"; fail=1; }
  "$cli" solve --steps --lang jp --resources "$res" "$tmp/m$level.json" | grep -q 'でもありません」' ||
    { echo "FAIL: master level $level: no Japanese neither/nor step"; fail=1; }
done

check "verify two answers" multiple "$("$cli" verify "$rec/two_answers.json")"
"$cli" verify "$rec/two_answers.json" >/dev/null
check "verify multiple exit" 1 $?
check "verify contradiction" none "$("$cli" verify "$rec/contradiction.json")"

# A wrong match that no clue contradicts is reported bare.
hint=$("$cli" hint --resources "$res" "$rec/wrong_mark.json")
case "$hint" in
  '{"hint":0,"ci1":"A2","ci2":"b1","reason":[],"text":"'*) ;;
  *) echo "FAIL: hint gave [$hint]"; fail=1 ;;
esac
"$cli" generate --level 0 --seed 1 >"$tmp/g0.json"
printf '%s' "$(cat "$tmp/g0.json")" | sed 's/"clue":\[[^]]*\]/"clue":[]/' >"$tmp/noclue.json"
check "no hint on a board without clues or marks" null "$("$cli" hint "$tmp/noclue.json")"

"$cli" generate --level 0 --seed 4 --format text --lang jp --resources "$res" >"$tmp/jp.txt"
grep -q '^1\. ' "$tmp/jp.txt" || { echo "FAIL: text format has no numbered clues"; fail=1; }

# A puzzle code names exactly the record of its level and seed.
"$cli" generate --level 2 --seed 77 --format text --resources "$res" >"$tmp/code.txt"
code=$(sed -n 's/^Code: //p' "$tmp/code.txt")
case "$code" in 2-????????) ;; *) echo "FAIL: no code line, got [$code]"; fail=1 ;; esac
grep -q '^Difficulty: [1-5] of 5 stars$' "$tmp/code.txt" || { echo "FAIL: text format has no difficulty line"; fail=1; }
check "generate --code" "$("$cli" generate --level 2 --seed 77)" "$("$cli" generate --code "$code")"
check "a code typed in lower case" "$("$cli" generate --level 2 --seed 77)" "$("$cli" generate --code "$(echo "$code" | tr 'A-Z' 'a-z')")"
"$cli" generate --level 1 --format text >"$tmp/clock.txt"
clock=$(sed -n 's/^Code: //p' "$tmp/clock.txt")
check "a clock-seeded puzzle's code names it" "$(cat "$tmp/clock.txt")" "$("$cli" generate --code "$clock" --format text)"
"$cli" stats --level 0 --count 20 >"$tmp/stats.txt"
grep -q '^difficulty: 1 star [0-9]*, 2 stars [0-9]*, 3 stars [0-9]*, 4 stars [0-9]*, 5 stars [0-9]*$' "$tmp/stats.txt" ||
  { echo "FAIL: stats has no difficulty distribution"; fail=1; }

# Bad input: exit code 2 and a message on standard error; a bad record gives one line.
bad() {  # description, lines expected on standard error (0: any), input text ("-" for none), arguments...
  what=$1
  want_lines=$2
  shift
  input=$2
  shift 2
  if [ "$input" = "-" ]; then
    "$cli" "$@" </dev/null >/dev/null 2>"$tmp/err"
  else
    printf '%s' "$input" | "$cli" "$@" >/dev/null 2>"$tmp/err"
  fi
  code=$?
  check "$what: exit" 2 $code
  lines=$(grep -c . "$tmp/err")
  [ "$lines" -ge 1 ] || { echo "FAIL: $what: nothing on standard error"; fail=1; }
  [ "$want_lines" -eq 0 ] || check "$what: lines on standard error" "$want_lines" "$lines"
}
bad "level out of range" 0 - generate --level 6
bad "no level" 0 - generate
last=${code#"${code%?}"}
if [ "$last" = Q ]; then typo="${code%?}R"; else typo="${code%?}Q"; fi
bad "mistyped code" 1 - generate --code "$typo"
bad "code with a look-alike" 1 - generate --code "2-O2222222"
bad "code and level" 0 - generate --code "$code" --level 1
bad "unknown format" 0 - generate --level 0 --format xml
bad "unknown language" 0 - generate --level 0 --lang fr
bad "missing file" 1 - hint "$tmp/none.json"
bad "not JSON" 1 '{"mtx":' solve
bad "not an object" 1 '[1,2]' hint
bad "record without mtx" 1 '{"clue":[]}' verify
bad "bad item" 1 '{"mtx":[["A0"]],"clue":[]}' hint
bad "bad history" 1 '{"mtx":[["A1","B1"],["A2","B2"]],"clue":[],"undo":["x"]}' solve

# Input is read only from regular files (or standard input) and only up to 64 MiB.
bad "a device as input" 1 - verify /dev/zero
check "a device as input: message" "logicgrid-cli: cannot read /dev/zero: not a regular file" "$(cat "$tmp/err")"
bad "a folder as input" 1 - verify "$tmp"
check "a folder as input: message" "logicgrid-cli: cannot read $tmp: a folder, not a file" "$(cat "$tmp/err")"
head -c 67108865 /dev/zero >"$tmp/big.json"
bad "an input over 64 MiB" 1 - verify "$tmp/big.json"
check "an input over 64 MiB: message" "logicgrid-cli: cannot read $tmp/big.json: 67108865 bytes, more than the limit of 64 MiB" "$(cat "$tmp/err")"
rm -f "$tmp/big.json"
"$cli" verify </dev/zero >/dev/null 2>"$tmp/err"
check "endless standard input: exit" 2 $?
check "endless standard input: message" "logicgrid-cli: cannot read standard input: more than the limit of 64 MiB" "$(cat "$tmp/err")"
bad "a resource folder that does not exist" 1 - generate --level 0 --format text --resources "$tmp/none"
check "a resource folder that does not exist: message" "logicgrid-cli: --resources $tmp/none: no such folder" "$(cat "$tmp/err")"
bad "a resource folder without texts" 1 - hint --resources "$tmp" "$tmp/g0.json"

# Output that cannot be written is an error (exit 1), never a silent success.
"$cli" generate --level 1 --seed 5 >/dev/full 2>"$tmp/err"
check "standard output on a full disk: exit" 1 $?
check "standard output on a full disk: message" "logicgrid-cli: cannot write standard output: No space left on device" "$(cat "$tmp/err")"
"$cli" generate --level 1 --seed 5 >&- 2>"$tmp/err"
check "closed standard output: exit" 1 $?
check "closed standard output: message" "logicgrid-cli: cannot write standard output: Bad file descriptor" "$(cat "$tmp/err")"
exit $fail
