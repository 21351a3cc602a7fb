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
//
// The file is UTF-8 text (a byte-order mark in front is skipped; other
// bytes are written as \xHH), a regular file of at most 16 MiB with lines
// of at most 64 KiB: anything else is refused before a line is taken, so
// that neither a device nor a runaway file can hold the start-up.
#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>

#include "../../platform/toltr.h"
#include "../toldos.h"
#include "tolunattended.h"

// A problem of a file in the user's language: pszFormat is an English text
// marked in the context "Answers", and its arguments. Whoever reads them
// is a person at a terminal; the entries themselves stay as written.
[[gnu::format(printf, 1, 2)]] static std::string Says(const char* pszFormat, ...) {
  const char* pszShown = TolTr("Answers", pszFormat);
  va_list args, argsCopy;
  va_start(args, pszFormat);
  va_copy(argsCopy, args);
  int cch = std::vsnprintf(nullptr, 0, pszShown, argsCopy);
  va_end(argsCopy);
  std::string str(cch > 0 ? (size_t)cch : 0, '\0');
  if (cch > 0) std::vsnprintf(str.data(), str.size() + 1, pszShown, args);
  va_end(args);
  return str;
}

// ---------------------------------------------------------------- titles
//
// A pattern is taken apart at its unescaped "*": the first part must start
// the title, the last must end it, and each one between is found leftmost
// after the one before, which is where a match can always be had if there
// is one. Parts without "?" are found with memmem and parts with "?" with a
// bit-parallel scan of at most 64 positions, so that a match costs time in
// proportion to the title and the pattern, whatever they hold; the reader
// refuses the longer parts with "?" between two stars that would need more.

namespace {
struct TITLEPART {
  std::string str;     // the bytes, escapes taken away
  std::string strAny;  // '?' where the pattern had a "?", else blank
  BOOL fAny = FALSE;
};
}  // namespace

#define TITLE_WILDPART_MAX 64  // bytes of a part with "?" between two "*"

static std::vector<TITLEPART> SplitTitlePattern(const std::string& strPattern) {
  std::vector<TITLEPART> v(1);
  for (size_t p = 0; p < strPattern.size(); p++) {
    char c = strPattern[p];
    if (c == '*') {
      v.emplace_back();
      continue;
    }
    BOOL fAny = c == '?';
    if (c == '\\' && p + 1 < strPattern.size()) c = strPattern[++p];
    v.back().str += fAny ? '\0' : c;
    v.back().strAny += fAny ? '?' : ' ';
    v.back().fAny = v.back().fAny || fAny;
  }
  return v;
}

static BOOL PartAt(const TITLEPART& part, const std::string& strTitle, size_t i) {
  for (size_t k = 0; k < part.str.size(); k++)
    if (part.strAny[k] != '?' && part.str[k] != strTitle[i + k]) return FALSE;
  return TRUE;
}

// Where the part first lies wholly within [iFrom, iTo) of the title.
static size_t FindPart(const TITLEPART& part, const std::string& strTitle, size_t iFrom,
                       size_t iTo) {
  size_t m = part.str.size();
  if (m > iTo - iFrom) return std::string::npos;
  if (!part.fAny) {
    const void* p = memmem(strTitle.data() + iFrom, iTo - iFrom, part.str.data(), m);
    return p ? (size_t)((const char*)p - strTitle.data()) : std::string::npos;
  }
  if (m > TITLE_WILDPART_MAX) {
    // Only a caller that skipped the reader's check comes here.
    for (size_t i = iFrom; i + m <= iTo; i++)
      if (PartAt(part, strTitle, i)) return i;
    return std::string::npos;
  }
  uint64_t aMask[256] = {}, maskAny = 0;
  for (size_t k = 0; k < m; k++) {
    if (part.strAny[k] == '?')
      maskAny |= 1ull << k;
    else
      aMask[(unsigned char)part.str[k]] |= 1ull << k;
  }
  uint64_t d = 0, hit = 1ull << (m - 1);
  for (size_t j = iFrom; j < iTo; j++) {
    d = ((d << 1) | 1) & (aMask[(unsigned char)strTitle[j]] | maskAny);
    if (d & hit) return j + 1 - m;
  }
  return std::string::npos;
}

