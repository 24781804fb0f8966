#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite three times: a normal
# build, AddressSanitizer with UBSan, and ThreadSanitizer; then cross-builds for Windows and runs
# the portable part of the suite under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=${BRINDLEWICK_JOBS:-$(nproc)} # a shared machine may ask for fewer
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600
}

run_suite build/test
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  run_suite build/test-asan -DBRINDLEWICK_SANITIZE=address -DBRINDLEWICK_BENCH=OFF
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  run_suite build/test-tsan -DBRINDLEWICK_SANITIZE=thread -DBRINDLEWICK_BENCH=OFF

# Windows: MinGW-w64 builds the modules, the command-line host and the tests; Wine runs them, in
# a Wine prefix of the build folder's own. CMake lists what it skips there and why. A subshell,
# so that its environment and its trap end with it.
windows_suite() (
  local dir=build/test-win
  local started=$SECONDS
  ./scripts/install-deps.sh windows
  BRINDLEWICK_JOBS=$jobs ./scripts/build-windows.sh "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRINDLEWICK_LINUX_BUILD="$PWD/build/test"
  # No display: under Wine nothing in the tests may open a window.
  unset DISPLAY WAYLAND_DISPLAY
  export WINEPREFIX="$PWD/$dir/wine" WINEDEBUG=-all
  # The prefix's wineserver goes with the stage, also when a test fails.
  trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
  /usr/lib/wine/wine64 wineboot --init >"$dir/wineboot.log" 2>&1
  # A test that fails is run once more: now and then a Wine process ends before the program in it
  # starts (no output at all), which says nothing of the program.
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600 --repeat until-pass:2
  /usr/lib/wine/wineserver -w
  trap - EXIT
  echo "Windows stage: $((SECONDS - started)) s"
)
windows_suite
echo "All test suites passed."
