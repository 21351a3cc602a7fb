# The Help page's picture (bitmap 251) is built into the monitor.
set(TOL_BMP251_PNG ${CMAKE_SOURCE_DIR}/displaymonitor/resources/bmp251_help.png)
set(TOL_BMP251_CPP ${CMAKE_BINARY_DIR}/generated/bmp251_help.cpp)
add_custom_command(OUTPUT ${TOL_BMP251_CPP}
  COMMAND ${CMAKE_COMMAND} -DIN=${TOL_BMP251_PNG} -DOUT=${TOL_BMP251_CPP} -DID=251
          -P ${CMAKE_SOURCE_DIR}/cmake/embed_bitmap.cmake
  DEPENDS ${TOL_BMP251_PNG} ${CMAKE_SOURCE_DIR}/cmake/embed_bitmap.cmake
  COMMENT "Embedding bitmap 251")
target_sources(tolmonitor PRIVATE ${TOL_BMP251_CPP})
target_include_directories(tolmonitor PRIVATE ${CMAKE_SOURCE_DIR}/platform)

# The user manual is shipped beside the programs, where the Help page's
# Open looks for it first.
configure_file(${CMAKE_SOURCE_DIR}/displaymonitor/resources/tolvane.html ${CMAKE_BINARY_DIR}/tolvane.html COPYONLY)
# The test programs find it beside themselves too, as an installed monitor does.
configure_file(${CMAKE_SOURCE_DIR}/displaymonitor/resources/tolvane.html ${CMAKE_BINARY_DIR}/tests/tolvane.html COPYONLY)
