# The catalogues of the monitor's own texts: lrelease turns each
# translations/tolvane_LANG.ts into a .qm file that the programs read
# (platform/core/translate.cpp), beside them in the build tree, under
# share/tolvane/translations when installed.
find_program(TOL_LRELEASE lrelease PATHS /usr/lib/qt6/bin NO_DEFAULT_PATH)
find_program(TOL_LRELEASE lrelease)
if(NOT TOL_LRELEASE)
  message(FATAL_ERROR "lrelease not found (qt6-l10n-tools): it builds the translations")
endif()
file(GLOB TOL_TS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/translations/tolvane_*.ts)
set(TOL_QM_FILES "")
set(TOL_QM_INSTALL_FILES "")
foreach(ts ${TOL_TS_FILES})
  get_filename_component(name ${ts} NAME_WE)
  set(qm ${CMAKE_BINARY_DIR}/translations/${name}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/translations
    COMMAND ${TOL_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts} VERBATIM)
  list(APPEND TOL_QM_FILES ${qm})
  # The pseudo-translations are for the tests: a user of that locale would
  # read marked English.
  if(NOT name MATCHES "_(en_XA|ar)$")
    list(APPEND TOL_QM_INSTALL_FILES ${qm})
  endif()
endforeach()
add_custom_target(tolvane-translations ALL DEPENDS ${TOL_QM_FILES})
add_dependencies(tolvane tolvane-translations)

# The German catalogue has no unfinished and no obsolete entry against a
# fresh extraction of the sources; the generated template texts and the
# pseudo-translations are what the generator writes.
enable_testing()
add_test(NAME translations_check
  COMMAND ${TOL_TEST_LAUNCH} python3 ${CMAKE_SOURCE_DIR}/tools/translations.py check)
set_tests_properties(translations_check PROPERTIES LABELS "install" TIMEOUT 120)
