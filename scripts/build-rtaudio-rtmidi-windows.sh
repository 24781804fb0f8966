#!/usr/bin/env bash
# Cross-builds RtAudio (WASAPI and DirectSound) and RtMidi (Windows multimedia) for 64-bit
# Windows, static, from Debian's own source packages of the versions pinned below. Usage:
#   build-rtaudio-rtmidi-windows.sh <folder> <toolchain file>
# Installs into <folder>/install; a second run with the same versions does nothing. ASIO is left
# out: Debian's RtAudio source was repacked without the ASIO SDK files it needs.
set -euo pipefail
folder=$(realpath -m "$1")
toolchain=$(realpath "$2")
patches=$(realpath "$(dirname "$0")/patches")
rtaudio_version=5.2.0~ds1-2
rtmidi_version=5.0.0-3
wanted="rtaudio $rtaudio_version, rtmidi $rtmidi_version, $(sha256sum "$patches/rtaudio-5.2.0-wasapi.patch" | cut -c1-16)"
stamp="$folder/install/.built"

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
  echo "RtAudio and RtMidi for Windows: $wanted, already built in $folder/install"
  exit 0
fi

apt_dir="$folder/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$folder/source"
cat >"$apt_dir/sources.list" <<SOURCES
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
SOURCES
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")

echo "RtAudio and RtMidi for Windows: fetching Debian's source packages"
apt-get "${apt_options[@]}" -qq update
cd "$folder/source"
rm -rf rtaudio-src rtmidi-src build-* ./*.dsc ./*.tar.*
apt-get "${apt_options[@]}" -qq source --download-only "rtaudio=$rtaudio_version" "rtmidi=$rtmidi_version" >/dev/null
for name in rtaudio rtmidi; do
  dpkg-source -x ./${name}_*.dsc $name-src >unpack.log 2>&1 || { cat unpack.log; exit 1; }
done
patch -d rtaudio-src -p1 --quiet <"$patches/rtaudio-5.2.0-wasapi.patch"

# Only the prefix's own .pc files: with the machine's Linux ones in sight, the libraries'
# CMake turns JACK and PulseAudio on for Windows and fails.
export PKG_CONFIG_LIBDIR="$folder/install/lib/pkgconfig" PKG_CONFIG_PATH=""
common=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$folder/install"
  -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF)
build() {
  local name=$1
  shift
  echo "RtAudio and RtMidi for Windows: building $name"
  cmake -S $name-src -B build-$name "${common[@]}" "$@" >build-$name.log 2>&1 || { cat build-$name.log; exit 1; }
  cmake --build build-$name -j"${JOBS:-6}" >>build-$name.log 2>&1 || { tail -50 build-$name.log; exit 1; }
  cmake --install build-$name >>build-$name.log 2>&1 || { tail -50 build-$name.log; exit 1; }
}
build rtaudio -DRTAUDIO_API_WASAPI=ON -DRTAUDIO_API_DS=ON -DRTAUDIO_API_ASIO=OFF -DRTAUDIO_API_JACK=OFF \
  -DRTAUDIO_API_PULSE=OFF -DRTAUDIO_BUILD_TESTING=OFF
build rtmidi -DRTMIDI_API_WINMM=ON -DRTMIDI_API_JACK=OFF -DRTMIDI_BUILD_TESTING=OFF
echo "$wanted" >"$stamp"
