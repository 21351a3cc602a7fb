// Which script files the monitor will run as its user.
#pragma once

#include <string>

#include "../platform/os2def.h"

// TRUE when the file at pszPath may run as this user: neither the file nor
// any directory on its way from "/" could have been put there or changed
// by another user. The file is opened once, and *pstrText is its text as
// read from the descriptor that was judged, so that nothing swapped in
// after the judgement can run. Otherwise FALSE, with the reason in
// *pstrReason.
BOOL TolReadScript(const char* pszPath, std::string* pstrText, std::string* pstrReason);
