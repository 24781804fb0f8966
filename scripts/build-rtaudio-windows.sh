#!/usr/bin/env bash
# Cross-builds RtAudio for 64-bit Windows: static, with the WASAPI and DirectSound back ends and
# the mend in patches/rtaudio-5.2.0-wasapi.patch. ASIO is left out: Debian's source was repacked
# without the ASIO SDK files it needs. Usage:
#   build-rtaudio-windows.sh <folder> <toolchain file>
# Installs into <folder>/install; a second run with the same version, scripts and patch does nothing.
set -euo pipefail
patch_file=$(realpath "$(dirname "$0")/patches/rtaudio-5.2.0-wasapi.patch")
. "$(dirname "$0")/windows-dependency.sh"
dependency_start RtAudio rtaudio 5.2.0~ds1-2 "$1" "$2" "$patch_file"
fetch_source
patch -d "$source/src" -p1 --quiet <"$patch_file"

# Its own prefix only: with the machine's Linux .pc files in sight, its CMake turns JACK and
# PulseAudio on for Windows and fails.
export PKG_CONFIG_LIBDIR="$install/lib/pkgconfig" PKG_CONFIG_PATH=""
logged "configuring" cmake -S "$source/src" -B "$source/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$install" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
  -DRTAUDIO_BUILD_TESTING=OFF -DRTAUDIO_API_WASAPI=ON -DRTAUDIO_API_DS=ON -DRTAUDIO_API_ASIO=OFF \
  -DRTAUDIO_API_JACK=OFF -DRTAUDIO_API_PULSE=OFF
logged "building" cmake --build "$source/build" -j"${JOBS:-6}"
logged "installing" cmake --install "$source/build"
dependency_done
