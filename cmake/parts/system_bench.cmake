# The whole system's benchmark: prints its figures side by side, asserts
# nothing. Run under an X server: xvfb-run -a build/system_bench
add_executable(system_bench bench/system_bench.cpp ${CMAKE_SOURCE_DIR}/tests/support/harness.cpp
                            ${CMAKE_SOURCE_DIR}/platform/qt/pmtest.cpp
                            $<TARGET_OBJECTS:tolmonitor> $<TARGET_OBJECTS:tolplatform>)
target_include_directories(system_bench PRIVATE ${CMAKE_SOURCE_DIR}/client)
target_link_libraries(system_bench PRIVATE ${TOL_CORE_LIBS} Qt6::Test)
add_dependencies(system_bench tolvane)
# Its floor for start-up: a bare toolkit window.
add_executable(bare_window bench/bare_window.cpp)
target_link_libraries(bare_window PRIVATE Qt6::Widgets)
add_dependencies(system_bench bare_window)
