# Sourced by the scripts/build-*-windows.sh scripts: what every Windows dependency build shares.
# Each one builds a pinned version of a Debian 12 source package, static, with MinGW-w64 into
# <folder>/install. The private apt configuration lives in <folder>, so the machine's own apt
# sources stay as they are. A build is redone only when the version, the build script, this
# file or the toolchain file changes.

# dependency_start NAME PACKAGE VERSION FOLDER TOOLCHAIN: sets folder, toolchain, install, source
# and the compilers; exits the calling script at once when that build is already in place.
dependency_start() {
  name=$1 package=$2 version=$3
  folder=$(realpath -m "$4")
  toolchain=$(realpath "$5")
  install="$folder/install"
  source="$folder/source"
  local stamp_file="$install/.built"
  stamp="${package}_$version $(cat "$0" "${BASH_SOURCE[0]}" "$toolchain" | sha256sum | cut -c1-16)"
  if [ -f "$stamp_file" ] && [ "$(cat "$stamp_file")" = "$stamp" ]; then
    echo "$name for Windows: ${package}_$version, already built in $install"
    exit 0
  fi
  rm -rf "$install" "$source"
  mkdir -p "$source"
  toolchain_values
}

# The compilers and triple of the CMake toolchain file, so that builds with other build systems
# use the same ones.
toolchain_values() {
  local probe="$folder/toolchain-values.cmake"
  cat >"$probe" <<'PROBE'
include(${TOOLCHAIN})
message("${MINGW_TRIPLE};${CMAKE_C_COMPILER};${CMAKE_CXX_COMPILER}")
PROBE
  local values
  values=$(cmake -DTOOLCHAIN="$toolchain" -P "$probe" 2>&1)
  IFS=';' read -r host_triple cc cxx <<<"$values"
}

# fetch_source: downloads the pinned source package and unpacks it into $source/src. Where the
# registry does not serve Debian's own diff, the upstream tarball of the same version is used as
# it is.
fetch_source() {
  local apt_dir="$folder/apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  # The Debian suites that the machine's own binary packages come from.
  cat >"$apt_dir/sources.list" <<SOURCES
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
SOURCES
  local apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
  echo "$name for Windows: fetching Debian's source package ${package}_$version"
  apt-get "${apt_options[@]}" -qq update
  (cd "$source" && apt-get "${apt_options[@]}" -qq source --download-only "$package=$version" \
    >"$source/fetch.log" 2>&1) || true
  local dsc="$source/${package}_$version.dsc"
  if [ -f "$dsc" ] && dpkg-source -x "$dsc" "$source/src" >"$source/unpack.log" 2>&1; then
    return
  fi
  local orig
  orig=$(ls "$source/${package}_${version%-*}".orig.tar.* 2>/dev/null | head -1)
  if [ -z "$orig" ]; then
    cat "$source/fetch.log" "$source/unpack.log" 2>/dev/null
    echo "$name for Windows: no source for ${package}_$version" >&2
    exit 1
  fi
  echo "$name for Windows: Debian's diff is not served; building the upstream $(basename "$orig")"
  rm -rf "$source/src"
  mkdir "$source/src"
  tar -xf "$orig" -C "$source/src" --strip-components=1
}

# logged STEP COMMAND...: runs the command into $source/build.log, showing its end on failure.
logged() {
  echo "$name for Windows: $1"
  shift
  if ! "$@" >>"$source/build.log" 2>&1; then
    tail -50 "$source/build.log"
    echo "$name for Windows: failed; the whole log is $source/build.log" >&2
    exit 1
  fi
}

dependency_done() {
  echo "$stamp" >"$install/.built"
  echo "$name for Windows: installed in $install"
}
