// The fields of a request's argument text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "../../platform/os2def.h"

// The most items a list box can address (its positions are 16-bit).
#define TOL_LISTITEMMAX 32767

// Field n (from 1) of a request's line-feed separated argument text in a
// heap copy (the caller frees it); null when the text has fewer fields.
char* parsePipeArg(const char* pszArg, int n);
// The line-feed separated fields of pszText from field nFirst on, numbered
// from 1 as parsePipeArg numbers them. With fSkipEmpty, empty fields are
// passed over and not counted.
std::vector<std::string> TolSplitFields(const char* pszText, int nFirst, BOOL fSkipEmpty);
// Field k (from 0) of such a split, "" when there is none.
const char* TolField(const std::vector<std::string>& v, size_t k);
// Field n (from 1) as parsePipeArg finds it, "" when there is none.
std::string TolPipeField(const char* pszArg, int n);
// Leaves out (with a log line) the items beyond what a list box can address.
void TolLimitListItems(std::vector<std::string>* pv, const char* pszPage);
