#!/usr/bin/env bash
# Checks that every C++ source of the project is formatted as .clang-format says, and
# names the files that are not (clang-format -i FILE mends one). Takes seconds.
#   scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
    echo "clang-format is not installed (scripts/setup.sh test installs it)" >&2
    exit 2
fi

# The sources of the checkout, new ones included; outside git, every source but the
# builds' own.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t listed < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -t listed < <(find . \( -name 'build*' -o -name out -o -name .git \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\n')
fi
sources=()
for file in "${listed[@]}"; do
    [[ -f $file ]] && sources+=("$file")
done

report=$(printf '%s\0' "${sources[@]}" | xargs -0 clang-format --dry-run -Werror 2>&1) || true
unformatted=$(grep -oE '^[^:]+:[0-9]+:[0-9]+: error:' <<<"$report" | cut -d: -f1 | sort -u || true)
if [[ -n $unformatted ]]; then
    echo "Not formatted as .clang-format says (clang-format -i FILE mends it):" >&2
    echo "$unformatted" >&2
    exit 1
fi
echo "clang-format: ${#sources[@]} sources formatted"
