#!/usr/bin/env bash
# Cross-builds everything for 64-bit Windows into BUILD_DIR: first the libraries it needs, static
# from Debian's source packages (each in BUILD_DIR/deps/NAME, rebuilt only when its version or
# script changes), then the project with MinGW-w64, installed into BUILD_DIR/install. Usage:
#   build-windows.sh BUILD_DIR [cmake options...]
# The packages come from scripts/install-deps.sh windows. BRINDLEWICK_JOBS caps the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath -m "$1")
shift
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
export JOBS=${BRINDLEWICK_JOBS:-$(nproc)}

prefixes=()
# dependency NAME [NEEDS...]: builds it with scripts/build-NAME-windows.sh, handing that the
# install folders of the libraries it builds on.
dependency() {
  local name=$1 needs=()
  shift
  for need in "$@"; do needs+=("$dir/deps/$need/install"); done
  "./scripts/build-$name-windows.sh" "$dir/deps/$name" "$toolchain" "${needs[@]}"
  prefixes+=("$dir/deps/$name/install")
}
dependency sndfile
dependency pixman
dependency cairo pixman

prefix_list=$(IFS=';' && echo "${prefixes[*]}")
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DBRINDLEWICK_WINDOWS_PREFIXES="$prefix_list" "$@" | { grep -E "^-- (Skipped|Windows build)" || true; }
cmake --build "$dir" -j"$JOBS"
cmake --install "$dir" >/dev/null
echo "Windows build: installed in $dir/install"
