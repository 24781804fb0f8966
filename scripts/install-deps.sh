#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need; with the argument
# "windows", those of the Windows cross-build and its tests under Wine.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(
  build-essential cmake pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsndfile1-dev
  ardour # a real VST3 host for the module test: its scanner and headless Lua session
)
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix # the posix thread model: the win32 one has no std::thread in GCC 12
  wine64                     # runs the Windows tests (64-bit only)
  dpkg-dev googletest        # libsndfile and GoogleTest are built from Debian's sources
)
if [ "${1:-}" = "windows" ]; then PACKAGES=("${WINDOWS_PACKAGES[@]}"); fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
