#!/usr/bin/env bash
# Builds Zarventa and starts it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh run
# The Release build that ./test.sh tests (the release preset of CMakePresets.json).
cmake --preset release >/dev/null
cmake --build --preset release --parallel "$(nproc)"

exec build/ui/zarventa "$@"
