#!/usr/bin/env bash
# Takes the README's picture of the standalone program: its window with the File menu open,
# under Xvfb, on a JACK server with its dummy driver, JACK's metronome example client sounding
# into its inputs so that the meters move. The picture is read back by the build's screen-grab
# (beside PROGRAM's app folder). Everything started here is stopped by its process id on the way out.
#   scripts/program-screenshot.sh PROGRAM OUT.png
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 PROGRAM OUT.png" >&2
  exit 2
fi
program=$(realpath "$1")
out=$2
grab=$(dirname "$program")/../tools/screen-grab/screen-grab
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime NO_AT_BRIDGE=1
export JACK_DEFAULT_SERVER=brindlewick-shot-$$ JACK_NO_START_SERVER=1
mkdir -p "$XDG_CONFIG_HOME/Brindlewick"
printf '[audio]\napi = jack\n' >"$XDG_CONFIG_HOME/Brindlewick/settings.ini"

exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
read -r -t 10 -u "$displayfd" number
export DISPLAY=:$number
jackd -r -d dummy -r 48000 -p 64 -C 4 -P 2 >"$work/jackd.log" 2>&1 &
pids+=($!)
sleep 1
"$program" >"$work/program.log" 2>&1 &
pids+=($!)

window=$(xdotool search --sync --onlyvisible --name '^Brindlewick$' | head -1)
jack_metro -n metro -b 400 -f 660 -A 0.9 -D 120 -d 80 >/dev/null 2>&1 &
pids+=($!)
sleep 1
for port in 0 1; do
  jack_disconnect "system:capture_$((port + 1))" "Brindlewick:inport $port" || true
  jack_connect metro:400_bpm "Brindlewick:inport $port"
done
sleep 1.2
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" 18 11 click 1
sleep 0.7
"$grab" "$out" "$X" "$Y" "$WIDTH" "$HEIGHT"
echo "Wrote $out"
