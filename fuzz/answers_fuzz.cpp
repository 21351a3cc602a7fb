// Answers files: whatever text is read, writing the entries back and reading
// them again gives the same entries, and a title written as a literal
// matches itself.
#include <cstdlib>
#include <string>
#include <vector>

#include "../displaymonitor/tolunattended.h"

static bool SameEntries(const std::vector<TOLANSWER>& a, const std::vector<TOLANSWER>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i].kind != b[i].kind || a[i].strTitle != b[i].strTitle ||
        a[i].iOccurrence != b[i].iOccurrence || a[i].strAnswer != b[i].strAnswer)
      return false;
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData) {
  std::string strText((const char*)pData, cbData);
  std::vector<TOLANSWER> v;
  std::string strError;
  if (TolParseAnswers("fuzz.ini", strText, &v, &strError)) {
    std::vector<TOLANSWER> vBack;
    if (!TolParseAnswers("back.ini", TolFormatAnswers(v), &vBack, &strError)) std::abort();
    if (!SameEntries(v, vBack)) std::abort();
    for (const TOLANSWER& a : v) TolFindAnswer(v, a.kind, a.strTitle, a.iOccurrence);
  } else if (strError.rfind("fuzz.ini:", 0) != 0) {
    std::abort();  // every error names the file and the line
  }
  std::string strTitle = strText.substr(0, 64);
  if (!TolTitleMatches(TolLiteralTitle(strTitle), strTitle)) std::abort();
  return 0;
}
