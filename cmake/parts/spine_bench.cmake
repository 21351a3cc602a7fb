# The endpoint and page benchmark: prints its figures, asserts nothing.
add_executable(spine_bench bench/spine_bench.cpp ${CMAKE_SOURCE_DIR}/tests/support/harness.cpp
                           ${CMAKE_SOURCE_DIR}/platform/qt/pmtest.cpp
                           $<TARGET_OBJECTS:tolmonitor> $<TARGET_OBJECTS:tolplatform>)
target_include_directories(spine_bench PRIVATE ${CMAKE_SOURCE_DIR}/client)
target_link_libraries(spine_bench PRIVATE ${TOL_CORE_LIBS} Qt6::Test)
