# tolsend as it would be linked against the shared C++ runtime, for the
# endpoint benchmark's start-up figure beside the real one.
add_executable(tolsend_shared client/tolsend.cpp)
target_link_libraries(tolsend_shared PRIVATE tolclient)
