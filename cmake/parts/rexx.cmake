# The function package rxtolvane for the standalone interpreter.

# Loaded by the standalone interpreter with
#   call RxFuncAdd 'TolLoadFuncs', 'rxtolvane', 'TolLoadFuncs'
# It lands in the build directory's root, so that tests and users can point
# LD_LIBRARY_PATH at it.
# It is built plain in every build: the standalone interpreter that loads
# it carries no sanitizer runtime.
add_library(rxtolvane SHARED ${CMAKE_SOURCE_DIR}/client/rxtolvane.cpp
                             ${CMAKE_SOURCE_DIR}/client/tolclient.cpp
                             ${CMAKE_SOURCE_DIR}/platform/core/runtimedir.cpp
                             ${CMAKE_SOURCE_DIR}/platform/core/translate.cpp)
# The client's messages in the user's language: the catalogue is looked for
# from the interpreter's program (/usr/bin/regina), so it is found when the
# monitor is installed into /usr, as its package is; otherwise English.
target_include_directories(rxtolvane PRIVATE ${REGINA_INCLUDE_DIR} ${CMAKE_SOURCE_DIR}/client
                                             ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(rxtolvane PRIVATE ${REGINA_LIBRARY})
target_compile_options(rxtolvane PRIVATE -fno-sanitize=all)
target_link_options(rxtolvane PRIVATE -fno-sanitize=all)
set_target_properties(rxtolvane PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
