// The Two Panel page (not built yet: requests are released unhandled).
#include <cstdlib>

#include "../tolutil.h"

std::atomic<HWND> hwndTwoPanel{0};

BOOL InsertTwoPanelPage(char* pszParameter) {
  std::free(pszParameter);
  return FALSE;
}

void UpdateTwoPanel(char* pszParameter) { std::free(pszParameter); }
