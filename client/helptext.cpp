#include "helptext.h"

#include <cstdio>

void TolPrintHelpEntry(const std::string& strLeft, const std::string& strText, size_t cchColumn) {
  std::string strLine = "  " + strLeft;
  if (strLine.size() + 1 > cchColumn) {
    std::printf("%s\n", strLine.c_str());
    strLine.clear();
  }
  strLine.resize(cchColumn, ' ');
  size_t cchEmpty = strLine.size();
  size_t b = 0;
  while (b < strText.size()) {
    size_t e = strText.find(' ', b);
    if (e == std::string::npos) e = strText.size();
    std::string strWord = strText.substr(b, e - b);
    if (strLine.size() > cchEmpty && strLine.size() + 1 + strWord.size() > HELP_WIDTH) {
      std::printf("%s\n", strLine.c_str());
      strLine.assign(cchColumn, ' ');
    }
    strLine += (strLine.size() > cchEmpty ? " " : "") + strWord;
    b = e + 1;
  }
  std::printf("%s\n", strLine.c_str());
}
