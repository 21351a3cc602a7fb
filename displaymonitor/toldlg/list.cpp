// The List page (not built yet: requests are released unhandled).
#include <cstdlib>

#include "../tolutil.h"

std::atomic<HWND> hwndList{0};
ULONG ulListPageId = 0;

BOOL InsertListPage(char* pszParameter) {
  std::free(pszParameter);
  return FALSE;
}

void UpdateList(char* pszParameter) { std::free(pszParameter); }
