#!/usr/bin/env bash
# Builds the core library, the toolkit, the tests and the fuzz targets with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang 16, libFuzzer's
# coverage included), then runs every test that draws no scene. Any sanitizer
# report, leaks included, fails the run.
#   scripts/sanitize.sh [build dir]      build and test
#   SANITIZE_BUILD_ONLY=1 ...            build only (scripts/fuzz.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-sanitize}
JOBS=${JOBS:-$(nproc)}
source scripts/sanitizer-env.sh

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    CC=clang-16 CXX=clang++-16 cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DSTARTGRID_SANITIZE=ON -DSTARTGRID_FUZZ=ON >/dev/null
fi
cmake --build "$BUILD" -j "$JOBS"
[ -n "${SANITIZE_BUILD_ONLY:-}" ] && exit 0

# The scene's tests (Qt Quick, the launcher binary, the X server drivers) stay
# with the normal build: the software renderer and the QML engine are not ours.
SCENE_TESTS='_ui$|scene|^tst_fullscreenframe$|^tst_ytkqml$|^tst_ytkeffects$|^tst_launcherprocess$|^tst_specialfilesprocess$|^tst_wm_'
cd "$BUILD"
ctest --output-on-failure -j "$JOBS" --timeout 900 -E "$SCENE_TESTS" -LE soak
