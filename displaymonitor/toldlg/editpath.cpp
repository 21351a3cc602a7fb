// The Edit Path page (not built yet: requests are released unhandled).
#include <cstdlib>

#include "../tolutil.h"

std::atomic<HWND> hwndEditPath{0};

BOOL InsertEditPath(char* pszParameter) {
  std::free(pszParameter);
  return FALSE;
}
