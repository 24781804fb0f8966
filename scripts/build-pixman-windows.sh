#!/usr/bin/env bash
# Cross-builds pixman, the pixel layer under cairo, for 64-bit Windows: static, without its tests
# and demos. Usage:
#   build-pixman-windows.sh <folder> <toolchain file>
# Installs into <folder>/install; a second run with the same version and scripts does nothing.
set -euo pipefail
. "$(dirname "$0")/windows-dependency.sh"
dependency_start pixman pixman 0.42.2-1 "$1" "$2"
fetch_source

# Its MinGW build marks every function dllexport, and a static archive keeps the marks: each of
# our DLLs would then export all of pixman.
sed -i "s/^if cc.has_function_attribute('dllexport')$/if false/" "$source/src/pixman/meson.build"
grep -q "^if false$" "$source/src/pixman/meson.build" || {
  echo "pixman for Windows: its export markers were not found in pixman/meson.build" >&2
  exit 1
}

cat >"$source/cross.ini" <<CROSS
[binaries]
c = '$cc'
ar = '$host_triple-ar'
strip = '$host_triple-strip'
windres = '$host_triple-windres'

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
CROSS
logged "configuring" meson setup "$source/build" "$source/src" --cross-file "$source/cross.ini" \
  --prefix "$install" --libdir lib --buildtype release --default-library static \
  -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled -Dopenmp=disabled
logged "building" ninja -C "$source/build" -j"${JOBS:-6}"
logged "installing" ninja -C "$source/build" install
dependency_done
