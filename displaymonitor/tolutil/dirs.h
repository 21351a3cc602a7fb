// The directories the monitor works in.
#pragma once

#include "../../platform/os2def.h"
#include "identity.h"

// The directory the monitor was started in, where scripts are looked for
// first and where they run.
extern char szOriginalDir[TOL_PATHMAX];
extern const char szSourceDir[];
void TolGetOriginalDir(void);
void TolSetOriginalDir(void);
// The program directory (TOL_PATHMAX bytes): scripts, sequences, the log.
BOOL GetProgramDir(char* pszProgramDir);
