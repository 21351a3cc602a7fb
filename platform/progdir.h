// Where an installed monitor finds its program directory. An installed
// program directory is not writable, so the sample kit that comes with an
// installed monitor is used through a copy of the user's own.
#pragma once

#include "os2def.h"

// The sample kit installed with the running executable (the data directory
// beside its bin directory). FALSE when the executable is not installed so.
BOOL TolInstalledKitDir(char* pszDir, ULONG cbDir);

// The user's copy of the sample kit: $XDG_DATA_HOME/tolvane/kit, else
// ~/.local/share/tolvane/kit. Made from pszKit the first time; an existing
// copy is used as it stands, with whatever the user's runs left in it.
// FALSE, with the reason in pszWhy, when it cannot be made.
BOOL TolUserKitDir(const char* pszKit, char* pszDir, ULONG cbDir, char* pszWhy, ULONG cbWhy);
