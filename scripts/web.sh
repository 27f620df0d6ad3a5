#!/usr/bin/env bash
# The game in a browser. `bash scripts/web.sh` builds into build-web/site/ and serves
# it on http://127.0.0.1:8080/ (PORT and HOST change that); `bash scripts/web.sh build`
# only builds; `bash scripts/web.sh test` builds and plays it in headless Chromium.
# BUILD_WEB_DIR chooses the build folder (build-web).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
ensure_packages "${WEB_PACKAGES[@]}"
ensure_npm

BUILD=${BUILD_WEB_DIR:-build-web}
SITE=$BUILD/site
# Debian's emscripten finds its JavaScript parser among Debian's node modules.
export NODE_PATH=/usr/share/nodejs

# npm ci empties node_modules first: only when the lock file changed since the last one,
# so builds in several folders at once do not pull the tools from under each other.
stamp=web/node_modules/.lock-installed
if ! cmp -s web/package-lock.json "$stamp" 2>/dev/null; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
  cp web/package-lock.json "$stamp"
fi
mkdir -p "$BUILD"
web/node_modules/.bin/esbuild web/linebreak_entry.js --bundle --minify --format=iife --target=es2017 --log-level=warning \
  --outfile="$BUILD/linebreak.js"
emcmake cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DLOGICGRID_WERROR=ON >/dev/null
targets=(logicgrid-web)
# The tests also compare the puzzle tool built for node with the native one.
[ "${1:-}" = "test" ] && targets+=(logicgrid-cli)
cmake --build "$BUILD" -j "$JOBS" --target "${targets[@]}"

# The page's files as built go to $BUILD/stage; web/make_site.mjs names the code and
# data after their content, writes the service worker's list and precompresses.
STAGE=$BUILD/stage
rm -rf "$STAGE"
mkdir -p "$STAGE/icons" "$STAGE/screenshots"
cp web/index.html web/manifest.webmanifest web/sw.js "$STAGE/"
cp web/screenshots/*.png "$STAGE/screenshots/"
# The sounds are made on the page and the accessible mirror kept there: their code goes
# first in main.js.
cat web/sounds.js web/a11y.js web/main.js >"$STAGE/main.js"
cp web/icons/*.png "$STAGE/icons/"
# The page's own icon is the vector one (under a kilobyte); the PNGs are the installer's.
cp resources/Sprites/app_icon.svg "$STAGE/icons/icon.svg"
cp "$BUILD"/bin/logicgrid.{wasm,data} "$BUILD/linebreak.js" "$STAGE/"
# The loader as the compiler writes it keeps its local names: minified, a tenth less
# on the wire (its global names, which the page and the library use, stay).
web/node_modules/.bin/esbuild "$BUILD/bin/logicgrid.js" --minify --target=es2017 --log-level=warning \
  --outfile="$STAGE/logicgrid.js"
node web/make_site.mjs "$STAGE" "$SITE"

case "${1:-}" in
  build) exit 0 ;;
  test) LOGICGRID_WEB_SITE="$PWD/$SITE" LOGICGRID_WEB_STAGE="$PWD/$STAGE" \
          LOGICGRID_WASM_CLI="$PWD/$BUILD/bin/logicgrid-cli.js" exec node --test tests/web/ ;;
esac
# As a static host would serve it: precompressed, with caching and MIME types set.
exec node web/serve.mjs "$SITE" "${PORT:-8080}" "${HOST:-127.0.0.1}"
