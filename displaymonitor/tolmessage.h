// The monitor's message boxes with a text it formats: the log takes the
// English text, the user reads the translation.
#pragma once

#include "../platform/toltr.h"

// A message box (or, unattended, a log line) of pszFormat, which is marked
// with TolTrNoop("Message", ...), formatted with the arguments that follow.
void TolvaneMessageFormat(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
