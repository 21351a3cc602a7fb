// Answers files: the text format people write, review and diff, read into
// entries and written back from them.
//
//   # comment
//   [checklist]
//   title = Pick the parts*
//   occurrence = 2
//   answer = Viewer;Fonts
//
// One section per entry: the page kind in brackets, then the title (exact,
// or with "*" and "?"), the optional occurrence and the answer as the script
// receives it. A value stands as written, blanks around it dropped; in
// double quotes it keeps its blanks and takes the escapes \\ \" \t \r \n
// and \xHH.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "../tolunattended.h"

// Parsing splits the text into lines, gathers each bracketed section in one SECTION record, and
// moves it to the caller's vector once the next header or the end of text closes it. A script's
// page is then looked up by kind, title pattern and occurrence, where occurrence 0 stands for
// whichever showing has no entry of its own. Formatting goes the other way, and replacing a file
// goes through a temporary one. This table ties both directions together: it is indexed by
// TOLPAGEKIND, so its order must follow that enum.
static const char* const aszKind[TPK_COUNT] = {"query",    "choice",    "message",   "okcancel",
                                               "timedmsg", "checklist", "radiolist", "twopanel",
                                               "editpath", "listpanel"};

const char* TolPageKindName(TOLPAGEKIND kind) {
  return kind >= 0 && kind < TPK_COUNT ? aszKind[kind] : "?";
}

// The match is exact, letter case included. -1 means no such kind, so check the result before
// casting it to TOLPAGEKIND.
int TolFindPageKind(const char* pszName) {
  for (int k = 0; k < TPK_COUNT; k++)
    if (std::strcmp(aszKind[k], pszName) == 0) return k;
  return -1;
}

// The three message kinds share one slot. A kind without a case of its own lands in TPS_LIST, so a
// new kind needs a case here unless that is its slot.
TOLPAGESLOT TolPageSlot(TOLPAGEKIND kind) {
  switch (kind) {
    case TPK_QUERY: return TPS_QUERY;
    case TPK_CHOICE: return TPS_CHOICE;
    case TPK_MESSAGE:
    case TPK_OKCANCEL:
    case TPK_TIMEDMSG: return TPS_MESSAGE;
    case TPK_CHECKLIST: return TPS_CHECKLIST;
    case TPK_RADIOLIST: return TPS_RADIOLIST;
    case TPK_TWOPANEL: return TPS_TWOPANEL;
    case TPK_EDITPATH: return TPS_EDITPATH;
    default: return TPS_LIST;
  }
}

// ---------------------------------------------------------------- titles

BOOL TolTitleMatches(const std::string& strPattern, const std::string& strTitle) {
  size_t p = 0, t = 0;
  // The last "*" seen and the title position its run currently ends at. Going back to the latest
  // star is enough, so no recursion is needed. With "a*bc" against "abbc", the star first takes
  // nothing, "c" fails on the second "b", the star then takes one "b" and the rest matches.
  size_t pStar = std::string::npos, tStar = 0;
  while (t < strTitle.size()) {
    if (p < strPattern.size() && strPattern[p] == '*') {
      pStar = p++;
      tStar = t;
      continue;
    }
    if (p < strPattern.size()) {
      char c = strPattern[p];
      size_t cchPat = 1;
      BOOL fAny = c == '?';
      // A backslash makes the next pattern character literal, so "\*" matches only a star. A lone
      // backslash at the very end stands for itself.
      if (c == '\\' && p + 1 < strPattern.size()) {
        c = strPattern[p + 1];
        cchPat = 2;
        fAny = FALSE;
      }
      if (fAny || c == strTitle[t]) {
        p += cchPat;
        t++;
        continue;
      }
    }
    // Mismatch, or pattern used up with title left over: without an earlier star there is nothing
    // to retry. Otherwise the star takes one more character and matching resumes just after it.
    if (pStar == std::string::npos) return FALSE;
    p = pStar + 1;
    t = ++tStar;
  }
  while (p < strPattern.size() && strPattern[p] == '*') p++;
  return p == strPattern.size();
}

