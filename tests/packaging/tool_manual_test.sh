#!/usr/bin/env bash
# The tool's manual page describes every command the tool has and every option of each
# (troff writes "-" as "\-"), so a new command or option cannot ship undocumented.
# Usage: tool_manual_test.sh TOOL MANPAGE
set -euo pipefail
tool=$1
manpage=$2
missing=0
troff() { sed 's/-/\\-/g' <<<"$1"; }
commands=$("$tool" --help | sed -n '/^Subcommands:/,$p' | awk 'NR > 1 && NF { print $1 }')
[ -n "$commands" ] || { echo "no commands in the tool's help"; exit 1; }
for option in $("$tool" --help | sed '/^Subcommands:/,$d' | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "$(troff "$option")" "$manpage" || { echo "$manpage does not describe $option"; missing=1; }
done
for command in $commands; do
  grep -qE "^\.B[IR]? \"?$(troff "$command")\b" "$manpage" || { echo "$manpage does not describe the command $command"; missing=1; }
  for option in $("$tool" "$command" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$(troff "$option")" "$manpage" || { echo "$manpage does not describe $command $option"; missing=1; }
  done
done
[ "$missing" -eq 0 ] && echo "tool manual page ok: $(wc -w <<<"$commands") commands"
