#!/usr/bin/env bash
# Builds the Debian package: installs the Debian packages that building it needs, builds
# only what the package holds (the package preset in build-package/: the two programs,
# their documents and the desktop files, without tests or benchmarks), has CPack make
# build-package/zarventa_<version>-1_<architecture>.deb, and says how long all that took.
#   scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS=0
scripts/setup.sh package
cmake --preset package >/dev/null
cmake --build --preset package --parallel "$(nproc)"
(cd build-package && cpack)
ls build-package/zarventa_*.deb
echo "scripts/package.sh took $((SECONDS / 60)) min $((SECONDS % 60)) s"
