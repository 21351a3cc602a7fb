# The user manual is shipped beside the programs, where the Help page's
# Open looks for it first.
configure_file(${CMAKE_SOURCE_DIR}/displaymonitor/resources/tolvane.html ${CMAKE_BINARY_DIR}/tolvane.html COPYONLY)
# Run from the build tree, the tests' programs find the manual in the sources.
set_source_files_properties(${CMAKE_SOURCE_DIR}/displaymonitor/toldlg/help.cpp
  TARGET_DIRECTORY tolmonitor PROPERTIES COMPILE_DEFINITIONS "TOL_SOURCE_ROOT=\"${CMAKE_SOURCE_DIR}\"")