BOOL TolTitleMatches(const std::string& strPattern, const std::string& strTitle) {
  std::vector<TITLEPART> v = SplitTitlePattern(strPattern);
  size_t cch = strTitle.size();
  const TITLEPART& first = v.front();
  const TITLEPART& last = v.back();
  if (v.size() == 1) return first.str.size() == cch && PartAt(first, strTitle, 0);
  if (first.str.size() + last.str.size() > cch) return FALSE;
  if (!PartAt(first, strTitle, 0) || !PartAt(last, strTitle, cch - last.str.size())) return FALSE;
  size_t iPos = first.str.size(), iEnd = cch - last.str.size();
  for (size_t k = 1; k + 1 < v.size(); k++) {
    if (v[k].str.empty()) continue;
    size_t i = FindPart(v[k], strTitle, iPos, iEnd);
    if (i == std::string::npos) return FALSE;
    iPos = i + v[k].str.size();
  }
  return TRUE;
}

// Why a pattern cannot be used, or empty.
static std::string TitlePatternProblem(const std::string& strPattern) {
  std::vector<TITLEPART> v = SplitTitlePattern(strPattern);
  for (size_t k = 1; k + 1 < v.size(); k++)
    if (v[k].fAny && v[k].str.size() > TITLE_WILDPART_MAX)
      return Says(
          TolTrNoop("Answers",
                    "a part between two \"*\" that holds \"?\" may be at most %d bytes long"),
          TITLE_WILDPART_MAX);
  return "";
}

std::string TolLiteralTitle(const std::string& strTitle) {
  std::string s;
  for (char c : strTitle) {
    if (c == '*' || c == '?' || c == '\\') s += '\\';
    s += c;
  }
  return s;
}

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
        if (h1 < 0 || h2 < 0 || (h1 == 0 && h2 == 0)) {
          *pstrWhy = Says(TolTrNoop("Answers", "\\x needs two hex digits (not 00)"));
          return FALSE;
        }
        v += (char)(h1 * 16 + h2);
        i += 2;
        break;
      }
      default: *pstrWhy = Says(TolTrNoop("Answers", "unknown escape \\%c"), s[i]); return FALSE;
    }
  }
  if (i >= s.size()) {
    *pstrWhy = Says(TolTrNoop("Answers", "the closing quote is missing"));
    return FALSE;
  }
  if (i + 1 != s.size()) {
    *pstrWhy = Says(TolTrNoop("Answers", "text after the closing quote"));
    return FALSE;
  }
  *pstrValue = v;
  return TRUE;
}

namespace {
// One section while it is read; a section with a problem is left out, and
// says nothing more about itself.
struct SECTION {
  int iLine = 0;
  TOLPAGEKIND kind = TPK_QUERY;
  BOOL fTitle = FALSE, fAnswer = FALSE, fOccurrence = FALSE, fBad = FALSE;
  BOOL fSkip = FALSE;  // its head is unusable: its keys are not looked at
  TOLANSWER a{};
};

// What is wrong with a file, each problem as "FILE:LINE: what", in the
// order of the lines.
struct PROBLEMS {
  const char* pszName;
  std::vector<std::string> aLines;
  size_t nMore = 0;
};
}  // namespace

#define ANSWERS_BYTES_MAX (16u << 20)  // a larger file is no answers file
#define ANSWERS_LINE_MAX (64u << 10)
#define ANSWERS_PROBLEMS_MAX 50  // listed; the rest are counted

static void Problem(PROBLEMS* pp, int iLine, const std::string& s) {
  if (pp->aLines.size() >= ANSWERS_PROBLEMS_MAX) {
    pp->nMore++;
    return;
  }
  std::string strWhere = std::string(pp->pszName) + (iLine ? ":" + std::to_string(iLine) : "");
  pp->aLines.push_back(strWhere + ": " + s);
}

static void Problem(PROBLEMS* pp, SECTION* ps, int iLine, const std::string& s) {
  Problem(pp, iLine, s);
  ps->fBad = TRUE;
}

