// parsePipeArg against a plain model of the field rules: fields are
// separated by line feeds and numbered from 1; anything else is text.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../displaymonitor/tolutil/fields.h"
#include "support.h"

static std::vector<std::string> ModelFields(const std::string& strText) {
  std::vector<std::string> v(1);
  for (char c : strText) {
    if (c == '\n')
      v.emplace_back();
    else
      v.back() += c;
  }
  return v;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData) {
  if (cbData < 1) return 0;
  // The first byte picks the field number, -2 to 253, so that numbers
  // around and beyond the last field are tried as often as inside ones.
  int n = (int)pData[0] - 2;
  std::string strText((const char*)pData + 1, cbData - 1);
  strText = strText.substr(0, std::strlen(strText.c_str()));
  std::vector<std::string> vFields = ModelFields(strText);
  char* pszField = parsePipeArg(strText.c_str(), n);
  bool fExpected = n >= 1 && (size_t)n <= vFields.size();
  if (fExpected != (pszField != nullptr)) std::abort();
  if (pszField && vFields[(size_t)n - 1] != pszField) std::abort();
  std::free(pszField);
  return 0;
}
