// Scripts.
#pragma once

#include "../platform/os2def.h"

// Starts a script in a thread of its own; pReturnBuf is never written.
BOOL StartRexx(const char* pszRexxName, const char* pszRexxArg, char* pReturnBuf,
               int iReturnBufSize);
// Runs a script on the calling thread; its result text goes to pReturnBuf.
// Returns the script's return code.
LONG TolRexx(const char* pszRexxName, const char* pszRexxArg, char* pReturnBuf, int iReturnBufSize);
// One warm-up call on the main thread at start-up (see tolrexx).
void RexxWarmUp(void);
