// A file shown as text in a pager, for what would open in a viewer on a
// desktop (the manual): the screen is handed to the pager and taken back
// when it ends. HTML becomes plain text: tags go, blocks start lines,
// the common entities are decoded.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <cctype>
#include <string>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "../wpobject.h"
#include "termint.h"

namespace tterm {

namespace {

bool EndsWith(const std::string& s, const char* pszEnd) {
  size_t n = std::strlen(pszEnd);
  return s.size() >= n && s.compare(s.size() - n, n, pszEnd) == 0;
}

bool IsBlockTag(const std::string& strTag) {
  static const char* const apsz[] = {"p",  "br",  "li",  "tr", "h1", "h2",    "h3", "h4", "h5",
                                     "h6", "div", "pre", "dt", "dd", "table", "ul", "ol", "title"};
  std::string t;
  for (char c : strTag) {
    if (c == '/' && t.empty()) continue;
    if (!std::isalnum((unsigned char)c)) break;
    t.push_back((char)std::tolower((unsigned char)c));
  }
  for (const char* psz : apsz)
    if (t == psz) return true;
  return false;
}

}  // namespace

std::string HtmlToText(const std::string& strHtml) {
  std::string out;
  bool fPre = false;
  for (size_t i = 0; i < strHtml.size();) {
    char c = strHtml[i];
    if (c == '<') {
      size_t j = strHtml.find('>', i);
      if (j == std::string::npos) break;
      std::string strTag = strHtml.substr(i + 1, j - i - 1);
      if (strTag.rfind("pre", 0) == 0) fPre = true;
      if (strTag.rfind("/pre", 0) == 0) fPre = false;
      if (strTag.rfind("style", 0) == 0 || strTag.rfind("script", 0) == 0) {
        size_t k = strHtml.find("</", j);
        j = k == std::string::npos ? strHtml.size() - 1 : strHtml.find('>', k);
        if (j == std::string::npos) break;
      }
      if (IsBlockTag(strTag) && !out.empty() && out.back() != '\n') out.push_back('\n');
      if (strTag == "li") out += "  * ";
      i = j + 1;
      continue;
    }
    if (c == '&') {
      static const std::pair<const char*, const char*> aEnt[] = {{"&lt;", "<"},  {"&gt;", ">"},
                                                                 {"&amp;", "&"}, {"&quot;", "\""},
                                                                 {"&#39;", "'"}, {"&nbsp;", " "}};
      bool fDone = false;
      for (auto& [pszEnt, pszText] : aEnt)
        if (strHtml.compare(i, std::strlen(pszEnt), pszEnt) == 0) {
          out += pszText;
          i += std::strlen(pszEnt);
          fDone = true;
          break;
        }
      if (fDone) continue;
    }
    if (!fPre && (c == '\n' || c == '\t' || c == '\r')) c = ' ';
    if (!fPre && c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '\n')) {
      i++;
      continue;
    }
    out.push_back(c);
    i++;
  }
  return out;
}

}  // namespace tterm

using namespace tterm;

// Shows a file as text in a pager ($PAGER, else less) in the monitor's
// terminal until the user leaves it; HTML is shown as its text.
BOOL TermShowFile(const char* pszPath) {
  if (!pszPath) return FALSE;
  std::ifstream in(pszPath, std::ios::binary);
  if (!in) return FALSE;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string strText = ss.str();
  if (EndsWith(pszPath, ".html") || EndsWith(pszPath, ".htm")) strText = HtmlToText(strText);
  char szTemp[] = "/tmp/tolvane-text.XXXXXX";
  int fd = mkstemp(szTemp);
  if (fd < 0) return FALSE;
  bool fWritten = write(fd, strText.data(), strText.size()) == (ssize_t)strText.size();
  close(fd);
  const char* pszPager = std::getenv("PAGER");
  std::string strPager = (pszPager && *pszPager) ? pszPager : "less";
  BOOL fOk = FALSE;
  RunOnGui([&] {
    if (!fWritten) return;
    def_prog_mode();
    endwin();
    pid_t pid = fork();
    if (pid == 0) {
      execlp("sh", "sh", "-c", (strPager + " \"$1\" || more \"$1\"").c_str(), "sh", szTemp,
             (char*)nullptr);
      _exit(127);
    }
    int iStatus = 0;
    while (pid > 0 && waitpid(pid, &iStatus, 0) < 0 && errno == EINTR) {
    }
    reset_prog_mode();
    clearok(stdscr, TRUE);
    Invalidate();
    RedrawIfDue(true);
    fOk = pid > 0;
  });
  unlink(szTemp);
  return fOk;
}