// Turns a title into a pattern that matches only itself: "Go?" becomes "Go\?". The backslash is
// escaped too, since TolTitleMatches would otherwise take it as an escape.
std::string TolLiteralTitle(const std::string& strTitle) {
  std::string s;
  for (char c : strTitle) {
    if (c == '*' || c == '?' || c == '\\') s += '\\';
    s += c;
  }
  return s;
}

// An entry for this very occurrence wins wherever it stands; failing that, the first matching
// entry with occurrence 0 is used. With entries for 0 and 2, showing 1 gets the former and showing
// 2 the latter. The result points into v, so it lasts only until the vector changes; null means no
// entry fits.
const TOLANSWER* TolFindAnswer(const std::vector<TOLANSWER>& v, TOLPAGEKIND kind,
                               const std::string& strTitle, int iOccurrence) {
  const TOLANSWER* pAny = nullptr;
  for (const TOLANSWER& a : v) {
    if (a.kind != kind || !TolTitleMatches(a.strTitle, strTitle)) continue;
    if (a.iOccurrence == iOccurrence) return &a;
    if (a.iOccurrence == 0 && !pAny) pAny = &a;
  }
  return pAny;
}

// ---------------------------------------------------------------- reading

static std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A value as written: bare, or quoted with escapes. FALSE with the reason
// when a quoted value is broken.
static BOOL ReadValue(const std::string& strRaw, std::string* pstrValue, std::string* pstrWhy) {
  std::string s = Trim(strRaw);
  // Only a leading quote starts escape handling. In a bare value backslashes and later quotes are
  // ordinary characters.
  if (s.empty() || s[0] != '"') {
    *pstrValue = s;
    return TRUE;
  }
  std::string v;
  size_t i = 1;
  for (; i < s.size() && s[i] != '"'; i++) {
    if (s[i] != '\\') {
      v += s[i];
      continue;
    }
    // A backslash as the last character leaves i at the end, so it is reported as a missing
    // closing quote.
    if (++i >= s.size()) break;
    switch (s[i]) {
      case '\\': v += '\\'; break;
      case '"': v += '"'; break;
      case 't': v += '\t'; break;
      case 'r': v += '\r'; break;
      case 'n': v += '\n'; break;
      case 'x': {
        int h1 = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
        int h2 = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        // Both digits are required: "\x41" gives 4 * 16 + 1 = 65, the letter A.
        if (h1 < 0 || h2 < 0 || (h1 == 0 && h2 == 0)) {
          *pstrWhy = "\\x needs two hex digits (not 00)";
          return FALSE;
        }
        v += (char)(h1 * 16 + h2);
        i += 2;
        break;
      }
      default: *pstrWhy = std::string("unknown escape \\") + s[i]; return FALSE;
    }
  }
  if (i >= s.size()) {
    *pstrWhy = "the closing quote is missing";
    return FALSE;
  }
  if (i + 1 != s.size()) {
    *pstrWhy = "text after the closing quote";
    return FALSE;
  }
  *pstrValue = v;
  return TRUE;
}

namespace {
// One section while it is read.
struct SECTION {
  // The header's line number, and also the mark of an open section: lines count from 1, so 0 means
  // none.
  int iLine = 0;
  TOLPAGEKIND kind = TPK_QUERY;
  // Flags rather than tests for empty strings, because "answer =" is a valid, empty answer and
  // still counts as given.
  BOOL fTitle = FALSE, fAnswer = FALSE, fOccurrence = FALSE;
  TOLANSWER a{};
};
}  // namespace

static BOOL Fail(std::string* pstrError, const char* pszName, int iLine, const std::string& s) {
  *pstrError = std::string(pszName) + ":" + std::to_string(iLine) + ": " + s;
  return FALSE;
}

