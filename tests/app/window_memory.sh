#!/usr/bin/env bash
# The window comes back as the player left it: its size, place and full-screen state
# are stored when the game closes and used at the next start, unless --window asks for
# a size; it never gets too small to play in. Offscreen runs have no window, so the game runs its scripts in real windows
# (--show) on a private Xvfb server.
# Usage: window_memory.sh GAME RESOURCES
set -euo pipefail
game=$1
resources=$2
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# -noreset: with the default, the server resets whenever its last client leaves, and a
# game connecting at that moment loses its connection.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
DISPLAY=:$(cat "$work/display")
export DISPLAY SDL_AUDIODRIVER=dummy
# What the display libraries keep until exit is not the game's to free.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

data=$work/data
settings=$data/settings.json
# play NAME SCRIPT [OPTIONS]: runs the script in a window; OUT/ is the work folder.
play() {
  local name=$1 script=$2
  shift 2
  printf '%s\nquit\n' "$script" | sed "s#OUT/#$work/#g" >"$work/$name.txt"
  "$game" --show --data-dir "$data" --resources "$resources" --lang en --script "$work/$name.txt" "$@"
}
value() { grep -o "\"$1\":-\?[0-9]*" "$settings" | cut -d: -f2; }
size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"; }
expect() { [ "$2" = "$3" ] || fail "$1: $2, not $3 (settings: $(cat "$settings"))"; }

play first "frames 5
resize 900x700
frames 5"
expect "the resized window's width" "$(value WindowWidth)" 900
expect "its height" "$(value WindowHeight)" 700
expect "its state" "$(value WindowFullScreen)" 0

# The player moved the window (a script cannot): the next start puts it there.
sed -i -e 's/"WindowX":-\?[0-9]*/"WindowX":100/' -e 's/"WindowY":-\?[0-9]*/"WindowY":50/' "$settings"
play second "frames 5
screenshot OUT/second.png"
expect "the window opened at" "$(size "$work/second.png")" 900x700
expect "the place it kept, x" "$(value WindowX)" 100
expect "y" "$(value WindowY)" 50

play third "frames 5
key F11
frames 5"
expect "F11's full screen" "$(value WindowFullScreen)" 1
expect "the windowed width it keeps to come back to" "$(value WindowWidth)" 900
expect "and the place" "$(value WindowX)" 100

play fourth "frames 5
screenshot OUT/fourth.png"
expect "the window came back full screen" "$(size "$work/fourth.png")" 1920x1080
expect "and stays so" "$(value WindowFullScreen)" 1

# F11 again: back to the windowed size and place it left, even with no window manager
# to restore them.
cp "$settings" "$work/full.json"
play fourth_back "frames 5
key F11
frames 5
screenshot OUT/back.png"
expect "F11 left full screen at" "$(size "$work/back.png")" 900x700
expect "and stored it" "$(value WindowFullScreen)" 0
expect "with the windowed width" "$(value WindowWidth)" 900
cp "$work/full.json" "$settings"

cp "$settings" "$work/before.json"
play fifth "frames 5
screenshot OUT/fifth.png" --window 600x600
expect "an asked-for size wins" "$(size "$work/fifth.png")" 600x600
cmp -s "$settings" "$work/before.json" || fail "an asked-for size was remembered: $(cat "$settings")"
# A window too small to play in: neither a stored size nor a resize goes below 400x400.
sed -i -e 's/"WindowFullScreen":1/"WindowFullScreen":0/' -e 's/"WindowWidth":[0-9]*/"WindowWidth":100/' \
  -e 's/"WindowHeight":[0-9]*/"WindowHeight":100/' "$settings"
play sixth "frames 5
screenshot OUT/sixth.png
resize 200x150
frames 5"
expect "a stored tiny window opens at" "$(size "$work/sixth.png")" 400x400
expect "a resize stops at the width" "$(value WindowWidth)" 400
expect "and the height" "$(value WindowHeight)" 400
# A first start on a screen shorter than the default window: the window fits it (nine
# tenths of its height, the same shape, no narrower than the minimum).
Xvfb -displayfd 4 -screen 0 1280x720x24 -nolisten tcp -noreset 4>"$work/display2" 2>>"$work/xvfb.log" &
xvfb2=$!
for _ in $(seq 100); do [ -s "$work/display2" ] && break; sleep 0.05; done
[ -s "$work/display2" ] || fail "the second Xvfb did not start"
printf 'frames 5\nscreenshot %s\nquit\n' "$work/small.png" >"$work/small.txt"
DISPLAY=:$(cat "$work/display2") "$game" --show --data-dir "$work/fresh" --resources "$resources" --lang en \
  --script "$work/small.txt"
kill "$xvfb2" 2>/dev/null || true
expect "a first window on a 1280x720 screen" "$(size "$work/small.png")" 400x648

# The window carries the desktop entry's id as its class and the game's icon, so a
# desktop shows the icon and groups the window under its entry.
if command -v xprop >/dev/null && command -v xwininfo >/dev/null; then
  printf 'frames 100000\nquit\n' >"$work/props.txt"
  "$game" --show --data-dir "$data" --resources "$resources" --lang en --script "$work/props.txt" &
  shown=$!
  # The icon comes a moment after the window, and the toolkit may make more than one
  # window of the class (the one the player sees is the one with the icon): read them
  # all until one has both (or 20 s).
  ids= props=
  for _ in $(seq 400); do
    # (No pipe into head: the icon's picture is long, and a reader that stops early
    # fails the writer, which would end this script.)
    ids=$(xwininfo -root -tree 2>/dev/null | awk '/org.logicgridauthors.LogicGrid/ { print $1 }') || true
    for id in $ids; do
      props=$(xprop -id "$id" WM_CLASS _NET_WM_ICON 2>&1) || true
      props=${props:0:400}
      grep -q 'Icon (' <<<"$props" && break 2
    done
    sleep 0.05
  done
  kill -TERM "$shown" 2>/dev/null || true
  wait "$shown" || true
  [ -n "$ids" ] || fail "no window with the game's class"
  grep -q 'WM_CLASS(STRING) = .*"org.logicgridauthors.LogicGrid"' <<<"$props" || fail "window class: ${props:0:120}"
  grep -q '_NET_WM_ICON(CARDINAL) =[[:space:]]*Icon (128 x 128)' <<<"$props" || fail "window icon: ${props:0:120}"
  echo "window class and icon ok"
else
  echo "xprop or xwininfo missing: window class and icon not checked"
fi
echo "window memory ok"
