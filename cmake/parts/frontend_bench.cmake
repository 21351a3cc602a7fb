# The two front ends side by side: prints its figures, asserts nothing.
add_executable(frontend_bench bench/frontend_bench.cpp)
target_link_libraries(frontend_bench PRIVATE tolclient util Threads::Threads)
