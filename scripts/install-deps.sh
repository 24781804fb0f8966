#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(
  build-essential cmake pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsndfile1-dev
  libcairo2-dev libstb-dev fonts-freefont-ttf # the editor: drawing, glyph rasterising, its font
  libx11-dev libxext-dev libxtst-dev xvfb # the editor window, and the X server its tests run on
  ardour # a real VST3 host for the module test: its scanner and headless Lua session
  # The standalone program. librtaudio-dev alone would pull in JACK1's development files and
  # remove jackd2, so the JACK2 ones come in the same call.
  librtaudio-dev libjack-jackd2-dev jackd2 librtmidi-dev libgtk-3-dev
  xvfb xdotool # its tests: a real X server and synthesised input
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
