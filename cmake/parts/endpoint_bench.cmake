# The endpoint's stress, answer and start-up benchmark: prints its figures,
# asserts nothing.
add_executable(endpoint_bench bench/endpoint_bench.cpp ${CMAKE_SOURCE_DIR}/tests/support/harness.cpp
                              ${CMAKE_SOURCE_DIR}/platform/qt/pmtest.cpp
                              $<TARGET_OBJECTS:tolmonitor> $<TARGET_OBJECTS:tolplatform>)
target_include_directories(endpoint_bench PRIVATE ${CMAKE_SOURCE_DIR}/client)
target_link_libraries(endpoint_bench PRIVATE ${TOL_CORE_LIBS} Qt6::Test)
# tolsend as it was linked before, for the start-up figure beside it.
add_executable(tolsend_shared client/tolsend.cpp)
target_link_libraries(tolsend_shared PRIVATE tolclient)
