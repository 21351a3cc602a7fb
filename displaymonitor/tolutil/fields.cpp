// Splitting a request's argument text into all of its fields at once, for
// the pages whose item lists may be long: one pass instead of one search
// per field.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../tolutil.h"

std::vector<char*> TolSplitFields(const char* pszText, int nFirst, BOOL fSkipEmpty) {
  std::vector<char*> v;
  if (!pszText) return v;
  int n = 0;
  const char* pszStart = pszText;
  for (;;) {
    const char* pEnd = std::strchr(pszStart, '\n');
    size_t cch = pEnd ? (size_t)(pEnd - pszStart) : std::strlen(pszStart);
    if (cch || !fSkipEmpty) {
      n++;
      if (n >= nFirst) {
        char* pszField = (char*)std::malloc(cch + 1);
        if (!pszField) break;
        std::memcpy(pszField, pszStart, cch);
        pszField[cch] = 0;
        v.push_back(pszField);
      }
    }
    if (!pEnd) break;
    pszStart = pEnd + 1;
  }
  return v;
}

void TolFreeFields(std::vector<char*>* pv) {
  for (char* psz : *pv) std::free(psz);
  pv->clear();
}

void TolLimitListItems(std::vector<char*>* pv, const char* pszPage) {
  if (pv->size() <= TOL_LISTITEMMAX) return;
  char szText[160];
  std::snprintf(szText, sizeof szText,
                "The %s page shows the first %d items; %lu more were left out.", pszPage,
                TOL_LISTITEMMAX, (unsigned long)(pv->size() - TOL_LISTITEMMAX));
  LogMessage(szText);
  for (size_t i = TOL_LISTITEMMAX; i < pv->size(); i++) std::free((*pv)[i]);
  pv->resize(TOL_LISTITEMMAX);
}
