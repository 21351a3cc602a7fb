# The flood benchmark: prints its figures, asserts nothing.
add_executable(flood_bench bench/flood_bench.cpp ${CMAKE_SOURCE_DIR}/tests/support/harness.cpp
                           ${CMAKE_SOURCE_DIR}/platform/qt/pmtest.cpp
                           $<TARGET_OBJECTS:tolmonitor> $<TARGET_OBJECTS:tolplatform>)
target_include_directories(flood_bench PRIVATE ${CMAKE_SOURCE_DIR}/client)
target_link_libraries(flood_bench PRIVATE ${TOL_CORE_LIBS} Qt6::Test)
