// The REXX script runner (not built yet: scripts are logged as not run).
#include <cstdio>

#include "tolutil.h"

void RexxWarmUp(void) {}

BOOL StartRexx(const char* pszRexxName, const char* pszRexxArg, char*, int) {
  char szText[512];
  std::snprintf(szText, sizeof szText, "Script %s %s not run: no interpreter", pszRexxName,
                pszRexxArg);
  LogMessage(szText);
  return FALSE;
}

LONG TolRexx(const char* pszRexxName, const char* pszRexxArg, char* pReturnBuf,
             int iReturnBufSize) {
  if (iReturnBufSize > 0) pReturnBuf[0] = 0;
  StartRexx(pszRexxName, pszRexxArg, nullptr, 0);
  return -3;
}
