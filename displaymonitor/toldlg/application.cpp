// The Application page (not built yet: commands are released unhandled).
#include <cstdlib>

#include "../tolutil.h"

std::atomic<HWND> hwndApplication{0};

void InsertApplicationPage(void) {}
void ApplicationEdCmdEx(char* pszParameter) { std::free(pszParameter); }
