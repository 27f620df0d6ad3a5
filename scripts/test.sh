#!/usr/bin/env bash
# Builds everything (warnings as errors) in build/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
ensure_packages "${PACKAGES[@]}"
cmake -S . -B build -G Ninja -DLOGICGRID_WERROR=ON -DBUILD_TESTING=ON >/dev/null
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"
