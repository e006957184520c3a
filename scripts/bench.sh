#!/usr/bin/env bash
# Runs every benchmark binary of a build (see benchmarks/<area>/), each in the
# sealed environment of the tests: private session bus, temporary directories.
# Ends with every figure that is read against a baseline of the same run.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
log=$(mktemp "${TMPDIR:-/tmp}/startgrid-bench.XXXXXX")
trap 'rm -f "$log"' EXIT
status=0
found=0
for b in "$build"/benchmarks/*/bench_*; do
  [ -x "$b" ] && [ -f "$b" ] || continue
  found=1
  echo "== $(basename "$b")" | tee -a "$log"
  "$root/tests/run-test.sh" "$b" 2>&1 | tee -a "$log"
  [ "${PIPESTATUS[0]}" = 0 ] || status=1
done
[ "$found" = 1 ] || { echo "no benchmarks under $build/benchmarks" >&2; exit 1; }
echo
echo "== ratios against the baselines of this run"
grep -wE '^==|ratio' "$log" | grep -v -e '^== ratios' -e '^dbus-daemon' | sed -E 's/^QINFO  : //'
exit $status
