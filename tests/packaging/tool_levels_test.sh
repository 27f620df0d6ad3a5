#!/usr/bin/env bash
# The levels of the tool come from the level table alone:
# - the manual page's LEVELS section lists exactly the levels and sizes the tool's help
#   gives, and every "level 0 to N" it writes has the table's N;
# - a copy of the tool built with a fifth and a sixth level (six_levels.cpp) offers them
#   in every --level option, generates, names by code and checks their records, while
#   levels 0 to 3 give the same records as the real tool and the real tool refuses a
#   level past its own.
# Usage: tool_levels_test.sh TOOL SIX_LEVEL_TOOL MANPAGE
set -uo pipefail
tool=$1
six=$2
manpage=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() {  # description, expected, actual
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected [$2], got [$3]"
    fail=1
  fi
}

# "0 to 3|0: 3 x 4, 1: 4 x 4, ..." from a command's help of --level.
levels_of() {  # tool command
  "$1" "$2" --help | sed -n 's/.*level \(0 to [0-9]\) (\(.*\))$/\1|\2/p'
}
commands="generate stats"
"$tool" print --help >/dev/null 2>&1 && commands="$commands print"

table=$(levels_of "$tool" generate)
[ -n "$table" ] || { echo "FAIL: generate --help does not give the levels"; exit 1; }
for command in $commands; do
  check "$command --level names the same table" "$table" "$(levels_of "$tool" "$command")"
done
range=${table%%|*}
sizes=${table#*|}

# The manual's LEVELS section: ".B L" then "C categories of I items." per level.
manual=$(awk '/^\.SH LEVELS/ { on = 1; next } /^\.SH/ { on = 0 }
              on && /^\.B [0-9]$/ { level = $2; next }
              on && level != "" && /categories of [0-9]+ items/ {
                printf "%s%s: %s x %s", sep, level, $1, $4; sep = ", "; level = "" }' "$manpage")
check "the manual's LEVELS section" "$sizes" "$manual"
while read -r said; do
  check "the manual's \"level 0 to N\"" "level $range" "$said"
done < <(grep -o 'level 0 to [0-9]*' "$manpage")

# The six-level tool: the four seeded levels and two more of its own, in every option.
seeded=${sizes%%, 4:*}
for command in $commands; do
  check "six levels: $command --level" "0 to 5|$seeded, 4: 6 x 5, 5: 7 x 6" "$(levels_of "$six" "$command")"
done
"$six" generate --level 6 >/dev/null 2>"$tmp/err"
check "six levels: --level 6 exit" 2 $?
grep -q 'not in range 0 to 5' "$tmp/err" || { echo "FAIL: six levels: --level 6 says [$(cat "$tmp/err")]"; fail=1; }

# A level-5 record: its size, one answer, solved by the rules.
"$six" generate --level 5 --seed 3 >"$tmp/l5.json"
check "six levels: generate --level 5 exit" 0 $?
check "six levels: level and size" "5 6 7" "$(python3 -c '
import json, sys
r = json.load(open(sys.argv[1]))
print(r["level"], len(r["mtx"]), len(r["mtx"][0]))' "$tmp/l5.json")"
check "six levels: verify level 5" unique "$("$six" verify "$tmp/l5.json")"
solved=$("$six" solve "$tmp/l5.json")
[ "$solved" -gt 0 ] 2>/dev/null || { echo "FAIL: six levels: solve gave [$solved]"; fail=1; }

# Codes name the new levels; the real tool refuses them.
"$six" generate --level 4 --seed 9 --format text >"$tmp/l4.txt"
code=$(sed -n 's/^Code: //p' "$tmp/l4.txt")
case "$code" in 4-????????) ;; *) echo "FAIL: six levels: no level-4 code, got [$code]"; fail=1 ;; esac
check "six levels: generate --code" "$("$six" generate --level 4 --seed 9)" "$("$six" generate --code "$code")"
# The real tool's own level 4 is another size: the code names the table's puzzle.
[ "$("$tool" generate --code "$code")" != "$("$six" generate --code "$code")" ] ||
  { echo "FAIL: real tool: the six-level tool's level-4 code made the same record"; fail=1; }
last=${range##* }
"$tool" generate --level $((last + 1)) >/dev/null 2>&1
check "real tool: --level $((last + 1)) exit" 2 $?

# Levels 0 to 3 are the same in both.
for level in 0 1 2 3; do
  check "level $level seed 11 in both tools" "$("$tool" generate --level $level --seed 11 --format text)" \
    "$("$six" generate --level $level --seed 11 --format text)"
done
check "six levels: stats --level 5" "level 5 (7 categories x 6 items), 2 puzzles, seeds 0 to 1" \
  "$("$six" stats --level 5 --count 2 2>/dev/null | head -1)"

[ "$fail" -eq 0 ] && echo "tool levels ok: $sizes"
exit "$fail"
