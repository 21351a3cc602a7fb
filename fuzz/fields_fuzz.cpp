// The pages' one-pass field splitter against parsePipeArg, field by field,
// and the list limit that follows it.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../displaymonitor/tolutil/fields.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData) {
  if (cbData < 1) return 0;
  // First byte: where the list starts (1 to 8) and whether empty fields
  // are dropped; the rest is the argument text.
  int nFirst = 1 + (pData[0] & 7);
  BOOL fSkipEmpty = (pData[0] & 8) != 0;
  std::string strText((const char*)pData + 1, cbData - 1);
  strText.resize(std::strlen(strText.c_str()));

  std::vector<std::string> vAll;  // every field, by parsePipeArg
  for (int n = 1;; n++) {
    char* psz = parsePipeArg(strText.c_str(), n);
    if (!psz) break;
    vAll.emplace_back(psz);
    std::free(psz);
  }
  std::vector<std::string> vWant;
  int nKept = 0;
  for (const std::string& s : vAll) {
    if (fSkipEmpty && s.empty()) continue;
    if (++nKept >= nFirst) vWant.push_back(s);
  }
  std::vector<std::string> v = TolSplitFields(strText.c_str(), nFirst, fSkipEmpty);
  if (v.size() != vWant.size()) std::abort();
  for (size_t i = 0; i < v.size(); i++)
    if (vWant[i] != v[i]) std::abort();
  size_t cBefore = v.size();
  TolLimitListItems(&v, "fuzz");
  if (v.size() != std::min<size_t>(cBefore, TOL_LISTITEMMAX)) std::abort();
  return 0;
}
