// Who owns a text, and the texts that more than one page shows.
#include "texts.h"
#include "../../platform/toltr.h"

#include <cstdlib>
#include <cstring>

TOLTEXT TolCopyText(const char* pszText) { return TOLTEXT(strdup(pszText ? pszText : "")); }

TOLTEXT TolNewText(size_t cb) {
  TOLTEXT p((char*)std::malloc(cb ? cb : 1));
  if (p) p.get()[0] = 0;
  return p;
}

const char szInstructions[] = TolTrNoop("Texts", "Processing, please wait.");
