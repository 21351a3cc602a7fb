// The Query page (not built yet: requests are released unhandled).
#include <cstdlib>

#include "../tolutil.h"

std::atomic<HWND> hwndQuery{0};

BOOL InsertQueryPage(char* pszParameter) {
  std::free(pszParameter);
  return FALSE;
}
