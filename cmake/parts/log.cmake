# The Log page benchmark: prints its figures, asserts nothing.
add_executable(log_bench bench/log_bench.cpp ${CMAKE_SOURCE_DIR}/tests/support/harness.cpp
                         ${CMAKE_SOURCE_DIR}/platform/qt/pmtest.cpp
                         $<TARGET_OBJECTS:tolmonitor> $<TARGET_OBJECTS:tolplatform>)
target_include_directories(log_bench PRIVATE ${CMAKE_SOURCE_DIR}/client)
target_link_libraries(log_bench PRIVATE ${TOL_CORE_LIBS} Qt6::Test)
