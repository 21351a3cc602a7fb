// Answers files: whatever text is read, writing the entries back and reading
// them again gives the same entries, a title written as a literal matches
// itself, and the file reader (its limits of size and line, the byte-order
// mark) takes a file exactly as the text reader takes its text. Run with a
// length limit past the 64 KiB line limit (tools/fuzz.sh does).
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../displaymonitor/unattended/tolunattended.h"

static bool SameEntries(const std::vector<TOLANSWER>& a, const std::vector<TOLANSWER>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i].kind != b[i].kind || a[i].strTitle != b[i].strTitle ||
        a[i].iOccurrence != b[i].iOccurrence || a[i].strAnswer != b[i].strAnswer)
      return false;
  return true;
}

// Every line of a refusal names the file, and most a line of it.
static bool NamesTheFile(const std::string& strError, const std::string& strName) {
  size_t b = 0;
  while (b <= strError.size()) {
    size_t e = strError.find('\n', b);
    if (e == std::string::npos) e = strError.size();
    if (strError.compare(b, strName.size() + 1, strName + ":") != 0) return false;
    b = e + 1;
  }
  return true;
}

// The same text as a regular file of its own, read by the file reader.
static void ReadAsFile(const std::string& strText, BOOL fParsed, const std::vector<TOLANSWER>& v) {
  static int fd = memfd_create("answers", 0);
  if (fd < 0) return;
  if (ftruncate(fd, 0) != 0 ||
      pwrite(fd, strText.data(), strText.size(), 0) != (ssize_t)strText.size())
    return;
  std::string strName = "/proc/self/fd/" + std::to_string(fd);
  std::vector<TOLANSWER> vFile;
  std::string strError;
  BOOL fRead = TolReadAnswersFile(strName.c_str(), &vFile, &strError);
  if (fRead != fParsed) std::abort();
  if (fRead ? !SameEntries(v, vFile) : !NamesTheFile(strError, strName)) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData) {
  std::string strText((const char*)pData, cbData);
  std::vector<TOLANSWER> v;
  std::string strError;
  BOOL fParsed = TolParseAnswers("fuzz.ini", strText, &v, &strError);
  ReadAsFile(strText, fParsed, v);
  if (fParsed) {
    // Written back with any text as the comments above each entry (a
    // recording's page texts), the same entries come back.
    std::vector<TOLANSWER> vCommented = v;
    for (TOLANSWER& a : vCommented) a.strComment = strText.substr(0, 300);
    std::vector<TOLANSWER> vBack;
    if (!TolParseAnswers("back.ini", TolFormatAnswers(vCommented), &vBack, &strError)) std::abort();
    if (!SameEntries(v, vBack)) std::abort();
    for (const TOLANSWER& a : v) TolFindAnswer(v, a.kind, a.strTitle, a.iOccurrence);
  } else if (!NamesTheFile(strError, "fuzz.ini") || !v.empty()) {
    std::abort();  // every problem names the file, and nothing is taken
  }
  std::string strTitle = strText.substr(0, 64);
  if (!TolTitleMatches(TolLiteralTitle(strTitle), strTitle)) std::abort();
  return 0;
}
