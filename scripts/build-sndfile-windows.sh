#!/usr/bin/env bash
# Cross-builds libsndfile for 64-bit Windows, static and without external codecs (WAV and AIFF
# are all the command-line host needs). Usage:
#   build-sndfile-windows.sh <folder> <toolchain file>
# Installs into <folder>/install; a second run with the same version and scripts does nothing.
set -euo pipefail
. "$(dirname "$0")/windows-dependency.sh"
dependency_start libsndfile libsndfile 1.2.0-1+deb12u1 "$1" "$2"
fetch_source

logged "configuring" cmake -S "$source/src" -B "$source/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$install" -DBUILD_SHARED_LIBS=OFF \
  -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
  -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF
logged "building" cmake --build "$source/build" -j"${JOBS:-6}"
logged "installing" cmake --install "$source/build"
dependency_done
