#!/usr/bin/env bash
# package-test.sh: what `./dev windows-package` made, tried as a user of a
# Windows machine without any of the build's DLLs would: in a new Wine
# prefix of its own, on an X server of its own (Xvfb, openbox),
#   - the installer, run silently (/S), puts the program in
#     C:\Program Files\Tolvanix with a Start-menu entry;
#   - the Start-menu entry starts the program, which makes its record file
#     in %APPDATA%\Tolvanix;
#   - the uninstaller, run silently, removes the program folder and the
#     entry and keeps the record file;
#   - the portable folder from the zip starts, with the record file beside
#     the program.
# Exit 0 when all holds, 1 otherwise; the screen at a failure is kept as
# package-test-failure.png in build-windows.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=$repo/build-windows
version=$(sed -n 's/^project(Tolvanix VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
setup=$build/Tolvanix-$version-Setup.exe
zip=$build/Tolvanix-$version-portable.zip
for file in "$setup" "$zip"; do
  [ -f "$file" ] || { echo "package-test: $file is missing: run ./dev windows-package first." >&2; exit 1; }
done

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
work=$(mktemp -d)
export WINEARCH=win64 WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "package-test: $*" >&2
  import -window root "$build/package-test-failure.png" 2>/dev/null || true
  exit 1
}

. "$here/x-session.sh"
start_x_session

# A new prefix, as a machine that never saw the toolchain; the same fonts as
# wine-run's prefix, so that the windows look as in the other tests.
"$wine" wineboot --init >/dev/null 2>&1
for font in Arial "Segoe UI"; do
  "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /t REG_SZ /d "Liberation Sans" /f \
    >/dev/null 2>&1
done
"$wineserver" -w

drive=$WINEPREFIX/drive_c
program=$drive/"Program Files"/Tolvanix
appdata=$(find "$drive/users" -maxdepth 3 -type d -name Roaming | head -n 1)
[ -n "$appdata" ] || fail "the new prefix has no AppData\\Roaming"
records=$appdata/Tolvanix/Datenbank_Tolvanix.csv

# A main window that appears and makes its record file, then the end of
# every program of the prefix.
expect_program() {
  local file=$1 what=$2 id=""
  for _ in $(seq 1 120); do
    id=$(xdotool search --onlyvisible --name '^Tolvanix 3\.4$' 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && [ -f "$file" ] && break
    sleep 0.5
  done
  [ -n "$id" ] || fail "$what: the main window did not appear"
  [ -f "$file" ] || fail "$what: no record file $file"
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
}

start=$(date +%s%N)
"$wine" "$setup" /S >/dev/null 2>&1
"$wineserver" -w
installed=$((($(date +%s%N) - start) / 1000000))
[ -f "$program/bin/tolvanix.exe" ] || fail "the installer put no tolvanix.exe into $program/bin"
[ -f "$program/Uninstall.exe" ] || fail "the installer wrote no uninstaller"
link=$(find "$drive" -name Tolvanix.lnk | head -n 1)
[ -n "$link" ] || fail "the installer made no Start-menu entry"
echo "package-test: installed in $installed ms: $(du -sm "$program" | cut -f1) MB in C:\\Program Files\\Tolvanix"

# Started from the Start menu, as a user starts it.
"$wine" start /unix "$link" >/dev/null 2>&1 &
expect_program "$records" "started from the Start menu"
echo "package-test: the Start-menu entry started the program; its record file is in %APPDATA%\\Tolvanix"

"$wine" "C:\\Program Files\\Tolvanix\\Uninstall.exe" /S >/dev/null 2>&1
"$wineserver" -w
# The uninstaller copies itself away and goes on from there for a moment.
for _ in $(seq 1 40); do
  [ -e "$program" ] || break
  sleep 0.5
done
[ ! -e "$program" ] || fail "the uninstaller left $program"
[ -z "$(find "$drive" -name Tolvanix.lnk)" ] || fail "the uninstaller left the Start-menu entry"
[ -f "$records" ] || fail "the uninstaller removed the user's record file"
echo "package-test: uninstalled; the user's record file stays"

mkdir "$work/portable"
(cd "$work/portable" && unzip -q "$zip")
folder=$work/portable/Tolvanix-$version
rm -f "$records"
(cd "$folder" && exec "$wine" ./tolvanix.exe >/dev/null 2>&1) &
expect_program "$folder/Datenbank_Tolvanix.csv" "the portable folder"
[ ! -f "$records" ] || fail "the portable program wrote its records into %APPDATA%"
echo "package-test: the portable folder started with the record file beside the program"
