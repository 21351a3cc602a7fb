// The front end of the window system: Qt on a display, or the terminal the
// program was started from. Chosen once, before WinInitialize.
#pragma once

#include "os2def.h"

// "qt" or "terminal"; FALSE for any other name. Without a choice,
// WinInitialize takes Qt when there is a display (or a Qt platform is set),
// else the terminal when standard input and output are one, else fails with
// a one-line error on standard error.
BOOL TolSelectFrontEnd(const char* pszName);
// No output at all (--headless): the pages' logic runs, nothing is drawn
// and no key is read. Takes precedence over the choice above.
void TolSelectNoOutput(void);
