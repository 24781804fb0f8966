#!/usr/bin/env bash
# Runs a Windows test program under Wine with a HOME of its own in the build folder, on the
# display it is given ($DISPLAY, the Windows stage's), or else on an X server of its own. Usage:
#   run-under-wine.sh <home> <none|file-device> <wine> <program> [arguments...]
# With file-device, HOME's ALSA configuration makes the default device a pair of raw files over
# ALSA's null device: playback.raw takes what is played, capture.raw is what is recorded (both
# 32-bit float, stereo, 48 kHz). Wine's WASAPI and DirectSound see only that device.
set -euo pipefail
home=$1 mode=$2
shift 2
rm -rf "$home"
mkdir -p "$home"
if [ "$mode" = file-device ]; then
  : >"$home/capture.raw"
  cat >"$home/.asoundrc" <<ALSA
pcm.!default {
  type asym
  playback.pcm {
    type plug
    slave { pcm { type file slave.pcm "null" file "$home/playback.raw" format "raw" } format FLOAT_LE rate 48000 channels 2 }
  }
  capture.pcm {
    type plug
    slave { pcm { type file slave.pcm "null" file "/dev/null" infile "$home/capture.raw" format "raw" } format FLOAT_LE rate 48000 channels 2 }
  }
}
ALSA
fi
if [ -z "${DISPLAY:-}" ]; then
  # The server tells its display once it is ready; it goes with this script however it ends.
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$home/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  read -r -t 20 display <&"$display_fd"
  export DISPLAY=:$display
fi
export HOME=$home BRINDLEWICK_TEST_HOME=$home
"$@"
