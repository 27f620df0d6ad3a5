#!/usr/bin/env bash
# Checks an installed tree as a distribution ships it (a `cmake --install` prefix, or a
# Debian package unpacked with dpkg -x) and plays one frame offscreen from it.
# Usage: check_install.sh ROOT VERSION    (ROOT holds bin/ or games/, share/, ...)
# Needs appstreamcli, desktop-file-validate and man.
set -euo pipefail
root=$(cd "$1" && pwd)
version=$2
fail() { echo "check_install: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
one() {  # the one file matching the glob, or fail
  local found=( $1 )
  [ ${#found[@]} -eq 1 ] && [ -e "${found[0]}" ] || fail "expected one file matching $1, found: ${found[*]}"
  echo "${found[0]}"
}
prefix=$root
[ -d "$root/usr/share" ] && prefix=$root/usr
share=$prefix/share

metainfo=$(one "$share/metainfo/*.metainfo.xml") || exit 1
appstreamcli validate --no-net "$metainfo" >/dev/null || { appstreamcli validate --no-net "$metainfo"; fail "metainfo"; }
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
desktop=$share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry $id.desktop beside the metainfo"
desktop-file-validate "$desktop" || fail "desktop entry"

exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
game=
for dir in games bin; do
  [ -x "$prefix/$dir/$exec_name" ] && game=$prefix/$dir/$exec_name && break
done
[ -n "$game" ] || fail "Exec=$exec_name is not an installed program"
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
for size in 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
  [ -f "$png" ] || fail "no icon $png"
  # The PNG header holds the width and height as big-endian 32-bit numbers at byte 16.
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x$h, not ${size}x$size"
done
[ -f "$share/doc/logicgrid/copyright" ] || fail "no copyright file"
gzip -dc "$share/doc/logicgrid/changelog.gz" | head -1 | grep -qF "($version)" || fail "the changelog's latest entry is not $version"

for page in logicgrid logicgrid-cli; do
  man_file=$share/man/man6/$page.6.gz
  [ -f "$man_file" ] || fail "no manual page $page(6)"
  out=$(MANWIDTH=80 man --warnings -l "$man_file" 2>"$work/man_warnings") || fail "man -l $page.6.gz failed"
  if [ -s "$work/man_warnings" ]; then cat "$work/man_warnings" >&2; fail "$page(6) renders with warnings"; fi
  grep -q "^NAME" <<<"$out" && grep -q "$version" <<<"$out" || fail "$page(6) lacks its NAME section or the version"
done

# One frame from the installed tree alone: no resource override, no source tree nearby.
(cd "$work" && env -u LOGICGRID_RESOURCES HOME="$work" "$game" --data-dir "$work/data" --lang en --frames 1 \
  --window 270x480 --screenshot "$work/shot.png") || fail "the installed game did not play a frame"
[ "$(od -An -c -j1 -N3 "$work/shot.png" | tr -d ' ')" = "PNG" ] || fail "no screenshot from the installed game"
# The tool beside it finds the same resources (its readable output needs the text table).
(cd "$work" && env -u LOGICGRID_RESOURCES "$(dirname "$game")/logicgrid-cli" generate --level 0 --seed 1 --format text \
  >"$work/puzzle.txt") || fail "the installed tool did not generate a puzzle"
[ "$(wc -l <"$work/puzzle.txt")" -gt 3 ] || fail "the installed tool printed too little: $(cat "$work/puzzle.txt")"
echo "check_install: $root ok ($game)"
