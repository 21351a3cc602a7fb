// File, directory and process helpers, and the command session runner
// (not built yet).
#include "tolutil.h"

LONG TolvaneCmd(const char*) { return -1; }
