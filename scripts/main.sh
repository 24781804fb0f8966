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
./scripts/render-demo.sh "$host" "$module" build/main
echo "Rendered build/main/demo-out.wav from build/main/demo-in.wav through $module"
echo "Installed the program as $HOME/.local/bin/Brindlewick"
# Debian's ~/.profile puts ~/.local/bin on PATH only if it existed at login.
case ":$PATH:" in
*":$HOME/.local/bin:"*) ;;
*) echo "$HOME/.local/bin is not on PATH until you log in again: start the program by its full path" ;;
esac
