#!/usr/bin/env bash
# Builds the game in build/ and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
ensure_packages "${PACKAGES[@]}"
cmake -S . -B build -G Ninja -DBUILD_TESTING=ON >/dev/null
cmake --build build -j "$JOBS"
if [ -x build/bin/logicgrid ] && [ -f resources/Scenes/Main.json ]; then
  exec build/bin/logicgrid "$@"
else
  exec build/bin/logicgrid-cli --help
fi
