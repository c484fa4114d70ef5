#!/usr/bin/env bash
# Builds Zarventa and starts it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh run
if [[ ! -f build/CMakeCache.txt ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build --parallel "$(nproc)"

exec build/ui/zarventa "$@"
