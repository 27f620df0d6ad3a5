#!/usr/bin/env bash
# The game in a browser. `bash scripts/web.sh` builds into build-web/site/ and serves
# it on http://127.0.0.1:8080/ (PORT and HOST change that); `bash scripts/web.sh build`
# only builds; `bash scripts/web.sh test` builds and plays it in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
ensure_packages "${WEB_PACKAGES[@]}"
ensure_npm

BUILD=${BUILD_WEB_DIR:-build-web}
SITE=$BUILD/site
# Debian's emscripten finds its JavaScript parser among Debian's node modules.
export NODE_PATH=/usr/share/nodejs

(cd web && npm ci --no-audit --no-fund --loglevel=error)
mkdir -p "$BUILD"
web/node_modules/.bin/esbuild web/linebreak_entry.js --bundle --minify --format=iife --target=es2017 --log-level=warning \
  --outfile="$BUILD/linebreak.js"
emcmake cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DLOGICGRID_WERROR=ON >/dev/null
targets=(logicgrid-web)
# The tests also compare the puzzle tool built for node with the native one.
[ "${1:-}" = "test" ] && targets+=(logicgrid-cli)
cmake --build "$BUILD" -j "$JOBS" --target "${targets[@]}"

rm -rf "$SITE"
mkdir -p "$SITE/icons"
cp web/index.html web/main.js web/manifest.webmanifest "$SITE/"
cp web/icons/*.png "$SITE/icons/"
cp "$BUILD"/bin/logicgrid.{js,wasm,data} "$BUILD/linebreak.js" "$SITE/"
# The service worker's cache is named after the build, so a new build replaces it.
version=$(find "$SITE" -type f | sort | xargs cat | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" web/sw.js >"$SITE/sw.js"
echo "Built $SITE (version $version)"

case "${1:-}" in
  build) exit 0 ;;
  test) LOGICGRID_WEB_SITE="$PWD/$SITE" exec node --test tests/web/ ;;
esac
HOST=${HOST:-127.0.0.1}
PORT=${PORT:-8080}
echo "Serving the game on http://$HOST:$PORT/ (Ctrl+C stops)"
exec python3 -m http.server "$PORT" --bind "$HOST" --directory "$SITE"
