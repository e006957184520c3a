#!/usr/bin/env bash
# Runs each fuzz target for a while on the sanitizer build, starting from its
# committed corpus. A crash, a sanitizer report, one input taking more than
# 1 s or the process using more than 512 MB (or what the target's .options
# file sets) fails the run; the input is kept
# in <build>/fuzz-findings/. New inputs go to a scratch directory: add one to
# tests/fuzz/corpus/<target>/ only as the regression input of a fix.
#   scripts/fuzz.sh [seconds per target] [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
TIME=${1:-60}
BUILD=${2:-build-sanitize}
SANITIZE_BUILD_ONLY=1 bash scripts/sanitize.sh "$BUILD"
source scripts/sanitizer-env.sh
# Qt's readers size buffers from the content of a file and cope when the
# allocation fails. Untouched, such a reservation costs nothing; under the
# sanitizer its shadow is written, an eighth of its size. Requests beyond
# 256 MB therefore fail here, as on a machine that cannot meet them, so that
# the RSS limit measures memory the code uses.
# A smaller quarantine of freed memory keeps its share of that limit low.
export ASAN_OPTIONS="$ASAN_OPTIONS:max_allocation_size_mb=256:quarantine_size_mb=64"

targets=$(sed -n '/^set(STARTGRID_FUZZ_TARGETS/,/)/p' tests/fuzz/CMakeLists.txt | tr -d '()' | tr ' ' '\n' | grep '^fuzz_')
findings=$PWD/$BUILD/fuzz-findings
logs=$PWD/$BUILD/fuzz-logs
mkdir -p "$findings" "$logs"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The loaders write and sync their file on every input: keep that in memory.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

status=0
printf '%-24s %10s %12s %8s %8s\n' target exec/s executions peak-MB result
for t in $targets; do
    extra=()
    [ -f "tests/fuzz/$t.dict" ] && extra+=(-dict="$PWD/tests/fuzz/$t.dict")
    # <target>.options: further libFuzzer flags, one a line, "#" for comments.
    [ -f "tests/fuzz/$t.options" ] && extra+=($(grep -v '^#' "tests/fuzz/$t.options"))
    mkdir -p "$scratch/$t"
    result=ok
    tests/run-test.sh "$BUILD/tests/fuzz/$t" -max_total_time="$TIME" -timeout=1 -rss_limit_mb=512 \
        -malloc_limit_mb=1048576 -print_final_stats=1 -artifact_prefix="$findings/$t-" "${extra[@]}" \
        "$scratch/$t" "tests/fuzz/corpus/$t" >"$logs/$t.log" 2>&1 || { result=FAILED; status=1; }
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$t.log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$logs/$t.log" | tail -1)
    # Without final statistics (a finding ended the run): the last progress line.
    [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\).*/\1/p' "$logs/$t.log" | tail -1)
    [ -n "$rate" ] || rate=$(sed -n 's/^#.*exec\/s: \([0-9]*\).*/\1/p' "$logs/$t.log" | tail -1)
    peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$logs/$t.log" | tail -1)
    printf '%-24s %10s %12s %8s %8s\n' "$t" "${rate:-?}" "${runs:-?}" "${peak:-?}" "$result"
    if [ "$result" != ok ]; then
        grep -E 'ERROR|runtime error|property failed|SUMMARY|Test unit written|timeout|out-of-memory' "$logs/$t.log" | head -8 | sed 's/^/    /'
    fi
done
exit $status
