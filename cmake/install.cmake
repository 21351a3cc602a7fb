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
# The window-system modules are the program's own, in a private directory
# under the multiarch library directory, whatever the prefix.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(TOL_MODULES_INSTALL_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/tolvane)
else()
  set(TOL_MODULES_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/tolvane)
endif()
file(RELATIVE_PATH TOL_MODULES_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${TOL_MODULES_INSTALL_DIR})
set(TOL_TRANSLATIONS_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/tolvane/translations)
file(RELATIVE_PATH TOL_TRANSLATIONS_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${TOL_TRANSLATIONS_INSTALL_DIR})
configure_file(${CMAKE_SOURCE_DIR}/cmake/install/tolpaths.h.in
               ${CMAKE_BINARY_DIR}/generated/tolpaths.h @ONLY)
target_include_directories(tolplatform PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_include_directories(tolmonitor PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_include_directories(tolclient PRIVATE ${CMAKE_BINARY_DIR}/generated)

# The standalone interpreter looks for function packages in its add-on
# directory first (REGINA_ADDON_DIR overrides it), then on the library path.
# The directory carries the interpreter's version, asked of its own
# regina-config at every configure: Debian's /usr/bin/regina-config is a
# wrapper that needs dpkg-architecture (dpkg-dev) and says nothing without
# it, and a version cached empty would put the package one folder too high.
set(TOL_REXX_ADDON_DIR "" CACHE STRING
    "Where the REXX function package is installed (empty: the interpreter's add-on directory)")
# The interpreter's own is under the multiarch library directory, whatever
# the prefix this build was configured with.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(TOL_REXX_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(TOL_REXX_LIBDIR ${CMAKE_INSTALL_LIBDIR})
endif()
if(TOL_REXX_ADDON_DIR)
  set(tol_rexx_addon_dir ${TOL_REXX_ADDON_DIR})
else()
  unset(TOL_REGINA_CONFIG CACHE)
  find_program(TOL_REGINA_CONFIG regina-config NO_CACHE NO_DEFAULT_PATH
               PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/regina-rexx /usr/lib/regina-rexx)
  if(NOT TOL_REGINA_CONFIG)
    find_program(TOL_REGINA_CONFIG regina-config NO_CACHE)
  endif()
  if(NOT TOL_REGINA_CONFIG)
    message(FATAL_ERROR "regina-config not found (libregina3-dev): it tells the REXX "
                        "interpreter's add-on directory; install it or set TOL_REXX_ADDON_DIR")
  endif()
  execute_process(COMMAND ${TOL_REGINA_CONFIG} --version OUTPUT_VARIABLE tol_regina_version
                  ERROR_VARIABLE tol_regina_error OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_STRIP_TRAILING_WHITESPACE)
  if(NOT tol_regina_version MATCHES "^[0-9][0-9.]*$")
    message(FATAL_ERROR "${TOL_REGINA_CONFIG} --version gave \"${tol_regina_version}\" "
                        "(${tol_regina_error}): the REXX interpreter's add-on directory is not "
                        "known; set TOL_REXX_ADDON_DIR")
  endif()
  set(tol_rexx_addon_dir ${TOL_REXX_LIBDIR}/regina-rexx/${tol_regina_version})
endif()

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

# What running needs, and no more: tools/run.sh builds only this (the
# catalogues too: its tour plays a pass under the pseudo-locale).
add_custom_target(tolvane-run DEPENDS tolvane tolvane-qt tolvane-term tolsend WpLocate rxtolvane
  tolvane-translations)

# ---------------------------------------------------------------- install rules
# Two packages: tolvane (the programs, the terminal and headless front ends,
# the kit, the manuals), which needs neither Qt nor X, and tolvane-qt (the
# desktop front end with its menu entry and icons). A rule that names no
# component is tolvane's.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME main)
install(TARGETS tolvane tolsend WpLocate RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS rxtolvane LIBRARY DESTINATION ${tol_rexx_addon_dir})
install(TARGETS tolvane-term LIBRARY DESTINATION ${TOL_MODULES_INSTALL_DIR})
install(TARGETS tolvane-qt LIBRARY DESTINATION ${TOL_MODULES_INSTALL_DIR} COMPONENT qt)

install(FILES ${CMAKE_SOURCE_DIR}/displaymonitor/resources/tolvane.html
              ${CMAKE_SOURCE_DIR}/docs/kits.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${TOL_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(DIRECTORY ${CMAKE_SOURCE_DIR}/kit/ DESTINATION ${TOL_KIT_INSTALL_DIR}
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                              GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/tolvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT qt)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/tolvane-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME tolvane.png COMPONENT qt)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/tolvane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT qt)
# Every Debian package carries its own copyright and change log.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${TOL_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tolvane-qt COMPONENT qt)
# The menu entry starts the program of the package tolvane-qt depends on.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian/tolvane-qt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT qt)

install(FILES ${TOL_QM_INSTALL_FILES} DESTINATION ${TOL_TRANSLATIONS_INSTALL_DIR})

install(FILES ${TOL_MAN_OUTPUTS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/completion/tolvane
              ${CMAKE_SOURCE_DIR}/packaging/completion/tolsend
              ${CMAKE_SOURCE_DIR}/packaging/completion/WpLocate
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# ---------------------------------------------------------------- Debian packages
set(CPACK_PACKAGE_NAME tolvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tolvane maintainers <maintainers@tolvane.example.org>")
# Each package's description begins with its own synopsis; a summary for
# all would be put in front of both.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL main qt)
set(CPACK_DEBIAN_MAIN_PACKAGE_NAME tolvane)
set(CPACK_DEBIAN_MAIN_DESCRIPTION
    "display monitor of REXX installer scripts\n\
The display monitor is the front end of an installer whose working logic\n\
lives in REXX scripts: a notebook whose pages start and watch install\n\
sequences, list and install applications, show the log and the manual,\n\
and ask the user what the scripts want to know.\n\
\n\
The package holds the monitor with its terminal front end and its\n\
headless mode for unattended runs, the command-line client tolsend, the\n\
REXX function package for the standalone interpreter, the object path\n\
tool WpLocate and a sample installer. The desktop window is in\n\
tolvane-qt.")
set(CPACK_DEBIAN_QT_PACKAGE_NAME tolvane-qt)
set(CPACK_DEBIAN_QT_DESCRIPTION
    "display monitor of REXX installer scripts - desktop window\n\
The display monitor is the front end of an installer whose working logic\n\
lives in REXX scripts. This package adds its desktop front end, a window\n\
built with Qt, with a menu entry and the program icon.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_QT_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tolvane.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The standalone interpreter runs the kit's scripts from a terminal;
# xdg-open shows the manual and the home page; the desktop window is what
# most users want where there is a desktop.
set(CPACK_DEBIAN_MAIN_PACKAGE_RECOMMENDS "regina-rexx, xdg-utils, tolvane-qt")
# The desktop module is opened by the program of its own version only.
set(CPACK_DEBIAN_QT_PACKAGE_DEPENDS "tolvane (= ${PROJECT_VERSION})")
# The toolkit's Wayland plugin draws the window on a Wayland desktop without X.
set(CPACK_DEBIAN_QT_PACKAGE_RECOMMENDS "qt6-wayland")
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
foreach(name destdir package command_lines options_agree)
  add_test(NAME install_${name} COMMAND ${TOL_TEST_LAUNCH} bash ${CMAKE_SOURCE_DIR}/tests/install/${name}.sh)
  set_tests_properties(install_${name} PROPERTIES LABELS "install" TIMEOUT 600
    SKIP_RETURN_CODE 77 ENVIRONMENT "${TOL_INSTALL_TEST_ENV}")
endforeach()
add_test(NAME install_quickstart COMMAND ${TOL_TEST_LAUNCH} bash ${CMAKE_SOURCE_DIR}/tests/install/quickstart.sh)
set_tests_properties(install_quickstart PROPERTIES LABELS "install;e2e" TIMEOUT 600
  RESOURCE_LOCK x_display ENVIRONMENT "${TOL_INSTALL_TEST_ENV}")
