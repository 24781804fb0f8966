#!/usr/bin/env bash
# Renders the demonstration into FOLDER: plughost's stepped test tone as demo-in.wav, and the same
# through the CLAP module MODULE as demo-out.wav. The main command runs it on the installed module;
# a test runs it on the build's and checks the levels the README states.
# usage: scripts/render-demo.sh PLUGHOST MODULE FOLDER
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 PLUGHOST MODULE FOLDER" >&2
  exit 2
fi
host=$1 module=$2 folder=$3
"$host" signal "$folder/demo-in.wav" --seconds 4
"$host" process "$module" "$folder/demo-in.wav" "$folder/demo-out.wav" \
  --param 0=90 --param 6=90 --param 1=80 --param 7=80 --param 12=100
