# What `cmake --install` puts where, and the Debian package built from it
# with `cpack -G DEB`. The installed programs find their data relative to
# their own place, so that an install into a staging root (DESTDIR, or a
# package unpacked anywhere) runs as it would in its prefix.
include(GNUInstallDirs)

# ---------------------------------------------------------------- relative places
set(TOL_KIT_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/tolvane/kit)
file(RELATIVE_PATH TOL_KIT_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${TOL_KIT_INSTALL_DIR})
file(RELATIVE_PATH TOL_DOC_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DOCDIR})
configure_file(${CMAKE_SOURCE_DIR}/cmake/install/tolpaths.h.in
               ${CMAKE_BINARY_DIR}/generated/tolpaths.h @ONLY)
target_include_directories(tolplatform PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_include_directories(tolmonitor PRIVATE ${CMAKE_BINARY_DIR}/generated)

# The standalone interpreter looks for function packages in its add-on
# directory first (REGINA_ADDON_DIR overrides it), then on the library path.
find_program(TOL_REGINA_CONFIG regina-config
             PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/regina-rexx /usr/lib/regina-rexx)
set(TOL_REGINA_VERSION 3.6)
if(TOL_REGINA_CONFIG)
  execute_process(COMMAND ${TOL_REGINA_CONFIG} --version OUTPUT_VARIABLE TOL_REGINA_VERSION
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
# The interpreter's own is under the multiarch library directory, whatever
# the prefix this build was configured with.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(TOL_REXX_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(TOL_REXX_LIBDIR ${CMAKE_INSTALL_LIBDIR})
endif()
set(TOL_REXX_ADDON_DIR ${TOL_REXX_LIBDIR}/regina-rexx/${TOL_REGINA_VERSION}
    CACHE STRING "Where the REXX function package is installed (the interpreter's add-on directory)")

# The program icon (resource 1) is built into the monitor as well, for its
# window; the theme's files below are for menus and launchers.
set(TOL_ICON_CPP ${CMAKE_BINARY_DIR}/generated/icon1_tolvane.cpp)
add_custom_command(OUTPUT ${TOL_ICON_CPP}
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/packaging/icons/tolvane-64.png
          -DOUT=${TOL_ICON_CPP} -DID=1 -P ${CMAKE_SOURCE_DIR}/cmake/embed_bitmap.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/icons/tolvane-64.png ${CMAKE_SOURCE_DIR}/cmake/embed_bitmap.cmake
  COMMENT "Embedding the program icon")
target_sources(tolmonitor PRIVATE ${TOL_ICON_CPP})

# ---------------------------------------------------------------- man pages
# One mdoc source each, installed compressed as Debian wants them.
set(TOL_MAN_PAGES tolvane tolsend WpLocate)
set(TOL_MAN_OUTPUTS "")
foreach(page ${TOL_MAN_PAGES})
  set(src ${CMAKE_SOURCE_DIR}/packaging/man/${page}.1)
  set(out ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${src} > ${out}
    DEPENDS ${src} VERBATIM)
  list(APPEND TOL_MAN_OUTPUTS ${out})
endforeach()

# The package's change log, compressed the same way.
set(TOL_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${TOL_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${TOL_CHANGELOG_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(tolvane-docs ALL DEPENDS ${TOL_MAN_OUTPUTS} ${TOL_CHANGELOG_GZ})

# What running needs, and no more: tools/run.sh builds only this.
add_custom_target(tolvane-run DEPENDS tolvane tolsend WpLocate rxtolvane)

# ---------------------------------------------------------------- install rules
install(TARGETS tolvane tolsend WpLocate RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS rxtolvane LIBRARY DESTINATION ${TOL_REXX_ADDON_DIR})

install(FILES ${CMAKE_SOURCE_DIR}/displaymonitor/resources/tolvane.html
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${TOL_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(DIRECTORY ${CMAKE_SOURCE_DIR}/kit/ DESTINATION ${TOL_KIT_INSTALL_DIR}
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                              GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/tolvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/tolvane-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME tolvane.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/tolvane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

install(FILES ${TOL_MAN_OUTPUTS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/completion/tolvane
              ${CMAKE_SOURCE_DIR}/packaging/completion/tolsend
              ${CMAKE_SOURCE_DIR}/packaging/completion/WpLocate
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# ---------------------------------------------------------------- Debian package
set(CPACK_PACKAGE_NAME tolvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tolvane maintainers <maintainers@tolvane.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "display monitor of REXX installer scripts")
set(CPACK_PACKAGE_DESCRIPTION
    "The display monitor is the graphical front end of an installer whose\n\
working logic lives in REXX scripts: one window, a notebook whose pages\n\
start and watch install sequences, list and install applications, show\n\
the log and the manual, and ask the user what the scripts want to know.\n\
\n\
The package holds the monitor, the command-line client tolsend, the\n\
REXX function package for the standalone interpreter, the object path\n\
tool WpLocate and a sample installer.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tolvane.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The standalone interpreter runs the kit's scripts from a terminal;
# xdg-open shows the manual and the home page; the toolkit's Wayland plugin
# draws the window on a Wayland desktop without X.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "regina-rexx, xdg-utils, qt6-wayland")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)

# ---------------------------------------------------------------- tests
# Install, package and command-line tests. They run the built programs
# headless; the quick start needs the X display the desktop tests share.
enable_testing()
set(TOL_INSTALL_TEST_ENV
    "TOLVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR};TOLVANE_BINARY_DIR=${CMAKE_BINARY_DIR}")
foreach(name destdir package command_lines)
  add_test(NAME install_${name} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/${name}.sh)
  set_tests_properties(install_${name} PROPERTIES LABELS "install" TIMEOUT 600
    SKIP_RETURN_CODE 77 ENVIRONMENT "${TOL_INSTALL_TEST_ENV}")
endforeach()
add_test(NAME install_quickstart COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/quickstart.sh)
set_tests_properties(install_quickstart PROPERTIES LABELS "install;e2e" TIMEOUT 600
  RESOURCE_LOCK x_display ENVIRONMENT "${TOL_INSTALL_TEST_ENV}")
