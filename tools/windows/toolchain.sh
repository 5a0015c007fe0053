#!/usr/bin/env bash
# Builds, once, what the Windows build of Tolvanix needs beyond Debian's
# MinGW-w64 compilers: Qt 6.4.2 (qtbase from Debian's source package, Qt
# Charts from the release archive in shared/windows, German qtbase messages
# from Debian's qt6-translations-l10n), Poppler with its Qt 6 wrapper, and
# double-conversion, FreeType under them. Everything goes into one prefix
# outside the tree (~/.cache/tolvanix/mingw-6.4.2); the sources and build
# folders go into a work folder beside it that is removed when all is done;
# a run that was broken off goes on from there.
#
#   tools/windows/toolchain.sh [COMPONENT...]  build what is missing (all
#                                             components, or the ones named)
#   tools/windows/toolchain.sh --prefix        print the prefix folder
#   tools/windows/toolchain.sh --check         exit 0 if every component is
#                                             built, 1 if not (no changes)
#   tools/windows/toolchain.sh --pack FILE     pack the finished prefix into
#                                             FILE (.tar.xz)
#   tools/windows/toolchain.sh --verify        build the program in check/,
#                                             which uses every part once, and
#                                             run it under Wine
#
# Components, in build order: double-conversion freetype qtbase
# qttranslations poppler qtcharts. Each one leaves a stamp in
# PREFIX/share/tolvanix-toolchain/stamps and is skipped while its stamp is
# there; the build time of each lands in times.tsv beside the stamps.
#
# A packed prefix is restored instead of built where the prefix is missing
# and the pack is there: TOLVANIX_MINGW_ARCHIVE, by default
# mingw-6.4.2.tar.xz in shared/windows beside the checkout. Qt's and
# Poppler's files hold the prefix's absolute path: unpack it where it was
# packed (the same user's ~/.cache).
#
# Environment: TOLVANIX_MINGW_PREFIX (the prefix), TOLVANIX_QTCHARTS_ARCHIVE
# (qtcharts-everywhere-src-6.4.2.tar.xz; by default in shared/windows beside
# the checkout), TOLVANIX_MINGW_ARCHIVE, TOLVANIX_JOBS (parallel compile
# jobs, 2).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

PREFIX=${TOLVANIX_MINGW_PREFIX:-$HOME/.cache/tolvanix/mingw-6.4.2}
WORK=$PREFIX-work
QTCHARTS_ARCHIVE=${TOLVANIX_QTCHARTS_ARCHIVE:-$repo/../shared/windows/qtcharts-everywhere-src-6.4.2.tar.xz}
MINGW_ARCHIVE=${TOLVANIX_MINGW_ARCHIVE:-$repo/../shared/windows/mingw-6.4.2.tar.xz}
JOBS=${TOLVANIX_JOBS:-2}
# Other builds share the machine: the long compiles step aside for them.
NICE=(nice -n 10)

COMPONENTS=(double-conversion freetype qtbase qttranslations poppler qtcharts)

# Debian 12's source packages, at the versions the toolchain was made with.
QTBASE_SOURCE=qt6-base=6.4.2+dfsg-10
POPPLER_SOURCE=poppler=22.12.0-2+deb12u3
FREETYPE_SOURCE=freetype=2.12.1+dfsg-5+deb12u4
DOUBLE_CONVERSION_SOURCE=double-conversion=3.2.1-1

HOST_PACKAGES=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools wine64
  cmake ninja-build pkg-config dpkg-dev xz-utils perl python3
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  # Not for the toolchain itself: the installer, the portable archive, and
  # the tests of the program's windows under Wine on a virtual display.
  nsis zip xvfb fonts-liberation2 openbox xdotool x11-utils
)

