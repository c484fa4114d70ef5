#!/usr/bin/env bash
# Configures the Release build in build/, as ./test.sh builds and tests it and as
# scripts/package.sh packages it: the same settings each time, so that one build serves
# both. It installs under /usr, where the Debian package puts it.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX=/usr -DZARVENTA_WERROR=ON \
    -DZARVENTA_TESTS=ON -DZARVENTA_BENCHMARKS=ON >/dev/null
