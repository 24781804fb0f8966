#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need; with the argument
# "windows", those of the Windows cross-build and its tests under Wine. Prints one line per
# step; the package manager's own output goes to build/install-deps.log, which a failure names.
set -euo pipefail
cd "$(dirname "$0")/.."
PACKAGES=(
  build-essential cmake pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsndfile1-dev
  libcairo2-dev libpixman-1-dev libstb-dev fonts-freefont-ttf # the editor: drawing, glyph rasterising, its font
  libx11-dev libxext-dev libxtst-dev xvfb # the editor window, and the X server its tests run on
  ardour # a real VST3 host for the module test: its scanner and headless Lua session
  # The standalone program. librtaudio-dev alone would pull in JACK1's development files and
  # remove jackd2, so the JACK2 ones come in the same call.
  librtaudio-dev libjack-jackd2-dev jackd2 librtmidi-dev libgtk-3-dev
  libasound2-dev # the program quiets ALSA's own messages while it probes
  xdg-utils      # opens the manual (the program) and the maker's address (the editor's link)
  xdotool # its tests' synthesised input
  sox      # the demonstration test measures levels as the README tells a user to
)
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix # the posix thread model: the win32 one has no std::thread in GCC 12
  cmake make pkg-config      # the cross-build itself, also without the Linux packages
  meson ninja-build          # pixman's build (cairo's and libsndfile's are autotools and CMake)
  dpkg-dev googletest        # the libraries, RtAudio, RtMidi and GoogleTest are built from Debian's sources
  libstb-dev                 # header-only: PNG files and glyphs, the same code as on Linux
  wine64 wine64-preloader    # runs the Windows tests (64-bit only), its address space reserved first
  xvfb                       # the display of the tests that open windows under Wine
  librsvg2-bin icoutils      # the program's icon, drawn from its picture
)
if [ "${1:-}" = "windows" ]; then PACKAGES=("${WINDOWS_PACKAGES[@]}"); fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -eq 0 ]; then
  echo "packages: all ${#PACKAGES[@]} installed"
  exit 0
fi

# apt-get needs root: through sudo for anyone else, which a minimal system may lack.
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "packages: ${#missing[@]} of ${#PACKAGES[@]} missing, and installing them needs root:" \
      "sudo is not installed. Run $0 as root, or install sudo and let this user use it." >&2
    exit 1
  fi
  SUDO="sudo"
fi
mkdir -p build
log="$PWD/build/install-deps.log"
: >"$log"
step() {
  local what=$1
  shift
  echo "packages: $what"
  if ! "$@" >>"$log" 2>&1; then
    echo "packages: failed to $what; the package manager's output is in $log" >&2
    exit 1
  fi
}
export DEBIAN_FRONTEND=noninteractive
step "update the package lists" $SUDO apt-get update -o DPkg::Lock::Timeout=600
step "install ${missing[*]}" $SUDO apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
echo "packages: done (the package manager's output is in $log)"
