#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite three times: a normal
# build, AddressSanitizer with UBSan, and ThreadSanitizer; then cross-builds for Windows and runs
# the portable part of the suite under Wine. BRINDLEWICK_STAGES picks some of the stages
# (normal, asan, tsan, windows; e.g. BRINDLEWICK_STAGES=windows or BRINDLEWICK_STAGES=asan,tsan).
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

stages=${BRINDLEWICK_STAGES:-normal asan tsan windows}
stages=" ${stages//,/ } " # commas or spaces between them
stage() { [[ $stages == *" $1 "* ]]; }
for word in $stages; do
  case $word in normal | asan | tsan | windows) ;; *) echo "no test stage \"$word\"" >&2 && exit 2 ;; esac
done

if stage normal; then run_suite build/test; fi
if stage asan; then
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    run_suite build/test-asan -DBRINDLEWICK_SANITIZE=address -DBRINDLEWICK_BENCH=OFF
fi
if stage tsan; then
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    run_suite build/test-tsan -DBRINDLEWICK_SANITIZE=thread -DBRINDLEWICK_BENCH=OFF
fi

# Windows: MinGW-w64 builds the modules, the command-line host and the tests; Wine runs them, in
# a Wine prefix and a home folder of the build folder's own. CMake lists what it skips there and
# why. A subshell, so that its environment and its traps end with it.
windows_suite() (
  local dir=$PWD/build/test-win
  local started=$SECONDS
  ./scripts/install-deps.sh windows
  # The Windows modules' output is compared with the Linux build's.
  if ! stage normal; then
    cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build/test -j"$jobs"
  fi
  BRINDLEWICK_JOBS=$jobs ./scripts/build-windows.sh "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRINDLEWICK_LINUX_BUILD="$PWD/build/test"

  # Wine's whole user environment stays in the build folder: its menus, file types and desktop
  # entries (which winemenubuilder makes, and is not let to) would otherwise land in the user's home.
  export HOME=$dir/home
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
  export XDG_STATE_HOME=$HOME/.local/state
  export WINEPREFIX=$dir/wine WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
  unset DISPLAY WAYLAND_DISPLAY
  local xvfb=""
  wineserver() { /usr/lib/wine/wineserver "$@" 2>/dev/null || true; }
  # The prefix's wineserver and the X server go with the stage, also when a test fails.
  trap 'wineserver -k; if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi' EXIT
  /usr/lib/wine/wine64 wineboot --init >"$dir/wineboot.log" 2>&1
  # No window manager on the test display: without this, Wine waits for one on every close.
  /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
    >>"$dir/wineboot.log" 2>&1

  # A test that fails is run once more: now and then a Wine process ends before the program in it
  # starts (no output at all), which says nothing of the program.
  local run=(ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600 --repeat until-pass:2)
  # First every test that needs no display, without one: nothing there may open a window. One
  # wineserver stays up through it: one that exits on its own after the last Wine process resets
  # the connection of the next one starting in parallel (the tests' listing included). The window
  # run is left to Wine's own start and stop: a server kept up across its programs' different
  # home folders stalls the program tests.
  wineserver -p
  "${run[@]}" --label-exclude window

  # Then the tests labelled "window", on an X server of the stage's own. A wineserver started
  # without a display would make their window creation fail, so none may be left running.
  wineserver -k
  wineserver -w
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$dir/xvfb.display" 2>"$dir/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$dir/xvfb.display" ] && break
    sleep 0.05
  done
  [ -s "$dir/xvfb.display" ] || { cat "$dir/xvfb.log"; echo "Windows stage: Xvfb did not start" >&2; exit 1; }
  DISPLAY=:$(cat "$dir/xvfb.display") "${run[@]}" --label-regex window --no-tests=ignore
  wineserver -k
  wineserver -w
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
  echo "Windows stage: $((SECONDS - started)) s"
)
if stage windows; then windows_suite; fi
echo "Test stages passed:${stages% }"
