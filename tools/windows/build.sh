#!/usr/bin/env bash
# Cross-builds Tolvanix for Windows in build-windows/ with the toolchain that
# toolchain.sh makes (built first where it is missing) and runs the tests of
# what is built under Wine, through ctest (not with --no-tests).
#
# Of the windows' tests only the manual viewer's (it reads the manual with
# Poppler, as the viewer does there) and the windows' look under the Windows
# style are built for Windows; the others read PDFs with Qt PDF, which has no
# MinGW build. The main window is tested all
# the same, by typing into the program under Wine (typing-test.sh).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=$repo/build-windows

TEST_LABELS='engine|data|cli|help|look'
MISSING="the windows' tests other than those of the manual viewer and the window look (they read PDFs with Qt PDF)"

"$here/toolchain.sh"

# Unchanged files are not compiled again, across build folders too, where
# ccache is installed (it is no package this script needs).
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
    -DTOLVANIX_BENCH=OFF
fi
nice -n "${TOLVANIX_NICE:-5}" cmake --build "$build" -j 2

if [ "${1:-}" != --no-tests ]; then
  # One Wine server for the whole run, with Wine's own services started by a
  # throw-away program whose output goes nowhere. Otherwise the first test
  # starts them, they inherit its output pipe and live until the last
  # program ends, and ctest waits that long for the first test's end. The
  # prefix is made (where missing) before the server is kept alive: making
  # it waits for the server's end.
  export WINEPREFIX=${WINEPREFIX:-$HOME/.cache/tolvanix/wine64}
  wineserver=/usr/lib/wine/wineserver64
  "$here/wine-run" cmd /c echo >/dev/null 2>&1 || true
  "$wineserver" -w
  "$wineserver" -p
  "$here/wine-run" cmd /c echo >/dev/null 2>&1 || true
  trap '"$wineserver" -k 2>/dev/null || true' EXIT
  # Now and then a program that a test starts under Wine ends at once
  # without a word: a test that fails gets one more try, one that fails
  # twice fails the build. Programs start slowly under Wine: a test
  # function may take longer than Qt Test's usual five minutes (ctest's
  # limits still apply).
  QTEST_FUNCTION_TIMEOUT=900000 \
    ctest --test-dir "$build" -L "$TEST_LABELS" --output-on-failure --timeout 300 --repeat until-pass:2 -j 2
  # The program's main window, typed into as a user types (one more try,
  # as above).
  "$here/typing-test.sh" "$build/bin" || "$here/typing-test.sh" "$build/bin"
fi

echo
echo "Built for Windows in $build/bin: tolvanix.exe, tolvanix-cli.exe, the manual and the tests."
echo "Not yet built for Windows: $MISSING."
