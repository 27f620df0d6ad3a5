#!/bin/sh
# Runs the json subcommand end to end: each output form, path and pointer lookups,
# patches, and exit code 2 with one line on standard error for bad input.
# Usage: cli_test.sh <logicgrid-cli>
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() {  # description, expected, actual
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected [$2], got [$3]"
    fail=1
  fi
}
# description, then the command's arguments: exit code 2 and exactly one stderr line.
bad() {
  what=$1
  shift
  "$cli" json "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
  check "$what: exit code" 2 $?
  check "$what: stderr lines" 1 "$(wc -l <"$tmp/err" | tr -d ' ')"
  check "$what: nothing on stdout" "" "$(cat "$tmp/out")"
}

printf '{"b":[1,2.5,"x"],"a/c":{"k.m":null},"t":true}' >"$tmp/doc.json"

check "compact from a file" '{"b":[1,2.5,"x"],"a/c":{"k.m":null},"t":true}' "$("$cli" json "$tmp/doc.json")"
check "compact from standard input" '[1,{"z":-3}]' "$(printf ' [1, {"z": -3}] ' | "$cli" json)"
# The three other writers, told apart on one document.
printf '{"a":1,"b":[2]}' >"$tmp/small.json"
check "format" "$(printf '{\n\t"a": 1,\n\t"b": [2]\n}')" "$("$cli" json --write format "$tmp/small.json")"
check "firstcomma" "$(printf '{\n\t"a": 1\n\t,"b": [2]\n}')" "$("$cli" json --write firstcomma "$tmp/small.json")"
check "yaml" "$(printf '\n  a: 1\n  b: [2]')" "$("$cli" json --write yaml "$tmp/small.json")"

check "get" '2.5' "$("$cli" json "$tmp/doc.json" --get 'b[1]')"
check "get a container" '[1,2.5,"x"]' "$("$cli" json "$tmp/doc.json" --get b)"
check "get missing" 'null' "$("$cli" json "$tmp/doc.json" --get nothing.here)"
check "pointer reaches keys with / and ." 'null' "$("$cli" json "$tmp/doc.json" --pointer '/a~1c/k.m')"
check "pointer" '"x"' "$("$cli" json "$tmp/doc.json" --pointer /b/2)"
check "pointer missing" 'null' "$("$cli" json "$tmp/doc.json" --pointer /b/3)"

printf '[{"op":"add","path":"/b/0","value":0},{"op":"move","path":"/moved","from":"/t"},
         {"op":"remove","path":"/a~1c"}]' >"$tmp/patch.json"
check "patch" '{"b":[0,1,2.5,"x"],"moved":true}' "$("$cli" json "$tmp/doc.json" --patch "$tmp/patch.json")"

printf '[{"op":"remove","path":"/t"},{"op":"copy","path":"/c","from":"/b"}]' >"$tmp/failing.json"
bad "patch with a failing operation" "$tmp/doc.json" --patch "$tmp/failing.json"
grep -q 'operation 1 failed' "$tmp/err" || { echo "FAIL: the failing operation is not named: $(cat "$tmp/err")"; fail=1; }
printf '{"op":"remove","path":"/t"}' >"$tmp/single.json"
bad "patch that is not a list" "$tmp/doc.json" --patch "$tmp/single.json"
printf '[1]' >"$tmp/array.json"
bad "patch of an array" "$tmp/array.json" --patch "$tmp/patch.json"
bad "patch file missing" "$tmp/doc.json" --patch "$tmp/none.json"

printf '{"a":[1,}' >"$tmp/broken.json"
bad "malformed JSON" "$tmp/broken.json"
grep -q 'byte offset 8' "$tmp/err" || { echo "FAIL: the offset is not named: $(cat "$tmp/err")"; fail=1; }
bad "missing file" "$tmp/none.json"
printf '\377' >"$tmp/binary.json"
bad "bytes that are not text" "$tmp/binary.json"
awk 'BEGIN { for (i = 0; i < 600; i++) printf "["; for (i = 0; i < 600; i++) printf "]" }' >"$tmp/deep.json"
bad "nesting too deep" "$tmp/deep.json"

exit $fail
