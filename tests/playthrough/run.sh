#!/usr/bin/env bash
# Plays a whole level-0 game through the real executable offscreen and checks what it
# leaves behind: a screenshot of every screen, the next puzzle on top, a new save.
# Usage: run.sh GAME [OUT_DIR]
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
out=${2:-$(mktemp -d)}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/continue" "$work/continue"
sed "s#OUT/#$out/#" "$here/level0.txt" > "$work/script.txt"
"$game" --ads placeholder --data-dir "$work" --script "$work/script.txt" --resources "$here/../../resources" --lang en

for shot in 01_board 02_hint 03_undo 04_almost 05_result 06_ad 07_next; do
  [ -s "$out/$shot.png" ] || { echo "missing screenshot $shot.png"; exit 1; }
done
grep -q "name: InGame" "$out/next.yaml" || { echo "no game screen after the result"; exit 1; }
if grep -q "name: Result" "$out/next.yaml"; then echo "the result screen is still open"; exit 1; fi
# Quitting saved the next puzzle over the solved one.
grep -q '"level":0' "$work/continue" || { echo "no level-0 save after quit"; exit 1; }
if cmp -s "$here/continue" "$work/continue"; then echo "the save was not replaced by the next puzzle"; exit 1; fi
echo "play-through ok: screenshots in $out"
