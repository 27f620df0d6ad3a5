#!/usr/bin/env bash
# What an idle game costs: the board on screen, nothing happening but the clock. Runs
# the game in a window for a while and reads its processor time from /proc.
# Usage: idle_cpu.sh GAME [SECONDS] [WxH...]
# Under xvfb-run when it is installed (an X server, as on a desktop), else in SDL's
# offscreen video driver (a real window loop with no display). Target: 0.5 % of a core.
set -euo pipefail
game=$(realpath "$1")
seconds=${2:-30}
shift $(( $# >= 2 ? 2 : $# ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 1920x1080 540x960)
here=$(cd "$(dirname "$0")/.." && pwd)
tick=$(getconf CLK_TCK)

measure() {
  local size=$1 work pid before after
  work=$(mktemp -d)
  cp "$here/tests/playthrough/continue" "$work/continue"
  "$game" --data-dir "$work" --resources "$here/resources" --window "$size" --lang en 2>"$work/log" &
  pid=$!
  sleep 5  # start-up and the first frames are not idle
  before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  sleep "$seconds"
  after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  kill -TERM "$pid"
  wait "$pid" || true
  rm -rf "$work"
  awk -v s="$size" -v t=$((after - before)) -v hz="$tick" -v n="$seconds" \
    'BEGIN { p = 100 * t / hz / n; printf "idle %-9s %5.2f %% of a core over %d s (%s)\n", s, p, n, p <= 0.5 ? "within 0.5 %" : "OVER 0.5 %" }'
}

if [ -z "${IDLE_CPU_INNER:-}" ] && command -v xvfb-run >/dev/null; then
  echo "under xvfb-run"
  IDLE_CPU_INNER=1 exec xvfb-run -a -s '-screen 0 1920x1080x24' "$0" "$game" "$seconds" "${sizes[@]}"
fi
[ -n "${DISPLAY:-}" ] || { echo "in SDL's offscreen video driver"; export SDL_VIDEODRIVER=offscreen; }

for size in "${sizes[@]}"; do measure "$size"; done
