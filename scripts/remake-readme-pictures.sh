#!/usr/bin/env bash
# Remakes the README's three pictures from the build in BUILD_DIR, overwriting the tracked files
# docs/editor.png, docs/editor-in-host.png and docs/program-window.png. An X server of its own
# (Xvfb) takes the two that need one; it is stopped by its process id on the way out.
#   scripts/remake-readme-pictures.sh BUILD_DIR
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
cd "$(dirname "$0")/.."
build=$1
xvfb=""
trap '[ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; } || true' EXIT

# Offscreen, with a test tone through the engine so that the meters and lamps show something.
"$build/tools/editor-render/editor-render" docs/editor.png --param 0=70 --param 6=70 --param 1=40 \
  --param 7=40 --param 12=100

exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 -u "$displayfd" number
DISPLAY=:$number "$build/tools/plughost/plughost" editor "$build/clap/Brindlewick.clap" --seconds 1.5 \
  --screenshot docs/editor-in-host.png

./scripts/program-screenshot.sh "$build/app/Brindlewick" docs/program-window.png
echo "Remade docs/editor.png, docs/editor-in-host.png and docs/program-window.png"
