// Texts that more than one page shows.
#include "texts.h"

const char szInstructions[] = "Processing, please wait.";
