// The Checklist and Radiolist pages (not built yet: requests are released unhandled).
#include <cstdlib>

#include "../tolutil.h"

std::atomic<HWND> hwndChecklist{0};
std::atomic<HWND> hwndRadiolist{0};

BOOL InsertChecklistPage(char* pszParameter) {
  std::free(pszParameter);
  return FALSE;
}

BOOL InsertRadiolistPage(char* pszParameter) {
  std::free(pszParameter);
  return FALSE;
}
