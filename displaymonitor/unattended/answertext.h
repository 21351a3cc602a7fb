// The answers of the list pages.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "../../platform/os2def.h"

// Appends an item's parts to a page's answer, after chSeparator when the
// answer already holds something (0: none), when all of it fits the reply
// (TOL_ANSWERMAX); FALSE, with the answer as it was, when it does not.
BOOL TolAddToAnswer(std::string* pstrAnswer, char chSeparator,
                    std::initializer_list<std::string_view> aParts);
