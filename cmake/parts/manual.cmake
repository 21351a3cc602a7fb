# The user manual is shipped beside the programs, where the Help page's
# Open looks for it first.
configure_file(${CMAKE_SOURCE_DIR}/displaymonitor/resources/tolvane.html ${CMAKE_BINARY_DIR}/tolvane.html COPYONLY)
# The test programs find it beside themselves too, as an installed monitor does.
configure_file(${CMAKE_SOURCE_DIR}/displaymonitor/resources/tolvane.html ${CMAKE_BINARY_DIR}/tests/tolvane.html COPYONLY)
