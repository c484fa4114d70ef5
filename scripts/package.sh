#!/usr/bin/env bash
# Builds the Debian package: installs the Debian packages that building it needs, builds
# the Release build in build/ (the one ./test.sh builds, so after a test run nothing is
# compiled again), and has CPack make build/zarventa_<version>-1_<architecture>.deb.
#   scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh package
cmake --preset release >/dev/null
cmake --build --preset release --parallel "$(nproc)"
(cd build && cpack)
ls build/zarventa_*.deb
