// Texts that more than one page shows.
#include "../tolutil.h"

const char szInstructions[] = "Processing, please wait.";
