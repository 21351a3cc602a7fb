// The optional exception reporter.
#pragma once

#include "../../platform/os2def.h"

// Installs the optional reporter for the calling thread; FALSE without one.
BOOL LoadExceptq(void* pExRegRec, const char* pOpts, const char* pInfo);
