# The list pages' benchmark: prints its figures, asserts nothing.
add_executable(listpages_bench bench/listpages_bench.cpp
                               ${CMAKE_SOURCE_DIR}/tests/support/harness.cpp
                               ${CMAKE_SOURCE_DIR}/platform/qt/pmtest.cpp
                               $<TARGET_OBJECTS:tolmonitor> $<TARGET_OBJECTS:tolplatform>)
target_include_directories(listpages_bench PRIVATE ${CMAKE_SOURCE_DIR}/client)
target_link_libraries(listpages_bench PRIVATE ${TOL_CORE_LIBS} Qt6::Test)
