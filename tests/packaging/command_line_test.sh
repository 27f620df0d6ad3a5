#!/usr/bin/env bash
# The game's command line: every usage error exits 2 with one line "logicgrid: ..."
# naming the problem; --help and --version exit 0; the help's placeholders say what
# is meant, and the manual page describes every option the help lists.
# Usage: command_line_test.sh GAME MANPAGE
set -uo pipefail
game=$1
manpage=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# arguments | what the one line on standard error must contain
cases=(
  "--bogus|unknown option '--bogus'"
  "stray|unexpected argument 'stray'"
  "--frames x|--frames: wants a whole number from 0 to"
  "--frames -1|--frames: wants a whole number"
  "--frames 99999999999999999999|--frames: wants a whole number"
  "--frames|--frames"
  "--window 10x10|--window: wants a size WxH"
  "--window 540x|--window: wants a size WxH"
  "--window 540x960x2|--window: wants a size WxH"
  "--lang fr|--lang: wants one of en, jp, not 'fr'"
  "--ads loud|--ads: wants one of"
  "--resources $work/missing|--resources: no folder"
  "--script $work/missing.txt|--script: no file"
  "--font $work/missing.ttf|--font: no file"
  "--screenshot $work/a.png|--screenshot needs --frames N"
  "--show|--show needs --frames N or --script FILE"
  "--frames 1 --script $manpage|excludes"
)
printf 'frames 1\nbogus command\n' > "$work/bad_script.txt"
cases+=("--script $work/bad_script.txt|--script $work/bad_script.txt: ")

for entry in "${cases[@]}"; do
  args=${entry%%|*}
  want=${entry#*|}
  # shellcheck disable=SC2086  # the arguments are split on purpose
  "$game" $args >"$work/out" 2>"$work/err" </dev/null
  code=$?
  lines=$(wc -l <"$work/err")
  if [ "$code" -ne 2 ]; then fail "'$args' exited $code, not 2"; continue; fi
  if [ "$lines" -ne 1 ]; then fail "'$args' wrote $lines lines to standard error:"; cat "$work/err"; continue; fi
  if ! grep -q "^logicgrid: " "$work/err"; then fail "'$args': $(cat "$work/err") (no 'logicgrid: ' prefix)"; fi
  if ! grep -qF -- "$want" "$work/err"; then fail "'$args': $(cat "$work/err") (wanted: $want)"; fi
  if [ "$(wc -c <"$work/err")" -gt 200 ]; then fail "'$args': message too long: $(cat "$work/err")"; fi
  if [ -s "$work/out" ]; then fail "'$args' wrote to standard output"; fi
done

"$game" --version >"$work/out" 2>&1 || fail "--version exited $?"
grep -qE '^logicgrid [0-9]+\.[0-9]+\.[0-9]+$' "$work/out" || fail "--version printed: $(cat "$work/out")"

"$game" --help >"$work/help" 2>"$work/err" || fail "--help exited $?"
[ -s "$work/err" ] && fail "--help wrote to standard error"
grep -q '^Usage: logicgrid \[OPTIONS\]' "$work/help" || fail "the help's usage line: $(head -2 "$work/help")"
for placeholder in "--window WxH" "--resources DIR" "--data-dir DIR" "--frames N" "--screenshot FILE" \
  "--script FILE" "--font FILE" "--lang en|jp"; do
  grep -qF -- "$placeholder" "$work/help" || fail "the help lacks '$placeholder'"
done
if grep -qE '\b(TEXT|INT|UINT|FLOAT)\b' "$work/help"; then fail "the help names a C type:"; grep -E '\b(TEXT|INT)\b' "$work/help"; fi

# The manual page describes every option (troff writes "-" as "\-").
for option in $(grep -oE -- '--[a-z][a-z-]*' "$work/help" | sort -u); do
  grep -qF -- "$(sed 's/-/\\-/g' <<<"$option")" "$manpage" || fail "$manpage does not describe $option (add it to the manual page)"
done

# Failures to run exit 1 with one line: a screenshot that cannot be written, and a
# second game on a private folder another game holds (flock, as the game takes it).
one_line_failure() {  # WANT ARGS...
  local want=$1
  shift
  "$game" "$@" >"$work/out" 2>"$work/err" </dev/null
  local code=$?
  if [ "$code" -ne 1 ]; then fail "'$*' exited $code, not 1"; return; fi
  grep -qF -- "$want" "$work/err" || fail "'$*': $(cat "$work/err") (wanted: $want)"
}
mkdir -p "$work/data"
one_line_failure "logicgrid: cannot write /dev/full: " --data-dir "$work/data" --frames 1 --screenshot /dev/full
if command -v flock >/dev/null; then
  flock "$work/data/.lock" sleep 5 &
  holder=$!
  sleep 0.3
  before=$(ls -A "$work/data" | sort | tr '\n' ' ')
  one_line_failure "logicgrid: another game is using the data folder" --data-dir "$work/data" --frames 1
  [ "$(ls -A "$work/data" | sort | tr '\n' ' ')" = "$before" ] || fail "the second game wrote into the held folder"
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "command line ok: ${#cases[@]} usage errors, help, version, manual page"