// The length of the valid UTF-8 sequence at s[i], 0 when there is none
// (overlong forms, surrogates and code points past U+10FFFF are none).
static size_t Utf8SequenceAt(const std::string& s, size_t i) {
  unsigned char c = (unsigned char)s[i];
  if (c < 0x80) return 1;
  size_t n = c >= 0xc2 && c <= 0xdf   ? 2
             : c >= 0xe0 && c <= 0xef ? 3
             : c >= 0xf0 && c <= 0xf4 ? 4
                                      : 0;
  if (n == 0 || i + n > s.size()) return 0;
  unsigned char c1 = (unsigned char)s[i + 1];
  unsigned char lo = c == 0xe0 ? 0xa0 : c == 0xf0 ? 0x90 : 0x80;
  unsigned char hi = c == 0xed ? 0x9f : c == 0xf4 ? 0x8f : 0xbf;
  if (c1 < lo || c1 > hi) return 0;
  for (size_t k = 2; k < n; k++)
    if (((unsigned char)s[i + k] & 0xc0) != 0x80) return 0;
  return n;
}

// Characters as a text field counts them: UTF-8 as characters, any other
// text byte for byte.
static size_t CharacterCount(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); n++) {
    size_t cb = Utf8SequenceAt(s, i);
    if (!cb) return s.size();
    i += cb;
  }
  return n;
}

#define QUERY_ENTRY_MAX 250  // characters the Query page's entry field holds

BOOL TolCheckEntryAnswer(const TOLPAGEKINDROW*, const std::string& strAnswer,
                         std::string* pstrWhy) {
  if (CharacterCount(strAnswer) <= QUERY_ENTRY_MAX) return TRUE;
  *pstrWhy = TolTrNoop("Refusal", "the entry field holds at most 250 characters");
  return FALSE;
}

BOOL TolCheckMessageAnswer(const TOLPAGEKINDROW* prow, const std::string& strAnswer,
                           std::string* pstrWhy) {
  BOOL fCancel = prow->kind == TPK_OKCANCEL;
  if (strAnswer == "OK" || (fCancel && strAnswer == "Cancel")) return TRUE;
  *pstrWhy = fCancel ? TolTrNoop("Refusal", "the page answers OK or Cancel")
                     : TolTrNoop("Refusal", "the page answers OK");
  return FALSE;
}

BOOL TolCheckCloseAnswer(const TOLPAGEKINDROW*, const std::string& strAnswer,
                         std::string* pstrWhy) {
  if (strAnswer == "Close") return TRUE;
  *pstrWhy = TolTrNoop("Refusal", "a List page gives no answer; its entry is \"Close\"");
  return FALSE;
}

BOOL TolCheckAnswer(TOLPAGEKIND kind, const std::string& strAnswer, std::string* pstrWhy) {
  const TOLPAGEKINDROW* prow = TolPageKindRow(kind);
  return !prow || !prow->pfnCheck || prow->pfnCheck(prow, strAnswer, pstrWhy);
}

static void EndSection(PROBLEMS* pp, SECTION* ps, std::vector<TOLANSWER>* pv,
                       std::map<std::tuple<int, std::string, int>, int>* pmapSeen) {
  SECTION sec = *ps;
  *ps = SECTION{};
  if (!sec.iLine || sec.fBad) return;
  std::string strKind = std::string("[") + TolPageKindName(sec.kind) + "]";
  if (!sec.fTitle)
    return Problem(pp, sec.iLine, Says(TolTrNoop("Answers", "%s has no title"), strKind.c_str()));
  if (!sec.fAnswer)
    return Problem(pp, sec.iLine, Says(TolTrNoop("Answers", "%s has no answer"), strKind.c_str()));
  auto [it, fNew] = pmapSeen->try_emplace({sec.kind, sec.a.strTitle, sec.a.iOccurrence}, sec.iLine);
  if (!fNew)
    return Problem(pp, sec.iLine,
                   Says(TolTrNoop("Answers", "%s \"%s\" is given twice (first at line %d)"),
                        strKind.c_str(), sec.a.strTitle.c_str(), it->second));
  std::string strWhy;
  // The reason is the English one a refused answer is given over the
  // endpoint; shown here, it is translated.
  if (!TolCheckAnswer(sec.kind, sec.a.strAnswer, &strWhy))
    return Problem(pp, sec.iLine,
                   Says(TolTrNoop("Answers", "%s \"%s\": %s, not \"%s\""), strKind.c_str(),
                        sec.a.strTitle.c_str(), TolTr("Refusal", strWhy.c_str()),
                        sec.a.strAnswer.substr(0, 80).c_str()));
  sec.a.kind = sec.kind;
  sec.a.iLine = sec.iLine;
  pv->push_back(std::move(sec.a));
}

