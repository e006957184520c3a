#!/usr/bin/env bash
# Runs every benchmark binary of a build (see benchmarks/<area>/), each in the
# sealed environment of the tests: private session bus, temporary directories.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
status=0
found=0
for b in "$build"/benchmarks/*/bench_*; do
  [ -x "$b" ] && [ -f "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  "$root/tests/run-test.sh" "$b" || status=1
done
[ "$found" = 1 ] || { echo "no benchmarks under $build/benchmarks" >&2; exit 1; }
exit $status
