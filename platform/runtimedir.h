// The runtime directory: where the endpoint and the instance lock live.
#pragma once

#include "os2def.h"

// $TOLVANE_RUNTIME_DIR, else $XDG_RUNTIME_DIR/tolvane, else /tmp/tolvane-<uid>.
// Created with mode 0700; refused (FALSE, with the reason in pszWhy) unless it
// is a real directory owned by the user with no group or other access.
BOOL TolRuntimeDir(char* pszDir, ULONG cbDir, char* pszWhy, ULONG cbWhy);
// Creates pszDir (mode 0700) if missing and applies the same checks.
BOOL TolMakePrivateDir(const char* pszDir, char* pszWhy, ULONG cbWhy);