static BOOL ReadOccurrence(const std::string& strValue, int* piOccurrence) {
  if (strValue.empty() || strValue.size() > 6) return FALSE;
  int n = 0;
  for (char c : strValue) {
    if (c < '0' || c > '9') return FALSE;
    n = n * 10 + (c - '0');
  }
  *piOccurrence = n;
  return n > 0;
}

static void ReadKeyLine(PROBLEMS* pp, int iLine, const std::string& strLine, SECTION* ps) {
  size_t iEq = strLine.find('=');
  if (iEq == std::string::npos)
    return Problem(pp, ps, iLine,
                   Says(TolTrNoop("Answers", "expected \"[kind]\" or \"key = value\"")));
  std::string strKey = Trim(strLine.substr(0, iEq));
  if (!ps->iLine)
    return Problem(pp, iLine,
                   Says(TolTrNoop("Answers", "\"%s\" outside an entry"), strKey.c_str()));
  if (ps->fSkip) return;
  std::string strValue, strWhy;
  if (!ReadValue(strLine.substr(iEq + 1), &strValue, &strWhy))
    return Problem(pp, ps, iLine, strKey + ": " + strWhy);
  BOOL* pfSeen = nullptr;
  if (strKey == "title") {
    pfSeen = &ps->fTitle;
    ps->a.strTitle = strValue;
    strWhy = TitlePatternProblem(strValue);
    if (!strWhy.empty()) return Problem(pp, ps, iLine, "title: " + strWhy);
  } else if (strKey == "answer") {
    pfSeen = &ps->fAnswer;
    ps->a.strAnswer = strValue;
  } else if (strKey == "occurrence") {
    pfSeen = &ps->fOccurrence;
    if (!ReadOccurrence(strValue, &ps->a.iOccurrence))
      return Problem(pp, ps, iLine,
                     Says(TolTrNoop("Answers", "occurrence must be a whole number from 1")));
  } else {
    return Problem(pp, ps, iLine,
                   Says(TolTrNoop("Answers", "unknown key \"%s\" (title, occurrence, answer)"),
                        strKey.c_str()));
  }
  if (*pfSeen)
    return Problem(pp, ps, iLine,
                   Says(TolTrNoop("Answers", "%s is given twice in this entry"), strKey.c_str()));
  *pfSeen = TRUE;
}

// Whether a line can be read as text; the problem said when not.
static BOOL TextLine(PROBLEMS* pp, SECTION* ps, int iLine, const std::string& strLine) {
  if (strLine.find('\0') != std::string::npos) {
    Problem(pp, ps, iLine, Says(TolTrNoop("Answers", "a NUL byte")));
    return FALSE;
  }
  for (size_t i = 0; i < strLine.size();) {
    size_t cb = Utf8SequenceAt(strLine, i);
    if (cb) {
      i += cb;
      continue;
    }
    char szByte[8];
    std::snprintf(szByte, sizeof szByte, "%02X", (unsigned char)strLine[i]);
    Problem(pp, ps, iLine,
            Says(TolTrNoop("Answers",
                           "not UTF-8 (byte 0x%s in column %zu); other bytes are written as \\x%s "
                           "in a quoted value"),
                 szByte, i + 1, szByte));
    return FALSE;
  }
  return TRUE;
}

