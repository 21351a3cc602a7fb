/*
 * Prints a help entry by translating its text first, then filling lines greedily, with the wrap
 * measured in characters, not bytes.
 */
#include "helptext.h"

#include <cstdio>

#include "../platform/toltr.h"

// Columns of a UTF-8 text: a translation's letters take one column each
// however many bytes they are.
static size_t Columns(const std::string& str) {
  size_t n = 0;
  // Skips continuation bytes (10xxxxxx): "é", C3 A9, counts once.
  for (unsigned char c : str) n += (c & 0xc0) != 0x80;
  return n;
}

void TolPrintHelpEntry(const std::string& strLeft, const std::string& strText, size_t cchColumn) {
  const std::string strShown = TolTr("Help", strText.c_str());
  std::string strLine = "  " + strLeft;
  // The 1 keeps a blank before the text: at column 26, 25 bytes stay, 26 get their own line.
  if (strLine.size() + 1 > cchColumn) {
    std::printf("%s\n", strLine.c_str());
    strLine.clear();
  }
  strLine.resize(cchColumn, ' ');
  size_t cchEmpty = strLine.size();
  size_t b = 0;
  while (b < strShown.size()) {
    size_t e = strShown.find(' ', b);
    if (e == std::string::npos) e = strShown.size();
    std::string strWord = strShown.substr(b, e - b);
    // A line without a word yet takes even an overlong one, unsplit.
    if (strLine.size() > cchEmpty && Columns(strLine) + 1 + Columns(strWord) > HELP_WIDTH) {
      std::printf("%s\n", strLine.c_str());
      strLine.assign(cchColumn, ' ');
    }
    strLine += (strLine.size() > cchEmpty ? " " : "") + strWord;
    b = e + 1;
  }
  std::printf("%s\n", strLine.c_str());
}
