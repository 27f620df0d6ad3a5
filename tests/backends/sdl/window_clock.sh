#!/usr/bin/env bash
# An idle window sleeps between the clock's seconds; the time it sleeps still counts.
# Runs the game in a real (invisible) window for a few seconds, quits it as a desktop
# would (SIGTERM), and reads the play time it saved.
# Usage: window_clock.sh GAME RESOURCES CONTINUE_RECORD
set -euo pipefail
game=$1 resources=$2 record=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$record" "$work/continue"
# The graphics driver SDL loads for a window leaks from modules it unloads again, which
# no suppression can name; leaks are checked by the offscreen runs.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --data-dir "$work" --resources "$resources" \
  --window 800x600 --lang en 2>"$work/log" &
pid=$!
start=$(date +%s.%N)
sleep 8
kill -TERM "$pid"
wait "$pid" || { echo "the game failed"; cat "$work/log"; exit 1; }
wall=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
played=$(grep -o '"time":[0-9.]*' "$work/continue" | cut -d: -f2)
[ -n "$played" ] || { echo "no play time saved"; cat "$work/log"; exit 1; }
echo "played $played s of $wall s in the window"
# Start-up (fonts, the first layout; seconds on a loaded machine under the sanitizers)
# takes part of the wall time; a clock that loses the quiet time between its seconds
# saves less than half of it.
if ! awk -v p="$played" -v w="$wall" 'BEGIN { exit !(p >= w * 0.6 && p <= w + 0.5) }'; then
  echo "the play time does not follow the wall clock"
  exit 1
fi
