# One interface target that every library, program and test links: the
# language standard, the warnings and the Qt safety defines live here only.
add_library(tolvanix_common INTERFACE)
target_compile_features(tolvanix_common INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(tolvanix_common INTERFACE
  -Wall -Wextra -Wpedantic
  -Wshadow -Wold-style-cast -Wnon-virtual-dtor -Wmissing-declarations -Woverloaded-virtual)
# Qt's headers come in as system headers, so these flags judge only our code.
if(TOLVANIX_WERROR)
  target_compile_options(tolvanix_common INTERFACE -Werror)
endif()
# The program version, from project(): the window title, the info box and the
# man pages all take it from here.
target_compile_definitions(tolvanix_common INTERFACE
  TOLVANIX_VERSION="${PROJECT_VERSION}"
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_KEYWORDS
  QT_USE_QSTRINGBUILDER
  QT_STRICT_ITERATORS)

if(TOLVANIX_SANITIZE)
  target_compile_options(tolvanix_common INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tolvanix_common INTERFACE -fsanitize=address,undefined)
endif()

if(TOLVANIX_TSAN)
  target_compile_options(tolvanix_common INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(tolvanix_common INTERFACE -fsanitize=thread)
endif()

if(TOLVANIX_FUZZ)
  target_compile_options(tolvanix_common INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(tolvanix_common INTERFACE -fsanitize=address,undefined)
endif()
