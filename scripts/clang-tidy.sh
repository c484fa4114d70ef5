#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy, and of a folder's own .clang-tidy) over every
# project source that a build compiles, and exits non-zero on any finding:
#   scripts/clang-tidy.sh [BUILD_DIR]      (default: build; it needs compile_commands.json)
# Files inside build directories (Qt's generated moc and uic sources among them) are left
# out; headers are checked through the sources that include them. The sources of a target
# are checked several at a time (scripts/clang_tidy_batches.py says why and how).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec /usr/bin/python3 "$root/scripts/clang_tidy_batches.py" "${1:-$root/build}"