// Checks the open section, appends it and resets the record for the next one; with none open it
// succeeds at once. Duplicates are compared by pattern text, not by what the patterns match, so
// "Pick*" and "Pick the*" may both stand, and the earlier one wins at equal occurrence.
static BOOL EndSection(const char* pszName, SECTION* ps, std::vector<TOLANSWER>* pv,
                       std::string* pstrError) {
  if (!ps->iLine) return TRUE;
  const char* pszKind = TolPageKindName(ps->kind);
  if (!ps->fTitle)
    return Fail(pstrError, pszName, ps->iLine, std::string("[") + pszKind + "] has no title");
  if (!ps->fAnswer)
    return Fail(pstrError, pszName, ps->iLine, std::string("[") + pszKind + "] has no answer");
  for (const TOLANSWER& a : *pv)
    if (a.kind == ps->kind && a.strTitle == ps->a.strTitle && a.iOccurrence == ps->a.iOccurrence)
      return Fail(pstrError, pszName, ps->iLine,
                  std::string("[") + pszKind + "] \"" + a.strTitle +
                      "\" is given twice (first at line " + std::to_string(a.iLine) + ")");
  ps->a.kind = ps->kind;
  ps->a.iLine = ps->iLine;
  pv->push_back(ps->a);
  *ps = SECTION{};
  return TRUE;
}

static BOOL ReadOccurrence(const std::string& strValue, int* piOccurrence) {
  // Six digits at most keep n within 999999, so the sum below cannot overflow an int.
  if (strValue.empty() || strValue.size() > 6) return FALSE;
  int n = 0;
  for (char c : strValue) {
    if (c < '0' || c > '9') return FALSE;
    n = n * 10 + (c - '0');
  }
  *piOccurrence = n;
  // Zero is refused because TolFindAnswer reads it as an entry for no particular occurrence.
  return n > 0;
}

static BOOL ReadKeyLine(const char* pszName, int iLine, const std::string& strLine, SECTION* ps,
                        std::string* pstrError) {
  // The first "=" splits the line, so a value may contain more of them.
  size_t iEq = strLine.find('=');
  if (iEq == std::string::npos)
    return Fail(pstrError, pszName, iLine, "expected \"[kind]\" or \"key = value\"");
  std::string strKey = Trim(strLine.substr(0, iEq));
  if (!ps->iLine) return Fail(pstrError, pszName, iLine, "\"" + strKey + "\" outside an entry");
  std::string strValue, strWhy;
  if (!ReadValue(strLine.substr(iEq + 1), &strValue, &strWhy))
    return Fail(pstrError, pszName, iLine, strKey + ": " + strWhy);
  BOOL* pfSeen = nullptr;
  if (strKey == "title") {
    pfSeen = &ps->fTitle;
    ps->a.strTitle = strValue;
  } else if (strKey == "answer") {
    pfSeen = &ps->fAnswer;
    ps->a.strAnswer = strValue;
  } else if (strKey == "occurrence") {
    pfSeen = &ps->fOccurrence;
    if (!ReadOccurrence(strValue, &ps->a.iOccurrence))
      return Fail(pstrError, pszName, iLine, "occurrence must be a whole number from 1");
  } else {
    return Fail(pstrError, pszName, iLine,
                "unknown key \"" + strKey + "\" (title, occurrence, answer)");
  }
  // The repeated value is already stored by now, but FALSE ends the whole parse and the section is
  // dropped with it.
  if (*pfSeen) return Fail(pstrError, pszName, iLine, strKey + " is given twice in this entry");
  *pfSeen = TRUE;
  return TRUE;
}

