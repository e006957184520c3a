#!/usr/bin/env bash
# Checks that the C++ lines changed since a base follow .clang-format and stay
# within 120 columns.
#   scripts/check-format.sh [BASE]   lines changed since BASE (default: where HEAD left main)
#   scripts/check-format.sh --all    what clang-format would change in every checked file
# Only the lines a change touches are checked, so older code is never reformatted
# as a whole. Tests and benchmarks are left out: clang-format 14 puts every
# `<< "text"` of a `_data()` row on a line of its own, which ruins the tables.
# Prints what it would change and fails when that is anything.
set -eu
cd "$(dirname "$0")/.."

PATHS=(src ytk tools ':(glob)*.cpp' ':(glob)*.h')

if [ "${1:-}" = "--all" ]; then
    status=0
    while IFS= read -r f; do
        if ! clang-format --style=file "$f" | diff -u --label "a/$f" --label "b/$f" "$f" -; then
            status=1
        fi
    done < <(git ls-files -- "${PATHS[@]}" | grep -E '\.(cpp|h)$')
    exit $status
fi

base="${1:-$(git merge-base HEAD main 2>/dev/null || echo HEAD)}"
status=0
out="$(git clang-format --diff --extensions cpp,h "$base" -- "${PATHS[@]}" 2>&1)" || true
case "$out" in
    "" | "no modified files to format" | "clang-format did not modify any files") ;;
    *)
        printf '%s\n' "$out"
        echo "format: the lines above differ from .clang-format (git clang-format $base fixes them)" >&2
        status=1
        ;;
esac
# clang-format keeps the author's line breaks; the width is checked here.
long="$(git diff -U0 "$base" -- "${PATHS[@]}" | awk '
    /^\+\+\+ / { file = substr($2, 3); next }
    /^@@/ { split($3, a, ","); line = substr(a[1], 2) - 1; next }
    /^\+/ { ++line; if (file ~ /\.(cpp|h)$/ && length($0) - 1 > 120) print file ":" line ": longer than 120 columns" }')"
if [ -n "$long" ]; then
    printf '%s\n' "$long" >&2
    status=1
fi
[ $status -eq 0 ] && echo "format: the C++ lines changed since $base follow .clang-format"
exit $status