static void ReadLine(PROBLEMS* pp, int iLine, const std::string& strLine, SECTION* ps,
                     std::vector<TOLANSWER>* pv,
                     std::map<std::tuple<int, std::string, int>, int>* pmapSeen) {
  if (!TextLine(pp, ps, iLine, strLine)) return;
  std::string s = Trim(strLine);
  if (s.empty() || s[0] == '#' || s[0] == ';') return;
  if (s[0] != '[') return ReadKeyLine(pp, iLine, strLine, ps);
  EndSection(pp, ps, pv, pmapSeen);
  ps->iLine = iLine;
  ps->fSkip = TRUE;
  if (s.back() != ']')
    return Problem(pp, ps, iLine, Says(TolTrNoop("Answers", "\"[\" without \"]\"")));
  std::string strKind = Trim(s.substr(1, s.size() - 2));
  int k = TolFindPageKind(strKind.c_str());
  if (k < 0)
    return Problem(pp, ps, iLine,
                   Says(TolTrNoop("Answers", "unknown page kind \"%s\" (%s)"), strKind.c_str(),
                        TolPageKindNames().c_str()));
  ps->kind = (TOLPAGEKIND)k;
  ps->fSkip = FALSE;
}

BOOL TolParseAnswers(const char* pszName, const std::string& strText, std::vector<TOLANSWER>* pv,
                     std::string* pstrError) {
  pv->clear();
  PROBLEMS problems{pszName, {}};
  SECTION sec;
  std::map<std::tuple<int, std::string, int>, int> mapSeen;
  if (strText.size() > ANSWERS_BYTES_MAX) {
    Problem(&problems, 0,
            Says(TolTrNoop("Answers", "larger than 16 MiB; an answers file is a short text")));
  } else {
    // A byte-order mark that an editor put in front is no part of the text.
    size_t b = strText.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3 : 0;
    for (int iLine = 1; b < strText.size(); iLine++) {
      size_t e = strText.find('\n', b);
      if (e == std::string::npos) e = strText.size();
      if (e - b > ANSWERS_LINE_MAX) {
        // No line of an answers file comes near; the rest is no text either.
        Problem(&problems, &sec, iLine, Says(TolTrNoop("Answers", "a line longer than 64 KiB")));
        break;
      }
      std::string strLine = strText.substr(b, e - b);
      if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
      ReadLine(&problems, iLine, strLine, &sec, pv, &mapSeen);
      b = e + 1;
    }
    EndSection(&problems, &sec, pv, &mapSeen);
  }
  if (problems.nMore)
    problems.aLines.push_back(std::string(pszName) + ": " +
                              Says(TolTrNoop("Answers", "and %zu more problems"), problems.nMore));
  if (problems.aLines.empty()) return TRUE;
  pv->clear();
  pstrError->clear();
  for (const std::string& s : problems.aLines) *pstrError += (pstrError->empty() ? "" : "\n") + s;
  return FALSE;
}

static BOOL FileProblem(const char* pszFile, const std::string& s, std::string* pstrError) {
  *pstrError = std::string(pszFile) + ": " + s;
  return FALSE;
}

// Why a file of that type is no answers file.
static std::string NotRegular(mode_t mode) {
  if (S_ISDIR(mode)) return Says(TolTrNoop("Answers", "is a directory, not a regular file"));
  if (S_ISCHR(mode)) return Says(TolTrNoop("Answers", "is a character device, not a regular file"));
  if (S_ISBLK(mode)) return Says(TolTrNoop("Answers", "is a block device, not a regular file"));
  if (S_ISFIFO(mode)) return Says(TolTrNoop("Answers", "is a FIFO, not a regular file"));
  if (S_ISSOCK(mode)) return Says(TolTrNoop("Answers", "is a socket, not a regular file"));
  return Says(TolTrNoop("Answers", "is not a regular file"));
}

