// The Sequence page (not built yet).
#include <cstdlib>

#include "../tolutil.h"

std::atomic<HWND> hwndSequence{0};

void InsertSequencePage(void) {}
void DisplaySequence(const char*) {}
void DisplayLine(const char*) {}
void DisplayApplication(const char*) {}
void SetSeqBar(LONG) {}
BOOL TolFindGroups(void) { return TRUE; }
void SetSeqButtons(void) {}
