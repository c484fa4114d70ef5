#!/usr/bin/env bash
# Builds Zarventa with its tests and runs the whole suite through CTest, headless:
# first every test but clang-tidy under AddressSanitizer and UndefinedBehaviorSanitizer,
# then everything in the normal build (clang-tidy too with ZARVENTA_LINT=1), and last
# each fuzzer for a short time (fuzz/run.sh; FUZZ_SECONDS, 10 by default, 0 skips it).
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh test
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# The builds and their tests are the presets of CMakePresets.json.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --parallel "$jobs"
sanitize_status=0
# Every label but lint (clang-tidy reads sources, it runs nothing), so tests added under
# any label, the window's included, run here too. The real program under Xvfb runs with
# tests/lsan.supp, the leaks of libraries it uses, passed through LSAN_OPTIONS.
ctest --preset sanitize --parallel "$jobs" || sanitize_status=$?

# The Release build, which scripts/package.sh packages as it stands.
cmake --preset release >/dev/null
cmake --build --preset release --parallel "$jobs"
set +e
ctest --preset release --parallel "$jobs" | tee build/ctest.log
status=${PIPESTATUS[0]}
# clang-tidy takes minutes on two cores, so it runs only when asked for: ZARVENTA_LINT=1
# (or scripts/clang-tidy.sh build on its own).
if [[ ${ZARVENTA_LINT:-0} == 1 ]]; then
    ctest --preset lint | tee -a build/ctest.log
    lint_status=${PIPESTATUS[0]}
    [[ $status -ne 0 ]] || status=$lint_status
fi
set -e

# A fixed seed, so that a finding here shows again on the next run; two fuzzers at a time.
fuzz_status=0
if [[ ${FUZZ_SECONDS:-10} -gt 0 ]]; then
    FUZZ_SEED=${FUZZ_SEED:-1} FUZZ_JOBS=${FUZZ_JOBS:-$jobs} fuzz/run.sh "${FUZZ_SECONDS:-10}" ||
        fuzz_status=$?
fi

if [[ $fuzz_status -ne 0 ]]; then
    echo "Fuzzing found a problem (see above)." >&2
fi
# CTest's summary again, so that it ends the output.
grep -E '^[0-9]+% tests passed' build/ctest.log || true
if [[ $sanitize_status -ne 0 ]]; then
    echo "The sanitizer run failed (see above)." >&2
    exit "$sanitize_status"
fi
if [[ $status -ne 0 ]]; then
    exit "$status"
fi
exit "$fuzz_status"
