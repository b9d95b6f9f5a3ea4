#!/usr/bin/env bash
# Configures and builds pelinart, its tools, tests and bundled dictionary in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
# ccache, when present, makes rebuilds of other checkouts cheap; not required.
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
cmake --build build --parallel "$(nproc)"
