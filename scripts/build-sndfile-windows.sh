#!/usr/bin/env bash
# Cross-builds libsndfile for 64-bit Windows, static and without external codecs (WAV and AIFF
# are all the command-line host needs), from Debian's own source package. Usage:
#   build-sndfile-windows.sh <folder> <toolchain file>
# Installs into <folder>/install; a second run with the same source version does nothing.
# The source entries live in a private apt configuration inside <folder>: the machine's own apt
# sources stay as they are.
set -euo pipefail
folder=$(realpath -m "$1")
toolchain=$(realpath "$2")
stamp="$folder/install/.built"

if [ -f "$stamp" ] && [ -f "$folder/install/lib/libsndfile.a" ]; then
  echo "libsndfile for Windows: $(cat "$stamp"), already built in $folder/install"
  exit 0
fi

apt_dir="$folder/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$folder/source"
# The Debian suites that the machine's own binary packages come from.
cat >"$apt_dir/sources.list" <<SOURCES
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
SOURCES
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")

echo "libsndfile for Windows: fetching Debian's source package"
apt-get "${apt_options[@]}" -qq update
cd "$folder/source"
rm -rf libsndfile-src build ./*.dsc ./*.tar.*
apt-get "${apt_options[@]}" -qq source --download-only libsndfile >/dev/null
dsc=$(ls ./*.dsc)
dpkg-source -x "$dsc" libsndfile-src >unpack.log 2>&1 || { cat unpack.log; exit 1; }

echo "libsndfile for Windows: building $(basename "$dsc" .dsc)"
cmake -S libsndfile-src -B build -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$folder/install" -DBUILD_SHARED_LIBS=OFF -DENABLE_EXTERNAL_LIBS=OFF \
  -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF \
  -DINSTALL_MANPAGES=OFF >build.log 2>&1 || { cat build.log; exit 1; }
cmake --build build -j"${JOBS:-6}" >>build.log 2>&1 || { tail -50 build.log; exit 1; }
cmake --install build >>build.log 2>&1 || { tail -50 build.log; exit 1; }
basename "$dsc" .dsc >"$stamp"
