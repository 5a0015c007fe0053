#!/usr/bin/env bash
# What `./dev windows-package` runs after the Windows build: lays out the
# programs with the DLLs and plugins they load, the manual, the sample file
# and the organisation settings, strips them, and makes
#   build-windows/Tolvanix-<version>-Setup.exe   (NSIS, tolvanix.nsi)
#   build-windows/Tolvanix-<version>-portable.zip
#
# The installer keeps the Linux layout (bin/ and share/tolvanix/), so that the
# program knows it is installed and keeps its record file in %APPDATA%. The
# portable folder holds everything beside the program, the record file too.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=$repo/build-windows
prefix=$("$here/toolchain.sh" --prefix)
version=$(sed -n 's/^project(Tolvanix VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
stage=$build/package
strip=x86_64-w64-mingw32-strip
objdump=x86_64-w64-mingw32-objdump

for file in tolvanix.exe tolvanix-cli.exe Manual_Wachstumsprognose.pdf Beispiel_Import.csv; do
  [ -f "$build/bin/$file" ] || { echo "$build/bin/$file is missing: run ./dev windows first." >&2; exit 1; }
done

# Where the DLLs come from: Qt's, then the MinGW runtime's.
dll_folders=(
  "$prefix/bin"
  "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
  /usr/x86_64-w64-mingw32/lib
)
find_dll() {
  local d
  for d in "${dll_folders[@]}"; do
    [ -f "$d/$1" ] && { echo "$d/$1"; return 0; }
  done
  return 1 # one of Windows' own
}

# copy_with_dlls FILE DLL_FOLDER: the file and, once each, every DLL it needs
# that Windows does not bring.
copy_with_dlls() {
  local file=$1 into=$2 name dll
  for name in $("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    [ -f "$into/$name" ] && continue
    dll=$(find_dll "$name") || continue
    install -m 644 "$dll" "$into/$name"
    copy_with_dlls "$dll" "$into"
  done
}

# lay_out FOLDER BIN SHARE: the programs in BIN with Qt beside them (qt.conf
# names the prefix), the files in SHARE.
lay_out() {
  local folder=$1 bin=$2 share=$3 qtprefix=$4
  rm -rf "$folder"
  mkdir -p "$bin" "$share" "$folder/translations"
  install -m 755 "$build/bin/tolvanix.exe" "$build/bin/tolvanix-cli.exe" "$bin/"
  for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qjpeg.dll; do
    mkdir -p "$folder/plugins/$(dirname "$plugin")"
    install -m 644 "$prefix/plugins/$plugin" "$folder/plugins/$plugin"
    copy_with_dlls "$folder/plugins/$plugin" "$bin"
  done
  copy_with_dlls "$bin/tolvanix.exe" "$bin"
  copy_with_dlls "$bin/tolvanix-cli.exe" "$bin"
  printf '[Paths]\r\nPrefix=%s\r\n' "$qtprefix" >"$bin/qt.conf"
  install -m 644 "$prefix/translations/qtbase_de.qm" "$folder/translations/"
  install -m 644 "$build/bin/Manual_Wachstumsprognose.pdf" "$build/bin/Beispiel_Import.csv" \
    "$repo/resources/organisation/organisation.ini" "$repo/resources/organisation/logo.png" "$share/"
  install -m 644 "$repo/LICENSE" "$folder/LICENSE.txt"
  find "$folder" -name '*.exe' -o -name '*.dll' | xargs "$strip" --strip-unneeded
}

installed=$stage/installed
portable=$stage/Tolvanix-$version
lay_out "$installed" "$installed/bin" "$installed/share/tolvanix" ..
lay_out "$portable" "$portable" "$portable" .
install -m 644 "$repo/resources/Datenbank_Tolvanix.csv" "$portable/"

makensis -V2 -DVERSION="$version" -DSOURCE="$installed" -DICON="$build/src/app/tolvanix.ico" \
  -DOUTFILE="$build/Tolvanix-$version-Setup.exe" "$here/tolvanix.nsi"
rm -f "$build/Tolvanix-$version-portable.zip"
(cd "$stage" && zip -qr9 "$build/Tolvanix-$version-portable.zip" "Tolvanix-$version")
ls -l "$build/Tolvanix-$version-Setup.exe" "$build/Tolvanix-$version-portable.zip"
