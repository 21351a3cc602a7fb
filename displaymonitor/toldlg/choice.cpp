// The Choice page (not built yet: requests are released unhandled).
#include <cstdlib>

#include "../tolutil.h"

std::atomic<HWND> hwndChoice{0};

BOOL InsertChoicePage(char* pszParameter) {
  std::free(pszParameter);
  return FALSE;
}
