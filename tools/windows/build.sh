#!/usr/bin/env bash
# Cross-builds Tolvanix for Windows in build-windows/ with the toolchain that
# toolchain.sh makes (built first where it is missing) and runs the tests of
# what is built under Wine, through ctest.
#
# So far the engine is what builds for Windows: the data layer's file code
# still uses POSIX calls, so neither tolvanix-cli.exe nor tolvanix.exe can
# be linked, and the desktop program's manual viewer still needs Qt PDF,
# which has no MinGW build. The program is configured without its windows
# (TOLVANIX_GUI=OFF) until then.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=$repo/build-windows

# What compiles for Windows today, and the test labels that cover it.
TARGETS=(tolvanix_engine tst_numbertext tst_assessment tst_measurementlimits tst_development)
TEST_LABELS=engine
MISSING="the data layer (POSIX file calls), tolvanix-cli.exe, tolvanix.exe (also its manual viewer on Poppler), the installer"

"$here/toolchain.sh"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
    -DTOLVANIX_GUI=OFF -DTOLVANIX_BENCH=OFF
fi
nice -n 5 cmake --build "$build" -j 2 --target "${TARGETS[@]}"

ctest --test-dir "$build" -L "$TEST_LABELS" --output-on-failure --timeout 300 -j 2

echo
echo "Built for Windows: ${TARGETS[*]} (in $build)."
echo "Not yet built for Windows: $MISSING."
