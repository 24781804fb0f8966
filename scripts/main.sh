#!/usr/bin/env bash
# Installs what is missing, builds everything, installs the two modules (~/.clap, ~/.vst3) and the
# standalone program (~/.local/bin/Brindlewick, with its desktop entry and icon), and
# renders a demonstration through the installed CLAP module: a stereo tone stepping between
# -30 and -3 dBFS, compressed.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/main -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/main -j"$(nproc)"
cmake --install build/main

host=build/main/tools/plughost/plughost
module="$HOME/.clap/Brindlewick.clap"
"$host" info "$module"
"$host" signal build/main/demo-in.wav --seconds 4
"$host" process "$module" build/main/demo-in.wav build/main/demo-out.wav \
  --param 0=90 --param 6=90 --param 1=80 --param 7=80 --param 12=100
echo "Rendered build/main/demo-out.wav from build/main/demo-in.wav through $module"