// Stops at the first error, with its file and line in pstrError. The vector then still holds the
// sections completed before it, so use it only on TRUE.
BOOL TolParseAnswers(const char* pszName, const std::string& strText, std::vector<TOLANSWER>* pv,
                     std::string* pstrError) {
  pv->clear();
  SECTION sec;
  std::istringstream in(strText);
  std::string strLine;
  int iLine = 0;
  while (std::getline(in, strLine)) {
    iLine++;
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    // The kind is later compared as a C string, which would end early at a NUL.
    if (strLine.find('\0') != std::string::npos)
      return Fail(pstrError, pszName, iLine, "a NUL byte");
    std::string s = Trim(strLine);
    if (s.empty() || s[0] == '#' || s[0] == ';') continue;
    if (s[0] != '[') {
      if (!ReadKeyLine(pszName, iLine, strLine, &sec, pstrError)) return FALSE;
      continue;
    }
    // This also catches a lone "[", so s has at least two characters when the brackets are cut off
    // below.
    if (s.back() != ']') return Fail(pstrError, pszName, iLine, "\"[\" without \"]\"");
    // The previous section is closed before the new kind is looked at, so errors come out in file
    // order and sec is empty when it is filled again.
    if (!EndSection(pszName, &sec, pv, pstrError)) return FALSE;
    std::string strKind = Trim(s.substr(1, s.size() - 2));
    int k = TolFindPageKind(strKind.c_str());
    if (k < 0)
      return Fail(pstrError, pszName, iLine,
                  "unknown page kind \"" + strKind +
                      "\" (query, choice, message, okcancel, timedmsg, checklist, radiolist, "
                      "twopanel, editpath, listpanel)");
    sec.iLine = iLine;
    sec.kind = (TOLPAGEKIND)k;
  }
  // No header follows the last section, so it is closed here.
  return EndSection(pszName, &sec, pv, pstrError);
}

BOOL TolReadAnswersFile(const char* pszFile, std::vector<TOLANSWER>* pv, std::string* pstrError) {
  std::ifstream in(pszFile, std::ios::binary);
  if (!in) {
    *pstrError = std::string(pszFile) + ":0: cannot be read: " + std::strerror(errno);
    return FALSE;
  }
  std::ostringstream ss;
  // An empty file sets the fail state of ss only; its text is then empty and parses to no entries.
  ss << in.rdbuf();
  if (in.bad()) {
    *pstrError = std::string(pszFile) + ":0: cannot be read: " + std::strerror(errno);
    return FALSE;
  }
  return TolParseAnswers(pszFile, ss.str(), pv, pstrError);
}

// ---------------------------------------------------------------- writing

static std::string WriteValue(const std::string& s) {
  // Quotes go on only where ReadValue would otherwise drop the blanks, take a leading quote as
  // syntax or meet a control character. A plain value with backslashes stays bare and unescaped.
  BOOL fQuote = s.empty() || s[0] == '"' || s[0] == ' ' || s[0] == '\t' || s.back() == ' ' ||
                s.back() == '\t';
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) fQuote = TRUE;
  if (!fQuote) return s;
  std::string v = "\"";
  // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, are not taken for control characters.
  for (unsigned char c : s) {
    char szHex[8];
    switch (c) {
      case '\\': v += "\\\\"; break;
      case '"': v += "\\\""; break;
      case '\t': v += "\\t"; break;
      case '\r': v += "\\r"; break;
      case '\n': v += "\\n"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          std::snprintf(szHex, sizeof szHex, "\\x%02x", c);
          v += szHex;
        } else {
          v += (char)c;
        }
    }
  }
  return v + "\"";
}

std::string TolFormatAnswers(const std::vector<TOLANSWER>& v) {
  std::string s;
  for (const TOLANSWER& a : v) {
    s += "\n[" + std::string(TolPageKindName(a.kind)) + "]\n";
    s += "title = " + WriteValue(a.strTitle) + "\n";
    if (a.iOccurrence > 0) s += "occurrence = " + std::to_string(a.iOccurrence) + "\n";
    s += "answer = " + WriteValue(a.strAnswer) + "\n";
  }
  return s;
}

// The copy is "FILE.XXXXXX", as mkstemp makes it beside the file.
#define REPLACE_SUFFIX ".XXXXXX"

static std::string DirOf(const std::string& strFile) {
  size_t iSlash = strFile.rfind('/');
  if (iSlash == std::string::npos) return ".";
  return iSlash == 0 ? "/" : strFile.substr(0, iSlash);
}

static std::string BaseOf(const std::string& strFile) {
  size_t iSlash = strFile.rfind('/');
  return iSlash == std::string::npos ? strFile : strFile.substr(iSlash + 1);
}

