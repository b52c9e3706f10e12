#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a bounded time.
#
# Usage: fuzz/run.sh [SECONDS [BUILD_DIR]]
#   SECONDS    time per target (default 60)
#   BUILD_DIR  default build/fuzz, configured with the preset "fuzz"
#
# Targets: every line of BUILD_DIR/fuzz/targets.txt, which the registrations
# write (cmake/suite_fuzz.cmake): each program, its picture entry point, the
# argument handling and whatever else registers a target.
#
# Seeds: what each target's registration names (seed_corpus.py), such as the
# example input and the case-table inputs of a program's test folder,
# written to BUILD_DIR/fuzz-seeds/. New inputs the fuzzer finds go to the
# work corpus BUILD_DIR/fuzz-corpus/, which later runs start from. Nothing
# here is committed.
#
# Limits per input: 10 s (-timeout), 2 GiB resident (-rss_limit_mb), 4 KiB
# (-max_len); the targets cap each run's allocations themselves
# (fuzz/budgets.hpp). Targets run side by side, one per core.
#
# Exit status 0 when no target found anything; 1 on any crash, sanitizer
# report, leak, time-out or out-of-memory of the fuzzer; the inputs are saved
# under BUILD_DIR/fuzz-findings/ and the logs under BUILD_DIR/fuzz-logs/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=${2:-build/fuzz}
per_input_timeout=10
rss_limit_mb=2048
max_len=4096

# Nothing is installed here: ./setup.sh --fuzz installs clang and its
# libFuzzer runtime.
if ! command -v clang++ >/dev/null; then
    echo "fuzz/run.sh: libFuzzer needs clang++: run ./setup.sh --fuzz (Debian package clang)" >&2
    exit 1
fi
# clang prints the bare name when it has no such file.
runtime=$(clang++ -print-file-name="libclang_rt.fuzzer-$(uname -m).a")
if [ ! -f "$runtime" ]; then
    echo "fuzz/run.sh: clang's libFuzzer runtime is missing: run ./setup.sh --fuzz" \
         "(Debian package libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev)" >&2
    exit 1
fi

echo "== fuzz: configure and build $build"
cmake --preset fuzz -B "$build" >/dev/null
# One line a target: its name, then its seeds, separated by tabs.
targets=()
while IFS=$'\t' read -r target _; do
    targets+=("$target")
done <"$build/fuzz/targets.txt"
build_jobs=$(nproc)
[ "$build_jobs" -le 8 ] || build_jobs=8
cmake --build "$build" -j "$build_jobs" --target "${targets[@]}"

seeds=$build/fuzz-seeds
corpus=$build/fuzz-corpus
findings=$build/fuzz-findings
logs=$build/fuzz-logs
python3 fuzz/seed_corpus.py "$seeds" "$build/fuzz/targets.txt"
rm -rf "$findings" "$logs"
mkdir -p "$findings" "$logs"

run_target() {
    local target=$1
    mkdir -p "$corpus/$target"
    local status=0
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout="$per_input_timeout" \
        -rss_limit_mb="$rss_limit_mb" -max_len="$max_len" -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" "$corpus/$target" "$seeds/$target" \
        >"$logs/$target.log" 2>&1 || status=$?
    echo "$status" >"$logs/$target.status"
}

jobs=$(nproc)
echo "== fuzz: ${#targets[@]} targets, ${seconds} s each, $jobs at a time"
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    run_target "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
    status=$(cat "$logs/$target.status")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$target.log")
    if [ "$status" -eq 0 ]; then
        echo "$target: ${runs:-?} runs, nothing found"
    else
        failed=1
        echo "$target: FOUND A PROBLEM (fuzzer status $status) after ${runs:-?} runs;" \
             "log $logs/$target.log"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|ALARM|.*broken run rule)' \
            "$logs/$target.log" | head -5 || true
        ls "$findings/$target-"* 2>/dev/null || true
    fi
done
exit "$failed"
