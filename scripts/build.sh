#!/usr/bin/env bash
# Configures and builds pelinart, its tools, tests and bundled dictionary in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"