// Whatever stands at pszFile may be replaced: nothing, or a regular file of
// the user's own. Renaming over a device, a FIFO or a link would put a file
// in place of what the system or another program relies on (as root,
// "--record /dev/null" would replace /dev/null).
static BOOL MayReplace(const char* pszFile, std::string* pstrWhy) {
  struct stat st;
  if (lstat(pszFile, &st) != 0) {
    if (errno == ENOENT) return TRUE;
    *pstrWhy = std::strerror(errno);
    return FALSE;
  }
  *pstrWhy = TolWhyNotOwnFile(st);
  return pstrWhy->empty();
}

static BOOL WriteWhole(int fd, const std::string& strText) {
  const char* p = strText.data();
  size_t cb = strText.size();
  while (cb > 0) {
    ssize_t n = write(fd, p, cb);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return FALSE;
    }
    p += n;
    cb -= (size_t)n;
  }
  return TRUE;
}

BOOL TolReplaceFile(const char* pszFile, const std::string& strText, std::string* pstrWhy) {
  if (!MayReplace(pszFile, pstrWhy)) return FALSE;
  std::string strTemp = std::string(pszFile) + REPLACE_SUFFIX;
  int fd = mkostemp(strTemp.data(), O_CLOEXEC);
  if (fd < 0) {
    *pstrWhy = std::strerror(errno);
    return FALSE;
  }
  // Held while the copy exists: a copy nobody holds was left by a process
  // that died, and the next recording of the file may remove it.
  flock(fd, LOCK_EX);
  BOOL fOk = fchmod(fd, 0600) == 0 && WriteWhole(fd, strText) && fsync(fd) == 0;
  int iErr = errno;
  if (close(fd) != 0 && fOk) {
    fOk = FALSE;
    iErr = errno;
  }
  *pstrWhy = std::strerror(iErr);
  // Judged again just before the rename: the name may have been taken over
  // since the recording began.
  if (fOk && MayReplace(pszFile, pstrWhy)) {
    if (rename(strTemp.c_str(), pszFile) == 0) return TRUE;
    *pstrWhy = std::strerror(errno);
  }
  unlink(strTemp.c_str());
  return FALSE;
}

static bool IsCopyName(const char* pszName, const std::string& strBase) {
  const size_t cchMark = sizeof REPLACE_SUFFIX - 2;  // the X's
  if (std::strncmp(pszName, strBase.c_str(), strBase.size()) != 0) return false;
  const char* p = pszName + strBase.size();
  if (*p++ != '.' || std::strlen(p) != cchMark) return false;
  for (; *p; p++)
    if (!std::isalnum((unsigned char)*p)) return false;
  return true;
}

// A copy begins as every recording does (or holds only part of that
// beginning, or nothing, when it was killed in its first write); a file of
// the user's that merely has such a name begins otherwise and stays.
static bool BeginsAsCopy(int fd, const std::string& strHead) {
  std::string strRead(strHead.size(), '\0');
  ssize_t cb = pread(fd, strRead.data(), strRead.size(), 0);
  return cb >= 0 && strHead.compare(0, (size_t)cb, strRead, 0, (size_t)cb) == 0;
}

void TolRemoveLeftCopies(const char* pszFile, const std::string& strHead) {
  std::string strBase = BaseOf(pszFile);
  int fdDir = open(DirOf(pszFile).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fdDir < 0) return;
  int fdList = dup(fdDir);
  DIR* pdir = fdList >= 0 ? fdopendir(fdList) : nullptr;
  if (!pdir) {
    if (fdList >= 0) close(fdList);
    close(fdDir);
    return;
  }
  while (struct dirent* pde = readdir(pdir)) {
    if (!IsCopyName(pde->d_name, strBase)) continue;
    int fd = openat(fdDir, pde->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st, stNow;
    if (fstat(fd, &st) == 0 && TolWhyNotOwnFile(st).empty() && st.st_nlink == 1 &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && BeginsAsCopy(fd, strHead) &&
        fstatat(fdDir, pde->d_name, &stNow, AT_SYMLINK_NOFOLLOW) == 0 &&
        stNow.st_dev == st.st_dev && stNow.st_ino == st.st_ino)
      unlinkat(fdDir, pde->d_name, 0);
    close(fd);
  }
  closedir(pdir);
  close(fdDir);
}
