# tolvanix_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [ARGS <arguments...>])
# One Qt Test executable registered with CTest, run with ARGS. Every test
# runs on Qt's offscreen platform, so no display is needed (under Wine, which
# passes no QT_ variable on, a windows test says so in ARGS:
# -platform offscreen).
function(tolvanix_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;ARGS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  target_link_libraries(${name} PRIVATE tolvanix_common Qt6::Test ${ARG_LIBS})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
  # A Windows build tested under Wine sees this machine's / as drive Z:.
  set(drive "")
  if(WIN32 AND CMAKE_CROSSCOMPILING)
    set(drive "Z:")
  endif()
  target_compile_definitions(${name} PRIVATE
    TOLVANIX_FIXTURES_DIR="${drive}${PROJECT_SOURCE_DIR}/tests/fixtures"
    TOLVANIX_BIN_DIR="${drive}${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
    TOLVANIX_EXE_SUFFIX="${CMAKE_EXECUTABLE_SUFFIX}")
  add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS})
  set(environment "QT_QPA_PLATFORM=offscreen")
  if(TOLVANIX_SANITIZE)
    list(APPEND environment "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp"
                            "UBSAN_OPTIONS=print_stacktrace=1")
  endif()
  if(TOLVANIX_TSAN)
    # A race fails the test (and a tolvanix-cli it runs, with exit status 66).
    # A test that forks to start tolvanix-cli after its own threads ran may go on.
    list(APPEND environment
         "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1 die_after_fork=0 suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan.supp")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" LABELS "${ARG_LABELS}")
  # cups-pdf writes every job of the "PDF" queue into one folder, and the
  # tests find their job there as the new file: one printing test at a time.
  if("print" IN_LIST ARG_LABELS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK cups_pdf_queue)
  endif()
endfunction()
