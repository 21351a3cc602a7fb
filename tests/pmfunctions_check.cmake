# The check that the platform headers, the table of window-system functions
# and qtnames.h agree (cmake/check_pmfunctions.cmake): it passes on the
# tree's own files, and each fault below, made in a copy of them, fails it
# with a message that names the function.
#
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P pmfunctions_check.cmake

set(kChecker ${SOURCE_DIR}/cmake/check_pmfunctions.cmake)
set(kPm ${SOURCE_DIR}/platform/pm.h)
set(kGpi ${SOURCE_DIR}/platform/pmgpi.h)
set(kTable ${SOURCE_DIR}/platform/core/pmfunctions.h)
set(kQt ${SOURCE_DIR}/platform/qt/qtnames.h)
set(cFailures 0)

# Runs the checker on the given files; fExpectPass, or else the regular
# expression its message must match.
function(run_check strCase pm gpi table qt fExpectPass strExpected)
  execute_process(
    COMMAND ${CMAKE_COMMAND} "-DHEADERS=${pm}|${gpi}" -DTABLE=${table} -DQTNAMES=${qt}
            -P ${kChecker}
    RESULT_VARIABLE rc ERROR_VARIABLE strErr OUTPUT_VARIABLE strOut)
  string(REGEX REPLACE "[ \n]+" " " strFlat "${strErr}")
  if(fExpectPass AND NOT rc EQUAL 0)
    message(SEND_ERROR "${strCase}: the check failed on files that agree:\n${strErr}")
  elseif(NOT fExpectPass AND rc EQUAL 0)
    message(SEND_ERROR "${strCase}: the check passed")
  elseif(NOT fExpectPass AND NOT strFlat MATCHES "${strExpected}")
    message(SEND_ERROR "${strCase}: the check failed without saying \"${strExpected}\":\n${strErr}")
  else()
    message(STATUS "${strCase}: as expected")
  endif()
endfunction()

# A copy of file with the lines matching strDrop left out and strAdd appended.
function(make_copy file strName strDrop strAdd out)
  file(READ ${file} content)
  if(strDrop)
    string(REGEX REPLACE "${strDrop}" "" content "${content}")
  endif()
  file(WRITE ${WORK_DIR}/${strName} "${content}${strAdd}")
  set(${out} ${WORK_DIR}/${strName} PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${WORK_DIR})

run_check("the tree as it is" ${kPm} ${kGpi} ${kTable} ${kQt} TRUE "")

make_copy(${kPm} new_pm.h "" "BOOL WinFrobWindow(HWND hwnd)\;\n" pmNew)
run_check("a declared function that is no row" ${pmNew} ${kGpi} ${kTable} ${kQt} FALSE
          "WinFrobWindow is declared but is no row")

make_copy(${kTable} norow.h "\n  X\\(BOOL, WinFlashWindow, [^\n]*" "" tableNoRow)
run_check("a row left out of the front ends' table" ${kPm} ${kGpi} ${tableNoRow} ${kQt} FALSE
          "WinFlashWindow is declared but is no row.*renames WinFlashWindow, which is no row")

make_copy(${kQt} noline.h "\n#define WinFillRect QtWinFillRect" "" qtNoLine)
run_check("a row without its line in qtnames.h" ${kPm} ${kGpi} ${kTable} ${qtNoLine} FALSE
          "WinFillRect is a row of TOL_PM_FUNCTIONS but .* has no line for it")

make_copy(${kQt} shared.h "" "#define WinPostMsg QtWinPostMsg\n" qtShared)
run_check("a shared function renamed for Qt" ${kPm} ${kGpi} ${kTable} ${qtShared} FALSE
          "renames WinPostMsg, which is no row of TOL_PM_FUNCTIONS")

make_copy(${kQt} prefix.h "" "#define WinDrawText QtDrawText\n" qtPrefix)
run_check("a name given another prefix" ${kPm} ${kGpi} ${kTable} ${qtPrefix} FALSE
          "WinDrawText becomes QtDrawText")

make_copy(${kGpi} stale_gpi.h "\nHPS WinGetPS[^\n]*" "" gpiStale)
run_check("a row that nothing declares" ${kPm} ${gpiStale} ${kTable} ${kQt} FALSE
          "WinGetPS is a row of .* but no header declares it")

file(READ ${kTable} content)
string(REGEX REPLACE "#define TOL_PM_SHARED_FUNCTIONS\\(X\\) +\\\\\n"
                     "#define TOL_PM_SHARED_FUNCTIONS(X) \\\\\n  X(HPS, WinGetPS, (HWND a), (a)) \\\\\n"
                     content "${content}")
file(WRITE ${WORK_DIR}/twice.h "${content}")
run_check("a row in both tables" ${kPm} ${kGpi} ${WORK_DIR}/twice.h ${kQt} FALSE
          "WinGetPS is a row of .* twice")
