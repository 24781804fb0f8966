#!/usr/bin/env bash
# Cross-builds cairo for 64-bit Windows: static, the image surface only (the editor draws into an
# image; no Windows, X11, font, PNG or vector back ends), over a pixman from
# build-pixman-windows.sh. Usage:
#   build-cairo-windows.sh <folder> <toolchain file> <pixman install folder>
# Installs into <folder>/install; a second run with the same version and scripts does nothing.
set -euo pipefail
. "$(dirname "$0")/windows-dependency.sh"
pixman=$(realpath "$3")
dependency_start cairo cairo 1.16.0-7 "$1" "$2"
fetch_source
src="$source/src"

# Its configure adds this to the warning flags; MinGW's C library has no fortified functions, so
# the link would then need __memcpy_chk.
sed -i 's/^MAYBE_WARN="$MAYBE_WARN -Wp,-D_FORTIFY_SOURCE=2"$//' "$src/configure"
if grep -q "_FORTIFY_SOURCE" "$src/configure"; then
  echo "cairo for Windows: its configure still adds _FORTIFY_SOURCE" >&2
  exit 1
fi
# Debian's patches touch configure.ac and Makefile.am files, which make would then regenerate
# with whatever autotools the machine has. Their changes only matter to Debian's own rebuild, so
# the generated files are kept: sources dated first, what is generated from them after.
find "$src" -exec touch -h -d "2000-01-01 00:00:00" {} +
find "$src" \( -name aclocal.m4 -o -name configure -o -name Makefile.in -o -name config.h.in \) \
  -exec touch -d "2000-01-01 00:00:10" {} +

mkdir -p "$source/build"
cd "$source/build"
features=(xlib xlib-xrender xcb xlib-xcb xcb-shm qt quartz quartz-font quartz-image win32 win32-font
  os2 beos drm gallium png gl glesv2 glesv3 cogl directfb vg egl glx wgl script ft fc ps pdf svg
  test-surfaces tee xml pthread gobject trace interpreter symbol-lookup)
# Without a DllMain of its own (a static archive linked into our DLLs), cairo initialises its
# locks on first use. Its Windows file opening needs the UTF-16 conversion, which cairo otherwise
# builds only for its Windows fonts or PDF.
logged "configuring" env PKG_CONFIG_LIBDIR="$pixman/lib/pkgconfig" PKG_CONFIG_PATH= \
  "$src/configure" --host="$host_triple" CC="$cc" CFLAGS="-O2" CPPFLAGS="-DCAIRO_WIN32_STATIC_BUILD -DCAIRO_HAS_UTF8_TO_UTF16=1" \
  --prefix="$install" --enable-static --disable-shared --disable-dependency-tracking \
  --disable-gtk-doc --disable-valgrind --without-x "${features[@]/#/--disable-}"
logged "building" make -C src -j"${JOBS:-6}" libcairo.la
logged "installing" make -C src install-libLTLIBRARIES install-cairoincludeHEADERS \
  install-nodist_cairoincludeHEADERS install-pkgconfigDATA
# Static only: what links cairo links pixman too, so its private requirements become plain ones.
# And <cairo/cairo.h>, which on Linux the system's include folder resolves, is found here too.
sed -i -e 's/^Requires.private:/Requires:/' -e 's|^Cflags: -I${includedir}/cairo$|& -I${includedir}|' \
  "$install/lib/pkgconfig/cairo.pc"
grep -q '^Cflags: .* -I${includedir}$' "$install/lib/pkgconfig/cairo.pc" || {
  echo "cairo for Windows: unexpected Cflags in cairo.pc" >&2
  exit 1
}
rm -f "$install/lib/libcairo.la" # libtool's record, with this machine's paths: nothing here reads it
dependency_done
