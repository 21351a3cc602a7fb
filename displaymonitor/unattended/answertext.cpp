// Building a page's answer from its items, within what one reply carries.
#include "../tolutil/identity.h"
#include "answertext.h"

BOOL TolAddToAnswer(std::string* pstrAnswer, char chSeparator,
                    std::initializer_list<std::string_view> aParts) {
  size_t cchAdd = chSeparator && !pstrAnswer->empty() ? 1 : 0;
  for (std::string_view sv : aParts) cchAdd += sv.size();
  if (pstrAnswer->size() + cchAdd > TOL_ANSWERMAX) return FALSE;
  if (chSeparator && !pstrAnswer->empty()) pstrAnswer->push_back(chSeparator);
  for (std::string_view sv : aParts) pstrAnswer->append(sv);
  return TRUE;
}
