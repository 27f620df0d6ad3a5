#!/usr/bin/env bash
# Installs this build into a scratch prefix (its configured layout) and starts the game
# offscreen from there, then moves that install into the other layout (the standard
# bin/ + share/logicgrid or the Debian games/ + share/games/logicgrid) and starts it
# again; the game must find its resources in both without being told. Also checks the
# overrides: LOGICGRID_RESOURCES is obeyed, and --resources beats it.
# With CHECK_SHIPPED_FILES=VERSION, the installed files are validated as well.
# Usage: install_layouts_test.sh BUILD_DIR WORK_DIR BINDIR DATADIR
set -euo pipefail
build=$1
work=$2
bindir=$3
datadir=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/run"
cmake --install "$build" --prefix "$work/configured" >/dev/null

play() {  # play PREFIX_BINDIR [ARGS...]: one frame from an empty folder, no override
  local exe=$1/logicgrid
  shift
  (cd "$work/run" && env -u LOGICGRID_RESOURCES HOME="$work/run" "$exe" --data-dir "$work/run/data" --lang en \
    --frames 1 --window 135x240 --screenshot "$work/run/shot.png" "$@")
  [ -s "$work/run/shot.png" ] || { echo "no screenshot from $exe"; exit 1; }
  rm -f "$work/run/shot.png"
}

play "$work/configured/$bindir"
echo "configured layout ($bindir, $datadir): ok"

if [ "$bindir" = games ]; then other_bin=bin other_data=share/logicgrid; else other_bin=games other_data=share/games/logicgrid; fi
mkdir -p "$work/other/$other_bin" "$work/other/$(dirname "$other_data")"
cp "$work/configured/$bindir/logicgrid" "$work/other/$other_bin/"
cp -r "$work/configured/$datadir" "$work/other/$other_data"
play "$work/other/$other_bin"
echo "other layout ($other_bin, $other_data): ok"

# The environment overrides the installed folder, and --resources overrides both.
set +e
LOGICGRID_RESOURCES=$work/run/nowhere "$work/configured/$bindir/logicgrid" --frames 1 --data-dir "$work/run/data" \
  2>"$work/run/err"
code=$?
set -e
[ "$code" -eq 1 ] && grep -q "nowhere" "$work/run/err" || { echo "LOGICGRID_RESOURCES was not obeyed ($code):"; cat "$work/run/err"; exit 1; }
(export LOGICGRID_RESOURCES=$work/run/nowhere; play "$work/configured/$bindir" --resources "$work/configured/$datadir")
echo "overrides: ok"

if [ -n "${CHECK_SHIPPED_FILES:-}" ]; then
  bash "$here/../../packaging/check_install.sh" "$work/configured" "$CHECK_SHIPPED_FILES"
fi
