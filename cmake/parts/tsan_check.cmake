# Under the thread sanitizer: the suppressions accept the toolkit's event
# hand-over and still let a race of the program's own code fail.
if(TOL_SANITIZE STREQUAL "thread")
  add_executable(tsan_suppressions_check tests/tsan/suppressions_check.cpp)
  target_link_libraries(tsan_suppressions_check PRIVATE Qt6::Core Threads::Threads)
  set(TOL_TSAN_ENV "TSAN_OPTIONS=halt_on_error=1 suppressions=${CMAKE_SOURCE_DIR}/tools/tsan.supp")
  add_test(NAME tsan_suppressions_handover COMMAND ${TOL_TEST_LAUNCH} $<TARGET_FILE:tsan_suppressions_check>)
  set_tests_properties(tsan_suppressions_handover PROPERTIES ENVIRONMENT "${TOL_TSAN_ENV}")
  add_test(NAME tsan_suppressions_our_race COMMAND ${TOL_TEST_LAUNCH} $<TARGET_FILE:tsan_suppressions_check> ours)
  set_tests_properties(tsan_suppressions_our_race PROPERTIES ENVIRONMENT "${TOL_TSAN_ENV}"
    PASS_REGULAR_EXPRESSION "SUMMARY: ThreadSanitizer: data race [^\n]* in ReadOurs")
endif()
