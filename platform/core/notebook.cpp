/*
 * Works out which page a request means and keeps the page texts. PageTextMessage stores a given
 * text or passes a stored one to CopyBookText; PageIndexFor is arithmetic alone and touches no
 * page.
 */
#include "notebook.h"

#include <algorithm>
#include <cstring>

namespace pmcore {

int PageIndexFor(USHORT usWhich, int iFrom, int iTop, int cPages) {
  int at = -1;
  if (usWhich == BKA_TOP)
    at = iTop;
  else if (usWhich == BKA_FIRST)
    at = cPages > 0 ? 0 : -1;
  else if (usWhich == BKA_LAST)
    at = cPages - 1;
  else if (usWhich == BKA_NEXT && iFrom >= 0)
    at = iFrom + 1;
  else if (usWhich == BKA_PREV && iFrom >= 0)
    at = iFrom - 1;
  // One range check serves every case: BKA_NEXT from the last of 3 pages gives 3, hence -1.
  return at >= 0 && at < cPages ? at : -1;
}

LONG CopyBookText(const char* pch, size_t cch, MPARAM mp2) {
  BOOKTEXT* pbt = (BOOKTEXT*)mp2;
  if (pbt && pbt->pString && pbt->textLen > 0) {
    size_t n = std::min<size_t>(cch, pbt->textLen - 1);
    std::memcpy(pbt->pString, pch, n);
    pbt->pString[n] = 0;
  }
  // Full length even when the copy was cut or skipped, so a caller can size its buffer.
  return (LONG)cch;
}

bool PageTextMessage(PageTexts* ppt, ULONG msg, MPARAM mp2, MRESULT* pmr) {
  // A null mp2 sets an empty text; the queries read mp2 as a BOOKTEXT instead.
  const char* pszGiven = mp2 ? (const char*)mp2 : "";
  switch (msg) {
    case BKM_SETTABTEXT:
      if (ppt) ppt->strTab = pszGiven;
      *pmr = MRFROMLONG(ppt != nullptr);
      return true;
    case BKM_SETSTATUSLINETEXT:
      if (ppt) ppt->strStatus = pszGiven;
      *pmr = MRFROMLONG(ppt != nullptr);
      return true;
    case BKM_QUERYTABTEXT:
      *pmr = MRFROMLONG(ppt ? CopyBookText(ppt->strTab.data(), ppt->strTab.size(), mp2) : 0);
      return true;
    case BKM_QUERYSTATUSLINETEXT:
      *pmr = MRFROMLONG(ppt ? CopyBookText(ppt->strStatus.data(), ppt->strStatus.size(), mp2) : 0);
      return true;
  }
  return false;
}

}  // namespace pmcore