BOOL TolReadAnswersFile(const char* pszFile, std::vector<TOLANSWER>* pv, std::string* pstrError) {
  pv->clear();
  // Opened without waiting, so that a FIFO cannot hold the start-up; only a
  // regular file of bounded size is read at all.
  int fd = open(pszFile, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0)
    return FileProblem(
        pszFile, Says(TolTrNoop("Answers", "cannot be read: %s"), std::strerror(errno)), pstrError);
  std::string strText;
  struct stat st;
  std::string strWhy;
  if (fstat(fd, &st) != 0)
    strWhy = Says(TolTrNoop("Answers", "cannot be read: %s"), std::strerror(errno));
  else if (!S_ISREG(st.st_mode))
    strWhy = NotRegular(st.st_mode);
  else if (st.st_size > (off_t)ANSWERS_BYTES_MAX)
    strWhy = Says(TolTrNoop("Answers", "larger than 16 MiB; an answers file is a short text"));
  while (strWhy.empty()) {
    char ab[65536];
    ssize_t n = read(fd, ab, sizeof ab);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) strWhy = Says(TolTrNoop("Answers", "cannot be read: %s"), std::strerror(errno));
    if (n <= 0) break;
    strText.append(ab, (size_t)n);
    // A file that grows while it is read stops at the limit all the same.
    if (strText.size() > ANSWERS_BYTES_MAX)
      strWhy = Says(TolTrNoop("Answers", "larger than 16 MiB; an answers file is a short text"));
  }
  close(fd);
  if (!strWhy.empty()) return FileProblem(pszFile, strWhy, pstrError);
  return TolParseAnswers(pszFile, strText, pv, pstrError);
}

// ---------------------------------------------------------------- writing

// A value as the reader takes it back: quoted when blanks at its ends,
// control bytes or bytes that are not UTF-8 (Latin-1 texts of old scripts)
// would not survive as they stand, those bytes then as escapes.
static std::string WriteValue(const std::string& s) {
  BOOL fQuote = s.empty() || s[0] == '"' || s[0] == ' ' || s[0] == '\t' || s.back() == ' ' ||
                s.back() == '\t';
  for (size_t i = 0; i < s.size() && !fQuote; i += std::max<size_t>(Utf8SequenceAt(s, i), 1)) {
    unsigned char c = (unsigned char)s[i];
    if (c < 0x20 || c == 0x7f || !Utf8SequenceAt(s, i)) fQuote = TRUE;
  }
  if (!fQuote) return s;
  std::string v = "\"";
  for (size_t i = 0; i < s.size(); i++) {
    unsigned char c = (unsigned char)s[i];
    char szHex[8];
    size_t cb = Utf8SequenceAt(s, i);
    if (cb > 1) {
      v.append(s, i, cb);
      i += cb - 1;
      continue;
    }
    switch (c) {
      case '\\': v += "\\\\"; break;
      case '"': v += "\\\""; break;
      case '\t': v += "\\t"; break;
      case '\r': v += "\\r"; break;
      case '\n': v += "\\n"; break;
      default:
        if (c < 0x20 || c == 0x7f || !cb) {
          std::snprintf(szHex, sizeof szHex, "\\x%02x", c);
          v += szHex;
        } else {
          v += (char)c;
        }
    }
  }
  return v + "\"";
}

std::string TolVisibleText(const std::string& str) {
  std::string v;
  char szHex[8];
  for (size_t i = 0; i < str.size();) {
    unsigned char c = (unsigned char)str[i];
    size_t cb = Utf8SequenceAt(str, i);
    // C1 controls are control characters in UTF-8 too.
    BOOL fC1 = cb == 2 && c == 0xc2 && (unsigned char)str[i + 1] < 0xa0;
    if (cb > 1 && !fC1) {
      v.append(str, i, cb);
      i += cb;
      continue;
    }
    if (cb == 1 && (c >= 0x20 || c == '\t') && c != 0x7f) {
      v += (char)c;
      i++;
      continue;
    }
    if (fC1) c = (unsigned char)str[++i];
    std::snprintf(szHex, sizeof szHex, fC1 ? "\\u%04x" : "\\x%02x", c);
    v += szHex;
    i++;
  }
  return v;
}

std::string TolFormatAnswers(const std::vector<TOLANSWER>& v) {
  std::string s;
  for (const TOLANSWER& a : v) {
    s += "\n";
    size_t b = 0;
    while (b < a.strComment.size()) {
      size_t e = a.strComment.find('\n', b);
      if (e == std::string::npos) e = a.strComment.size();
      s += "# " + TolVisibleText(a.strComment.substr(b, e - b)) + "\n";
      b = e + 1;
    }
    s += "[" + std::string(TolPageKindName(a.kind)) + "]\n";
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
