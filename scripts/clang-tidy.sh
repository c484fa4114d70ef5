#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over every project source that a build
# compiles, and exits non-zero on any finding:
#   scripts/clang-tidy.sh [BUILD_DIR]      (default: build; it needs compile_commands.json)
# Files inside build directories (Qt's generated moc and uic sources among them) are left
# out; headers are checked through the sources that include them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
database="$build/compile_commands.json"
if [[ ! -f $database ]]; then
    echo "no $database: configure that build first" >&2
    exit 2
fi

mapfile -t sources < <(/usr/bin/python3 - "$database" "$root" <<'PY'
import json, os, sys
database, root = sys.argv[1], sys.argv[2]
seen = set()
for entry in json.load(open(database)):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    relative = os.path.relpath(path, root)
    first = relative.split(os.sep)[0]
    if relative.startswith("..") or first.startswith("build") or "_autogen" in relative:
        continue
    if path not in seen:
        seen.add(path)
        print(path)
PY
)
if [[ ${#sources[@]} -eq 0 ]]; then
    echo "no project sources in $database" >&2
    exit 2
fi

# Project headers only: Qt's, GoogleTest's and the standard library's are not ours.
header_filter="^$root/(codec|commands|bitmap|files|platform|cli|ui|fuzz|tests|bench)/"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
printf '%s\0' "${sources[@]}" |
    xargs -0 -n 1 -P "$(nproc)" clang-tidy -p "$build" --quiet --header-filter="$header_filter" \
        >"$log" 2>&1 || status=$?
findings=$(grep -c -E '(warning|error): ' "$log" || true)
if [[ $status -ne 0 || $findings -ne 0 ]]; then
    # clang-tidy prints "N warnings generated" and suppressed-warning counts on its own.
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter' "$log" || true
    echo "clang-tidy: $findings findings in ${#sources[@]} sources" >&2
    exit 1
fi
echo "clang-tidy: no findings in ${#sources[@]} sources"
