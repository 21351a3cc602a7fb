# The run log's cost to the endpoint: prints its figures, asserts nothing.
add_executable(runlog_bench bench/runlog_bench.cpp ${CMAKE_SOURCE_DIR}/tests/support/harness.cpp
                            ${CMAKE_SOURCE_DIR}/platform/qt/pmtest.cpp
                            $<TARGET_OBJECTS:tolmonitor> $<TARGET_OBJECTS:tolplatform>)
target_include_directories(runlog_bench PRIVATE ${CMAKE_SOURCE_DIR}/client)
target_link_libraries(runlog_bench PRIVATE ${TOL_CORE_LIBS} Qt6::Test)