state=$PREFIX/share/tolvanix-toolchain
stamps=$state/stamps
# The Qt build records the toolchain file's path: the prefix keeps its own
# copy so that it does not depend on where the checkout is.
toolchain_file=$state/mingw-w64-x86_64.cmake

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_host_packages() {
  local missing=()
  for p in "${HOST_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# apt-get source needs deb-src entries: a copy of the binary entries of the
# machine's Debian sources, with the type changed.
enable_source_packages() {
  if grep -Eqs '^Types:.*deb-src|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources; then
    return
  fi
  local list=/etc/apt/sources.list.d/tolvanix-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | as_root tee "$list" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    list=/etc/apt/sources.list.d/tolvanix-deb-src.list
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | as_root tee "$list" >/dev/null
  else
    echo "No Debian package sources found to copy as deb-src." >&2
    return 1
  fi
  as_root apt-get update -qq
}

# fetch_source NAME=VERSION DIR: unpacks the source package (Debian's patches
# applied) into DIR, unless an earlier, broken-off run did, and prints the
# folder of the unpacked tree.
fetch_source() {
  local package=$1 dir=$2
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    if ! (cd "$dir" && apt-get source -qq "$package" >&2); then
      echo "$package is not to be had; taking the source version the package lists offer." >&2
      rm -rf "$dir" && mkdir -p "$dir"
      (cd "$dir" && apt-get source -qq "${package%%=*}" >&2)
    fi
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d ! -name build
}

# cmake_build SOURCE BUILD [cmake options]: configure, build and install a
# CMake project into the prefix.
cmake_build() {
  local src=$1 build=$2
  shift 2
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@"
  "${NICE[@]}" cmake --build "$build" --parallel "$JOBS"
  cmake --install "$build"
}

build_double_conversion() {
  local src
  src=$(fetch_source "$DOUBLE_CONVERSION_SOURCE" "$WORK/double-conversion")
  cmake_build "$src" "$WORK/double-conversion/build" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF
}

# Poppler's glyphs; Qt carries its own copy inside Qt6Gui.dll.
build_freetype() {
  local src
  src=$(fetch_source "$FREETYPE_SOURCE" "$WORK/freetype")
  cmake_build "$src" "$WORK/freetype/build" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
    -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
}

# The modules the program uses (Core, Gui, Widgets, PrintSupport, Concurrent,
# Test) with the windows and offscreen platforms and the Vista style. The
# third-party libraries are Qt's bundled copies, so nothing else has to be
# built for Windows. Debian's source lacks the Wintab sources, hence no
# tablet events; Direct2D stays on because Qt 6.4's DirectWrite font engine
# (used by PrintSupport and the windows platform) needs it to link.
build_qtbase() {
  local src build=$WORK/qtbase/build
  src=$(fetch_source "$QTBASE_SOURCE" "$WORK/qtbase")
  mkdir -p "$build"
  # A build broken off goes on where it stopped.
  [ -f "$build/build.ninja" ] || (
    cd "$build"
    "$src/configure" -prefix "$PREFIX" -release -shared -qt-host-path /usr \
      -nomake examples -nomake tests \
      -no-opengl -no-dbus -no-icu -no-zstd -no-openssl \
      -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion \
      -no-feature-sql -no-feature-network -no-feature-tabletevent -no-feature-vulkan \
      -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  )
  "${NICE[@]}" cmake --build "$build" --parallel "$JOBS"
  cmake --install "$build"
}

# Qt's German messages (buttons of standard dialogs and the like) are plain
# data: Debian's build of the same release serves on Windows as well.
build_qttranslations() {
  mkdir -p "$PREFIX/translations"
  cp /usr/share/qt6/translations/qtbase_de.qm "$PREFIX/translations/"
}

build_qtcharts() {
  local build=$WORK/qtcharts/build
  if [ ! -f "$QTCHARTS_ARCHIVE" ]; then
    echo "The Qt Charts source archive is missing: $QTCHARTS_ARCHIVE" >&2
    echo "(set TOLVANIX_QTCHARTS_ARCHIVE to its place)" >&2
    return 1
  fi
  # The archive's top folder is named differently from Qt's own archives: it
  # goes into a folder of a fixed name.
  local src=$WORK/qtcharts/source
  mkdir -p "$build"
  if [ ! -f "$src/CMakeLists.txt" ]; then
    mkdir -p "$src"
    tar -xf "$QTCHARTS_ARCHIVE" -C "$src" --strip-components=1
  fi
  [ -f "$build/build.ninja" ] || (cd "$build" && "$PREFIX/bin/qt-configure-module" "$src")
  "${NICE[@]}" cmake --build "$build" --parallel "$JOBS"
  cmake --install "$build"
}

# Renders the manual's pages (Qt PDF does not build with MinGW). Static, with
# only what needs nothing beyond FreeType: the built-in JPEG and JPEG 2000
# decoders, no colour management, no network, Windows' font folder. The
# export macros of both libraries are kept empty: nothing is imported from a
# DLL.
build_poppler() {
  local src
  src=$(fetch_source "$POPPLER_SOURCE" "$WORK/poppler")
  cmake_build "$src" "$WORK/poppler/build" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$PREFIX/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_CXX_FLAGS="-DPOPPLER_PRIVATE_STATIC_DEFINE -DPOPPLER_QT6_STATIC_DEFINE" \
    -DENABLE_QT6=ON -DENABLE_QT5=OFF -DENABLE_GLIB=OFF -DENABLE_GOBJECT_INTROSPECTION=OFF \
    -DENABLE_CPP=OFF -DENABLE_UTILS=OFF -DENABLE_BOOST=OFF -DENABLE_LIBCURL=OFF \
    -DENABLE_ZLIB=OFF -DENABLE_CMS=none -DENABLE_DCTDECODER=unmaintained \
    -DENABLE_LIBOPENJPEG=unmaintained -DENABLE_RELOCATABLE=OFF -DFONT_CONFIGURATION=win32 \
    -DWITH_NSS3=OFF -DWITH_Cairo=OFF -DWITH_JPEG=OFF -DWITH_PNG=OFF -DWITH_TIFF=OFF \
    -DBUILD_GTK_TESTS=OFF -DBUILD_QT5_TESTS=OFF -DBUILD_QT6_TESTS=OFF -DBUILD_CPP_TESTS=OFF \
    -DBUILD_MANUAL_TESTS=OFF -DRUN_GPERF_IF_PRESENT=OFF
  # Poppler's files describe a shared library. For the static one a user
  # must not import the symbols, and must link Poppler and FreeType too.
  local header=$PREFIX/include/poppler/qt6/poppler-export.h
  if ! grep -q 'static build' "$header"; then
    sed -i '0,/^#ifndef POPPLER_QT6_EXPORT_H/s//\/\/ static build: nothing to import\n#ifndef POPPLER_QT6_STATIC_DEFINE\n#define POPPLER_QT6_STATIC_DEFINE\n#endif\n\n&/' "$header"
  fi
  sed -i 's/^Libs: .*/Libs: -L${libdir} -lpoppler-qt6 -lpoppler -lfreetype/' \
    "$PREFIX/lib/pkgconfig/poppler-qt6.pc"
}

verify() {
  local build=$WORK/check status=0
  rm -rf "$build"
  cmake -S "$here/check" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake"
  "${NICE[@]}" cmake --build "$build" --parallel "$JOBS"
  ctest --test-dir "$build" --verbose --timeout 300 || status=$?
  rm -rf "$build"
  rmdir "$WORK" 2>/dev/null || true
  return $status
}

# component NAME: builds NAME unless its stamp says it is done.
component() {
  local name=$1 stamp=$stamps/$1
  if [ -f "$stamp" ]; then
    echo "== $name: built $(cat "$stamp")"
    return
  fi
  echo "== $name: building"
  local start=$SECONDS
  "build_${name//-/_}"
  local took=$((SECONDS - start))
  printf '%s\t%d\n' "$name" "$took" >>"$state/times.tsv"
  echo "$(date -u +%Y-%m-%dT%H:%M:%SZ) in ${took} s" >"$stamp"
  rm -rf "${WORK:?}/$name"
  echo "== $name: built in $((took / 60)) min $((took % 60)) s"
}

complete() {
  local c
  for c in "${COMPONENTS[@]}"; do [ -f "$stamps/$c" ] || return 1; done
}

# All of it in one function, read whole before it runs: the script may be
# edited while a long build runs.
main() {
  case "${1:-}" in
    --prefix)
      echo "$PREFIX"
      exit 0
      ;;
    --check)
      complete
      exit
      ;;
    --pack)
      [ -n "${2:-}" ] || { echo "usage: $0 --pack FILE.tar.xz" >&2; exit 2; }
      complete || { echo "The toolchain in $PREFIX is not complete." >&2; exit 1; }
      tar -C "$(dirname "$PREFIX")" -cf - "$(basename "$PREFIX")" | xz -T2 -6 >"$2"
      ls -l "$2"
      exit 0
      ;;
    --verify)
      export TOLVANIX_MINGW_PREFIX=$PREFIX
      verify
      exit
      ;;
    -*)
      sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
      exit 2
      ;;
  esac

  wanted=("$@")
  [ ${#wanted[@]} -gt 0 ] || wanted=("${COMPONENTS[@]}")
  for c in "${wanted[@]}"; do
    [[ " ${COMPONENTS[*]} " == *" $c "* ]] || { echo "Unknown component: $c" >&2; exit 2; }
  done

  # One build at a time: a second call waits for the first and then finds
  # its work done.
  mkdir -p "$(dirname "$PREFIX")"
  exec 8>"$PREFIX.lock"
  if ! flock -n 8; then
    echo "== another run builds the toolchain; waiting for it"
    flock 8
  fi
  install_host_packages
  if [ ! -d "$stamps" ] && [ -f "$MINGW_ARCHIVE" ]; then
    echo "== restoring the toolchain from $MINGW_ARCHIVE"
    mkdir -p "$(dirname "$PREFIX")"
    tar -C "$(dirname "$PREFIX")" -xJf "$MINGW_ARCHIVE"
  fi
  if complete; then
    echo "Toolchain complete in $PREFIX"
    exit 0
  fi
  enable_source_packages
  mkdir -p "$stamps" "$WORK"
  cp "$here/mingw-w64-x86_64.cmake" "$toolchain_file"
  export TOLVANIX_MINGW_PREFIX=$PREFIX

  for c in "${COMPONENTS[@]}"; do
    if [[ " ${wanted[*]} " == *" $c "* ]]; then component "$c"; fi
  done
  if complete; then
    rm -rf "$WORK"
    echo "Toolchain complete in $PREFIX ($(du -sh "$PREFIX" | cut -f1))"
  fi
}

main "$@"
