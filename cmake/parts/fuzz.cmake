# libFuzzer targets for the code that takes outside input. Only with clang,
# and only when asked for: tools/fuzz.sh configures a build of its own.
option(TOL_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
set(TOL_FUZZ_SECONDS 10 CACHE STRING "How long each fuzzer runs as a test")

if(TOL_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Coverage feedback from the monitor's own code; the toolkit stays plain.
  foreach(lib tolclient tolplatform tolplatformqt tolplatformterm tolmonitor)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()

  file(GLOB TOL_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  set(TOL_FUZZ_TARGETS "")
  foreach(src ${TOL_FUZZ_SOURCES})
    get_filename_component(stem ${src} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name ${stem})
    set(target fuzz_${name})
    add_executable(${target} ${src} ${CMAKE_SOURCE_DIR}/fuzz/support.cpp
                   ${CMAKE_SOURCE_DIR}/platform/qt/pmtest.cpp
                   ${TOL_INPROCESS_OBJECTS})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/client ${REGINA_INCLUDE_DIR})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target} PRIVATE ${TOL_CORE_LIBS} Qt6::Test)
    list(APPEND TOL_FUZZ_TARGETS ${target})

    # A bounded run as a test: the committed seeds plus what this build
    # found before, written to a corpus of its own.
    set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
    file(MAKE_DIRECTORY ${corpus})
    add_test(NAME ${target}
             COMMAND ${TOL_TEST_LAUNCH} $<TARGET_FILE:${target}> -max_total_time=${TOL_FUZZ_SECONDS} -timeout=10
                     -rss_limit_mb=4096 -print_final_stats=1
                     -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-artifacts/${name}-
                     ${corpus} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
    set_tests_properties(${target} PROPERTIES LABELS "fuzz"
      TIMEOUT 600 ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:leak_check_at_exit=0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp")
  endforeach()
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-artifacts)
  add_custom_target(fuzz-all DEPENDS ${TOL_FUZZ_TARGETS})
elseif(TOL_FUZZ)
  message(WARNING "TOL_FUZZ needs clang (CC=clang CXX=clang++); no fuzz targets")
endif()
