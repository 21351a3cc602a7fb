// The main loop.
#pragma once

#include "../platform/pm.h"

int TolMain(int argc, char* argv[]);
// Handles one message of the main loop; FALSE once WM_QUIT was seen.
BOOL TolHandleMsg(QMSG* pqmsg);
