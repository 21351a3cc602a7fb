# Checks that the window-system functions declared in the platform headers,
# the rows of platform/core/pmfunctions.h and the names of
# platform/qt/qtnames.h agree:
#   - every Win and Gpi function the headers declare is a row of
#     TOL_PM_FUNCTIONS (one implementation per front end) or of
#     TOL_PM_SHARED_FUNCTIONS (one for both), and of one only; WinInitialize
#     and WinQueryDisplay are not rows: they run before a front end is chosen;
#   - every row names a declared function, once;
#   - qtnames.h gives the prefix Qt to WinInitialize and to every row of
#     TOL_PM_FUNCTIONS, and to nothing else.
# A function left out of the table would otherwise build: the Qt front end's
# would be called under its own name in terminal mode as well.
#
#   cmake -DHEADERS="pm.h|pmgpi.h" -DTABLE=pmfunctions.h -DQTNAMES=qtnames.h
#         [-DSTAMP=file] -P check_pmfunctions.cmake

cmake_minimum_required(VERSION 3.20)

foreach(var HEADERS TABLE QTNAMES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_pmfunctions: ${var} is not given")
  endif()
endforeach()

set(kBeforeChoice WinInitialize WinQueryDisplay)

# The lines of a file as a list; a line continued with a backslash ends in
# " @CONT@" instead (a backslash would escape the list's separator).
function(read_lines file out)
  file(READ ${file} content)
  string(REPLACE "\\\n" " @CONT@\n" content "${content}")
  string(REPLACE "\\" "" content "${content}")
  string(REPLACE ";" "," content "${content}")
  string(REPLACE "[" "(" content "${content}")
  string(REPLACE "]" ")" content "${content}")
  string(REPLACE "\n" ";" content "${content}")
  set(${out} "${content}" PARENT_SCOPE)
endfunction()
set(aProblems "")

# ---------------------------------------------------------------- declarations
string(REPLACE "|" ";" aHeaders "${HEADERS}")
set(aDeclared "")
foreach(header IN LISTS aHeaders)
  read_lines(${header} aLines)
  foreach(line IN LISTS aLines)
    if(line MATCHES "^(const[ \t]+)?[A-Za-z_][A-Za-z0-9_]*[ \t*]+((Win|Gpi)[A-Za-z0-9_]+)[ \t]*\\(")
      list(APPEND aDeclared ${CMAKE_MATCH_2})
    endif()
  endforeach()
endforeach()
list(REMOVE_ITEM aDeclared ${kBeforeChoice})
if(NOT aDeclared)
  list(APPEND aProblems "no window-system function found in ${aHeaders}")
endif()

# ---------------------------------------------------------------- the table's rows
read_lines(${TABLE} aTableLines)
function(read_rows macro out)
  set(aRows "")
  set(fIn FALSE)
  foreach(line IN LISTS aTableLines)
    if(line MATCHES "^#define[ \t]+${macro}\\(X\\)")
      set(fIn TRUE)
    elseif(fIn)
      if(line MATCHES "^[ \t]*X\\([^,]+,[ \t]*([A-Za-z0-9_]+)")
        list(APPEND aRows ${CMAKE_MATCH_1})
      endif()
      if(NOT line MATCHES "@CONT@$")
        set(fIn FALSE)
      endif()
    endif()
  endforeach()
  set(${out} "${aRows}" PARENT_SCOPE)
endfunction()
read_rows(TOL_PM_FUNCTIONS aFrontEnd)
read_rows(TOL_PM_SHARED_FUNCTIONS aShared)
if(NOT aFrontEnd)
  list(APPEND aProblems "${TABLE}: no rows of TOL_PM_FUNCTIONS")
endif()

set(aRows ${aFrontEnd} ${aShared})
set(aSeen "")
foreach(name IN LISTS aRows)
  if(name IN_LIST aSeen)
    list(APPEND aProblems "${name} is a row of ${TABLE} twice")
  endif()
  list(APPEND aSeen ${name})
  if(NOT name IN_LIST aDeclared)
    list(APPEND aProblems "${name} is a row of ${TABLE} but no header declares it")
  endif()
endforeach()
foreach(name IN LISTS aDeclared)
  if(NOT name IN_LIST aRows)
    list(APPEND aProblems
         "${name} is declared but is no row of ${TABLE} (TOL_PM_FUNCTIONS when each front end "
         "implements it, TOL_PM_SHARED_FUNCTIONS when platform/core does)")
  endif()
endforeach()

# ---------------------------------------------------------------- qtnames.h
read_lines(${QTNAMES} aQtLines)
set(aQtNames "")
foreach(line IN LISTS aQtLines)
  if(line MATCHES "^#define[ \t]+([A-Za-z0-9_]+)[ \t]+([A-Za-z0-9_]+)")
    set(name ${CMAKE_MATCH_1})
    if(NOT CMAKE_MATCH_2 STREQUAL "Qt${name}")
      list(APPEND aProblems "${QTNAMES}: ${name} becomes ${CMAKE_MATCH_2}, not Qt${name}")
    endif()
    if(name IN_LIST aQtNames)
      list(APPEND aProblems "${QTNAMES}: ${name} twice")
    endif()
    list(APPEND aQtNames ${name})
  endif()
endforeach()
set(aWanted WinInitialize ${aFrontEnd})
foreach(name IN LISTS aWanted)
  if(NOT name IN_LIST aQtNames)
    list(APPEND aProblems "${name} is a row of TOL_PM_FUNCTIONS but ${QTNAMES} has no line for it")
  endif()
endforeach()
foreach(name IN LISTS aQtNames)
  if(NOT name IN_LIST aWanted)
    list(APPEND aProblems
         "${QTNAMES} renames ${name}, which is no row of TOL_PM_FUNCTIONS")
  endif()
endforeach()

if(aProblems)
  list(JOIN aProblems "\n  " strProblems)
  message(FATAL_ERROR "The window-system functions do not agree:\n  ${strProblems}")
endif()
if(DEFINED STAMP)
  file(WRITE ${STAMP} "")
endif()
