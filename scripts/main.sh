#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/main -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/main -j"$(nproc)"
./build/main/tools/paramtable/brindlewick-params
