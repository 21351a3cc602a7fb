// Texts that more than one page shows.
#include "../../platform/toltr.h"
#include "../tolutil.h"

const char szInstructions[] = TolTrNoop("Texts", "Processing, please wait.");
