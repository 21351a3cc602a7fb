// The directories every module works from: the one the monitor was started
// in, and the program directory with the scripts, sequences and log.
#include <unistd.h>

#include "../../platform/dos.h"
#include "dirs.h"
#include "identity.h"

char szOriginalDir[TOL_PATHMAX] = "";
const char szSourceDir[] = ".";

void TolGetOriginalDir(void) {
  if (!getcwd(szOriginalDir, sizeof szOriginalDir)) szOriginalDir[0] = 0;
}

void TolSetOriginalDir(void) {
  if (szOriginalDir[0] && chdir(szOriginalDir) != 0) {
    // Errors are ignored: the script then runs wherever the process is.
  }
}

BOOL GetProgramDir(char* pszProgramDir) { return TolQueryProgramDir(pszProgramDir, TOL_PATHMAX); }
