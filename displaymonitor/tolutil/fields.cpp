// Splitting a request's argument text into all of its fields at once, for
// the pages whose item lists may be long: one pass instead of one search
// per field.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fields.h"
#include "post.h"
#include "texts.h"

// Fields end at a line feed or at the end of the text, so a trailing line feed yields one more,
// empty field.
std::vector<std::string> TolSplitFields(const char* pszText, int nFirst, BOOL fSkipEmpty) {
  std::vector<std::string> v;
  if (!pszText) return v;
  int n = 0;
  const char* pszStart = pszText;
  for (;;) {
    const char* pEnd = std::strchr(pszStart, '\n');
    size_t cch = pEnd ? (size_t)(pEnd - pszStart) : std::strlen(pszStart);
    if (cch || !fSkipEmpty) {
      n++;
      // Skipped empty fields take no number: from "a\n\nb" with nFirst 2, skipping gives "b",
      // keeping gives "" and "b".
      if (n >= nFirst) v.emplace_back(pszStart, cch);
    }
    if (!pEnd) break;
    pszStart = pEnd + 1;
  }
  return v;
}

// Fields count from 1; the caller frees the result.
char* parsePipeArg(const char* pszArg, int n) {
  const char* pszStart = pszArg;
  int nLineFeeds = 0;
  const char* p = pszArg;
  for (; *p; p++) {
    if (*p != '\n') continue;
    nLineFeeds++;
    if (nLineFeeds == n) break;
    pszStart = p + 1;
  }
  // At the end of the text only the last field matches: "a\nb" gives "b" for 2 and null for 3.
  if (!*p && n != nLineFeeds + 1) return nullptr;
  size_t cch = (size_t)(p - pszStart);
  char* pszField = (char*)std::malloc(cch + 1);
  if (!pszField) return nullptr;
  std::memcpy(pszField, pszStart, cch);
  pszField[cch] = 0;
  return pszField;
}

// Here k counts from 0, and the pointer lasts only while the vector is unchanged.
const char* TolField(const std::vector<std::string>& v, size_t k) {
  return k < v.size() ? v[k].c_str() : "";
}

// A missing field and an empty one look alike here.
std::string TolPipeField(const char* pszArg, int n) {
  TOLTEXT pField(parsePipeArg(pszArg, n));
  return pField ? std::string(pField.get()) : std::string();
}

void TolLimitListItems(std::vector<std::string>* pv, const char* pszPage) {
  if (pv->size() <= TOL_LISTITEMMAX) return;
  char szText[160];
  std::snprintf(szText, sizeof szText,
                "The %s page shows the first %d items; %lu more were left out.", pszPage,
                TOL_LISTITEMMAX, (unsigned long)(pv->size() - TOL_LISTITEMMAX));
  // Logged before the cut, while the size still tells how many are dropped.
  LogMessage(szText);
  pv->resize(TOL_LISTITEMMAX);
}
