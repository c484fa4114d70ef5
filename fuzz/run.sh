#!/usr/bin/env bash
# Builds the fuzzers with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-fuzz/ (the fuzz preset), and runs each for SECONDS:
#   fuzz/run.sh SECONDS [TARGET...]     (default: every target)
# Each fuzzer starts from the committed seeds and regressions and keeps what it finds new
# in fuzz/out/<target>/corpus (a scratch folder, never the committed corpus). A crash, a
# failed check, a hang (-timeout) or too much memory (-rss_limit_mb, -malloc_limit_mb)
# stops it and leaves the input in fuzz/out/<target>/; its log is fuzz/out/<target>/log.
# The script exits non-zero when any target failed.
#   FUZZ_SEED=N   fixes libFuzzer's seed (default: a new one each run)
#   FUZZ_JOBS=N   runs up to N fuzzers at a time (default 1)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 SECONDS [TARGET...]" >&2
    exit 2
fi
seconds=$1
shift
all_targets=(picture_load message_text keyword_stride decode round_trip pixel_paths search
    protected_envelope)
targets=("${@:-${all_targets[@]}}")
jobs=${FUZZ_JOBS:-1}

# Per target: the longest input, the memory limits in MiB (whole process, one
# allocation) and the seconds one input may take. A picture may need a carrier of 1 GiB
# and, for formats that Qt reads, Qt's image of up to 1 GiB as well; nothing needs a
# single allocation above that.
declare -A max_len=([picture_load]=16384 [message_text]=4096 [keyword_stride]=256
    [decode]=8192 [round_trip]=8192 [pixel_paths]=16384 [search]=8192 [protected_envelope]=4096)
declare -A rss_limit=([picture_load]=3072 [message_text]=1024 [keyword_stride]=1024
    [decode]=1024 [round_trip]=1024 [pixel_paths]=2048 [search]=1024 [protected_envelope]=1024)
declare -A malloc_limit=([picture_load]=1040 [message_text]=256 [keyword_stride]=256
    [decode]=256 [round_trip]=256 [pixel_paths]=256 [search]=256 [protected_envelope]=256)
declare -A timeout=([picture_load]=30 [message_text]=10 [keyword_stride]=10 [decode]=10
    [round_trip]=10 [pixel_paths]=30 [search]=10 [protected_envelope]=10)
for target in "${targets[@]}"; do
    if [[ -z ${max_len[$target]:-} ]]; then
        echo "unknown target: $target (known: ${all_targets[*]})" >&2
        exit 2
    fi
done

scripts/setup.sh test
# The fuzz preset of CMakePresets.json.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$(nproc)" --target "${targets[@]/%/_fuzzer}"

# Runs one fuzzer and leaves its exit status in fuzz/out/<target>/status.
fuzz_target() {
    local target=$1 out=fuzz/out/$1 status=0
    mkdir -p "$out/corpus"
    build-fuzz/fuzz/${target}_fuzzer -max_total_time="$seconds" -max_len="${max_len[$target]}" \
        -rss_limit_mb="${rss_limit[$target]}" -malloc_limit_mb="${malloc_limit[$target]}" \
        -timeout="${timeout[$target]}" -seed="${FUZZ_SEED:-0}" -print_final_stats=1 \
        -artifact_prefix="$out/" "$out/corpus" "fuzz/corpus/$target" \
        "fuzz/regressions/$target" >"$out/log" 2>&1 || status=$?
    echo "$status" >"$out/status"
}

running=0
for target in "${targets[@]}"; do
    if [[ $running -ge $jobs ]]; then
        wait -n || true
        running=$((running - 1))
    fi
    fuzz_target "$target" &
    running=$((running + 1))
done
wait

failed=()
for target in "${targets[@]}"; do
    out=fuzz/out/$target
    status=$(cat "$out/status")
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/log" | grep -o '[0-9]*$' || true)
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$out/log" | tail -n 1 || true)
    if [[ $status -eq 0 ]]; then
        echo "fuzz $target: ${seconds}s, ${runs:-?} runs, ${coverage:-no coverage line}, no finding"
    else
        echo "fuzz $target: FAILED after ${runs:-?} runs (exit $status); end of $out/log:" >&2
        tail -n 40 "$out/log" >&2
        failed+=("$target")
    fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "fuzzing found problems in: ${failed[*]}" >&2
    exit 1
fi
