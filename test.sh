#!/usr/bin/env bash
# Builds Zarventa with its tests and runs the whole suite through CTest, headless:
# first the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer, then
# everything in the normal build, whose summary ends the output.
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh test
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZARVENTA_WERROR=ON \
    -DZARVENTA_SANITIZE=ON -DZARVENTA_TESTS=ON -DZARVENTA_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize --parallel "$jobs"
sanitize_status=0
(cd build-sanitize && ctest --output-on-failure --parallel "$jobs" -L unit) || sanitize_status=$?

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVENTA_WERROR=ON \
    -DZARVENTA_TESTS=ON -DZARVENTA_BENCHMARKS=ON >/dev/null
cmake --build build --parallel "$jobs"
status=0
(cd build && ctest --output-on-failure --parallel "$jobs") || status=$?

if [[ $sanitize_status -ne 0 ]]; then
    echo "The sanitizer run failed (see above)." >&2
    exit "$sanitize_status"
fi
exit "$status"
