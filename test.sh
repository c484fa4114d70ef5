#!/usr/bin/env bash
# Builds Zarventa with its tests and runs the whole suite through CTest, headless: the
# format of every C++ source (clang-format), clang-tidy over every source of the Release
# build (ZARVENTA_LINT=0 leaves it out), every test under AddressSanitizer and
# UndefinedBehaviorSanitizer, then everything in the normal build, and last each fuzzer
# for a short time (fuzz/run.sh; FUZZ_SECONDS, 10 by default, 0 skips it).
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh test
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# Seconds: a finding is reported at the end, and everything else still runs.
format_status=0
scripts/check-format.sh || format_status=$?

# The builds and their tests are the presets of CMakePresets.json.
cmake --preset release >/dev/null
# clang-tidy (scripts/clang-tidy.sh, the lint preset's test) takes several minutes of
# processor time even with the sources of a target checked together. It reads sources
# and needs only the configured Release build, so it starts now at the lowest priority
# and takes the cores that the builds and tests leave idle (the Xvfb tests run one at a
# time, the monkey for a minute); what is left of it runs at the end.
lint_pid=
if [[ ${ZARVENTA_LINT:-1} != 0 ]]; then
    # In a process group of its own, which ends with this script however it ends.
    setsid nice -n 19 scripts/clang-tidy.sh build >build/clang-tidy.log 2>&1 &
    lint_pid=$!
    # A session of its own is a scheduling group of its own (autogroup), which shares the
    # cores equally with ours whatever its nice value: the group itself must be niced.
    # Once it stands in its new session, that is (before, the group would be ours).
    for _ in {1..50}; do
        if [[ $(ps -o sid= -p "$lint_pid" 2>/dev/null | tr -d ' ') == "$lint_pid" ]]; then
            echo 19 >"/proc/$lint_pid/autogroup" 2>/dev/null || true
            break
        fi
        sleep 0.02
    done
    trap 'kill -- -"$lint_pid" 2>/dev/null || true' EXIT
fi

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --parallel "$jobs"
sanitize_status=0
# Every label but lint (clang-tidy reads sources, it runs nothing), so tests added under
# any label, the window's included, run here too. The real program under Xvfb runs with
# tests/lsan.supp, the leaks of libraries it uses, passed through LSAN_OPTIONS.
ctest --preset sanitize --parallel "$jobs" || sanitize_status=$?

# The Release build.
cmake --build --preset release --parallel "$jobs"
set +e
ctest --preset release --parallel "$jobs" | tee build/ctest.log
status=${PIPESTATUS[0]}
set -e

# A fixed seed, so that a finding here shows again on the next run; two fuzzers at a time.
fuzz_status=0
if [[ ${FUZZ_SECONDS:-10} -gt 0 ]]; then
    FUZZ_SEED=${FUZZ_SEED:-1} FUZZ_JOBS=${FUZZ_JOBS:-$jobs} fuzz/run.sh "${FUZZ_SECONDS:-10}" ||
        fuzz_status=$?
fi

lint_status=0
if [[ -n $lint_pid ]]; then
    wait "$lint_pid" || lint_status=$?
    cat build/clang-tidy.log
fi

if [[ $fuzz_status -ne 0 ]]; then
    echo "Fuzzing found a problem (see above)." >&2
fi
# CTest's summary again, so that it ends the output.
grep -E '^[0-9]+% tests passed' build/ctest.log || true
if [[ $format_status -ne 0 ]]; then
    echo "Sources are not formatted (scripts/check-format.sh, see above)." >&2
fi
if [[ $lint_status -ne 0 ]]; then
    echo "clang-tidy has findings (see above)." >&2
fi
if [[ $sanitize_status -ne 0 ]]; then
    echo "The sanitizer run failed (see above)." >&2
    exit "$sanitize_status"
fi
for failure in "$status" "$fuzz_status" "$lint_status" "$format_status"; do
    [[ $failure -eq 0 ]] || exit "$failure"
done
