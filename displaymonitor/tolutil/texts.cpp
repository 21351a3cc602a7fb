// Texts that more than one page shows.
#include "texts.h"
#include "../../platform/toltr.h"

const char szInstructions[] = TolTrNoop("Texts", "Processing, please wait.");
