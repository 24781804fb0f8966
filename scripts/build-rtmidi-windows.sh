#!/usr/bin/env bash
# Cross-builds RtMidi for 64-bit Windows: static, with the Windows multimedia back end. Usage:
#   build-rtmidi-windows.sh <folder> <toolchain file>
# Installs into <folder>/install; a second run with the same version and scripts does nothing.
set -euo pipefail
. "$(dirname "$0")/windows-dependency.sh"
dependency_start RtMidi rtmidi 5.0.0-3 "$1" "$2"
fetch_source

# Its own prefix only: with the machine's Linux .pc files in sight, its CMake turns JACK on.
export PKG_CONFIG_LIBDIR="$install/lib/pkgconfig" PKG_CONFIG_PATH=""
logged "configuring" cmake -S "$source/src" -B "$source/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$install" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
  -DRTMIDI_BUILD_TESTING=OFF -DRTMIDI_API_WINMM=ON -DRTMIDI_API_JACK=OFF
logged "building" cmake --build "$source/build" -j"${JOBS:-6}"
logged "installing" cmake --install "$source/build"
dependency_done
