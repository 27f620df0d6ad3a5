#!/usr/bin/env bash
# What a start costs: a continued level-3 game at 540x960 started in a window until its
# first frame is shown (--show --frames 1, the whole process: start, first frame, save
# and exit), beside the same start offscreen (--frames 1), in English and in Japanese.
# Reports the median wall time and the median peak memory (GNU time's maximum resident
# size) of each, and the median of the window/offscreen time ratios, one ratio per round.
# Rounds interleave every command (their order turns each round), so a machine that
# speeds up or slows down during the run moves all of them alike.
# Usage: start_frame.sh [-n ROUNDS] GAME [GAME...]
#   Several GAMEs (e.g. a build before a change and one after) are measured in the same
#   rounds, each against its own offscreen run.
# Under xvfb-run (one X server for the whole run). Targets: the window at most 1.3x the
# offscreen start, at most 70 MB in a window in either language.
set -euo pipefail
rounds=15
if [ "${1:-}" = "-n" ]; then
  rounds=$2
  shift 2
fi
[ $# -ge 1 ] || { echo "usage: $0 [-n ROUNDS] GAME [GAME...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
[ -x /usr/bin/time ] || { echo "needs GNU time (apt-get install time)" >&2; exit 1; }

if [ -z "${START_FRAME_INNER:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "needs xvfb-run (apt-get install xvfb)" >&2; exit 1; }
  games=()
  for g in "$@"; do games+=("$(realpath "$g")"); done
  # -noreset: the server would otherwise reset whenever its last client leaves, between
  # two runs, and a game connecting at that moment loses its connection.
  START_FRAME_INNER=1 exec xvfb-run -a -s '-screen 0 1920x1080x24 -noreset' "$0" -n "$rounds" "${games[@]}"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
games=("$@")
modes=(window offscreen)
langs=(en jp)

# run GAME MODE LANG: one start in a fresh data folder; appends "seconds kilobytes".
run() {
  local game=$1 mode=$2 lang=$3 data=$work/data start end show=()
  rm -rf "$data"
  mkdir "$data"
  cp "$here/bench/level3.continue" "$data/continue"
  [ "$mode" = window ] && show=(--show)
  start=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$work/rss" "$game" "${show[@]}" --frames 1 --window 540x960 --lang "$lang" \
    --data-dir "$data" --resources "$here/resources" >/dev/null 2>"$work/log" ||
    { cat "$work/log" >&2; echo "FAILED: $game ${show[*]} --lang $lang" >&2; exit 1; }
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 )) $(tail -1 "$work/rss")" >>"$work/$4"
}

declare -a keys=()
for g in "${!games[@]}"; do
  for lang in "${langs[@]}"; do
    for mode in "${modes[@]}"; do keys+=("$g:$lang:$mode"); done
  done
done

for g in "${!games[@]}"; do
  for lang in "${langs[@]}"; do run "${games[$g]}" window "$lang" warmup; done  # fills the file cache
done
for ((r = 0; r < rounds; r++)); do
  n=${#keys[@]}
  for ((i = 0; i < n; i++)); do
    key=${keys[$(( (i + r) % n ))]}
    IFS=: read -r g lang mode <<<"$key"
    run "${games[$g]}" "$mode" "$lang" "$g-$lang-$mode"
  done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "start to first frame, continued level-3 game at 540x960, $rounds rounds, medians"
for g in "${!games[@]}"; do
  echo "${games[$g]}"
  for lang in "${langs[@]}"; do
    w=$work/$g-$lang-window o=$work/$g-$lang-offscreen
    wt=$(cut -d' ' -f1 "$w" | median) ot=$(cut -d' ' -f1 "$o" | median)
    wm=$(cut -d' ' -f2 "$w" | median) om=$(cut -d' ' -f2 "$o" | median)
    ratio=$(paste -d' ' "$w" "$o" | awk '{ print $1 / $3 }' | median)
    awk -v l="$lang" -v wt="$wt" -v ot="$ot" -v wm="$wm" -v om="$om" -v r="$ratio" 'BEGIN {
      printf "  %s window %6.1f ms %5.1f MB   offscreen %6.1f ms %5.1f MB   window/offscreen %.2fx (%s, %s)\n",
        l, wt / 1000, wm / 1024, ot / 1000, om / 1024, r, r <= 1.3 ? "within 1.3x" : "OVER 1.3x",
        wm / 1024 <= 70 ? "within 70 MB" : "OVER 70 MB" }'
  done
done
if [ ${#games[@]} -gt 1 ]; then
  echo "against the first GAME, round by round (median of the ratios)"
  for ((g = 1; g < ${#games[@]}; g++)); do
    for lang in "${langs[@]}"; do
      line="  game $g $lang"
      for mode in "${modes[@]}"; do
        t=$(paste -d' ' "$work/$g-$lang-$mode" "$work/0-$lang-$mode" | awk '{ print $1 / $3 }' | median)
        m=$(paste -d' ' "$work/$g-$lang-$mode" "$work/0-$lang-$mode" | awk '{ print $2 / $4 }' | median)
        line+=$(printf '   %s time %.2fx memory %.2fx' "$mode" "$t" "$m")
      done
      echo "$line"
    done
  done
fi
