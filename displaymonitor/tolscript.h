// Which script files the monitor will run as its user.
#pragma once

#include <string>

#include "tolutil.h"

// TRUE when the file at pszPath may run as this user: neither the file nor
// the directory it lies in could have been put there or changed by another
// user. Otherwise FALSE, with the reason in *pstrReason.
BOOL TolJudgeScript(const char* pszPath, std::string* pstrReason);
