# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers. The posix
# thread flavour is the one whose libstdc++ has std::jthread, stop_token and
# latch.
#
# The libraries built for Windows (Qt, Poppler, double-conversion) live in one
# prefix outside the tree, made by toolchain.sh beside this file. Its folder
# comes from TOLVANIX_MINGW_PREFIX (a CMake variable or the environment),
# else ~/.cache/tolvanix/mingw-6.4.2.
#
# Tests and other programs run at build time go through wine-run beside this
# file, when it is there (the copy that toolchain.sh keeps in the prefix for
# building the libraries themselves has none).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# The gcc-ar wrappers understand the objects of link-time optimisation too.
set(CMAKE_AR x86_64-w64-mingw32-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB x86_64-w64-mingw32-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT TOLVANIX_MINGW_PREFIX)
  if(DEFINED ENV{TOLVANIX_MINGW_PREFIX})
    set(TOLVANIX_MINGW_PREFIX "$ENV{TOLVANIX_MINGW_PREFIX}")
  else()
    set(TOLVANIX_MINGW_PREFIX "$ENV{HOME}/.cache/tolvanix/mingw-6.4.2")
  endif()
endif()
# try_compile projects read the toolchain file again, without the cache.
set(ENV{TOLVANIX_MINGW_PREFIX} "${TOLVANIX_MINGW_PREFIX}")

set(CMAKE_FIND_ROOT_PATH "${TOLVANIX_MINGW_PREFIX}" /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(APPEND CMAKE_PREFIX_PATH "${TOLVANIX_MINGW_PREFIX}")

# pkg-config looks only at the prefix's .pc files, with paths as they are.
set(ENV{PKG_CONFIG_LIBDIR} "${TOLVANIX_MINGW_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Qt's code generators (moc, uic, rcc) are Debian's, of the same release.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

if(NOT CMAKE_CROSSCOMPILING_EMULATOR AND EXISTS "${CMAKE_CURRENT_LIST_DIR}/wine-run")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run")
endif()
