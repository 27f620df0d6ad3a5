# Shared by play.sh, test.sh and .ci/run: the Debian packages the project needs and
# the check that installs them (as root) or names the exact command (otherwise).
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev rapidjson-dev libsimdjson-dev libfast-float-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libunibreak-dev libfontconfig-dev fonts-noto-cjk python3
  libcairo2-dev libpango1.0-dev poppler-utils
  xvfb x11-utils time
)
FUZZ_PACKAGES=(clang-14 libfuzzer-14-dev libclang-rt-14-dev)
# The browser build (scripts/web.sh) and its tests in a headless browser.
WEB_PACKAGES=(emscripten chromium nlohmann-json3-dev libfast-float-dev python3)
# Validating the shipped files (metainfo, desktop entry, manual pages), building the
# Debian package (dpkg-shlibdeps) and checking it against Debian policy (lintian).
PACKAGING_PACKAGES=(appstream desktop-file-utils man-db dpkg-dev lintian)

# ensure_packages NAME...: installs what is missing, or prints the apt-get line and fails.
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "Missing packages. Run:"
    echo "  sudo apt-get install -y ${missing[*]}"
    return 1
  fi
}

# ensure_npm: node and npm from Debian unless the machine has them already.
ensure_npm() {
  command -v npm >/dev/null 2>&1 && command -v node >/dev/null 2>&1 && return 0
  ensure_packages nodejs npm
}

JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
