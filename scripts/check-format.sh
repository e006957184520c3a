#!/usr/bin/env bash
# Checks the layout of the sources; prints what differs and fails when anything does.
#   scripts/check-format.sh          every checked file, as CI runs it
#   scripts/check-format.sh --fix    rewrites the C++ files clang-format would change
# C++ (the launcher, the toolkit, the tools): clang-format with .clang-format,
# and no line over 120 columns. Tests and benchmarks are left out: clang-format
# 14 puts every `<< "text"` of a `_data()` row on a line of its own, which ruins
# the tables. The generated calendar glyph table is left out too.
# QML and JavaScript of the scene, the toolkit and the tests: the whitespace of
# .qmlformat.ini (four spaces, no tabs, unix newlines, no trailing blanks). The
# files are not run through qmlformat itself: the one of Qt 6.4 drops comments
# inside object literals and joins long argument lists onto one line.
set -eu
cd "$(dirname "$0")/.."

fix=0
[ "${1:-}" = "--fix" ] && fix=1

CPP_PATHS=(src ytk tools ':(glob)*.cpp' ':(glob)*.h')
GENERATED='^src/utils/calendarglyphs\.cpp$'
status=0

while IFS= read -r f; do
    if [ $fix = 1 ]; then
        clang-format --style=file -i "$f"
    elif ! clang-format --style=file "$f" | diff -u --label "a/$f" --label "b/$f" "$f" -; then
        status=1
    fi
    # Raw string literals (the calendar icon's SVG) keep their lines as they are.
    awk -v f="$f" '
        raw { if ($0 ~ /\)[a-z]*"/) raw = 0; next }
        /R"[a-z]*\(/ { if ($0 !~ /R"[a-z]*\(.*\)[a-z]*"/) raw = 1; next }
        length($0) > 120 { print f ":" FNR ": longer than 120 columns"; bad = 1 }
        END { exit bad }' "$f" || status=1
done < <(git ls-files -- "${CPP_PATHS[@]}" | grep -E '\.(cpp|h)$' | grep -Ev "$GENERATED")

while IFS= read -r f; do
    awk -v f="$f" '
        /\t/ { print f ":" FNR ": tab"; bad = 1 }
        /\r$/ { print f ":" FNR ": carriage return"; bad = 1 }
        /[ \t]+$/ { print f ":" FNR ": trailing blank"; bad = 1 }
        END { exit bad }' "$f" || status=1
    if [ -s "$f" ] && [ -n "$(tail -c 1 "$f")" ]; then
        echo "$f: no newline at the end"
        status=1
    fi
done < <(git ls-files -- '*.qml' '*.js')

if [ $status -ne 0 ]; then
    echo "format: the lines above differ from .clang-format and .qmlformat.ini (scripts/check-format.sh --fix for the C++)" >&2
else
    echo "format: the C++ follows .clang-format and the QML the whitespace of .qmlformat.ini"
fi
exit $status
