# WpLocate: a console program of its own, built from the desktop-objects
# layer alone (no toolkit, no monitor code); from the client library it
# takes only the --help layout and the catalogue of the own texts.
add_executable(WpLocate wplocate/wplocate.cpp platform/core/wpobject.cpp)
target_link_libraries(WpLocate PRIVATE tolclient Threads::Threads)
target_compile_definitions(WpLocate PRIVATE TOL_VERSION_NUMBER="${PROJECT_VERSION}")
