// Unattended runs: the options that set them up, the headless mode, the
// run the command line asks for (a sequence, an application install) and
// the exit status that tells how it went.
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "../../platform/dos.h"
#include "../../platform/frontend.h"
#include "../../platform/pm.h"
#include "../toldlg/pages.h"
#include "../tolinit.h"
#include "../tolrexx.h"
#include "../tolutil/dirs.h"
#include "../tolutil/identity.h"
#include "../tolutil/post.h"
#include "tolunattended.h"
#include "../../platform/toltr.h"

BOOL fTolHeadless = FALSE;
BOOL fTolShowAnswered = FALSE;
BOOL fTolExitWhenDone = FALSE;
TOLUNANSWERED tolUnanswered = TUA_ASK;
std::string strTolAnswersFile;
std::string strTolRecordFile;
std::string strTolSequence;
std::string strTolInstall;
std::vector<TOLANSWER> aTolAnswers;

#define UNATTENDED_STACK (8 * 1024 * 1024)  // the interpreter runs on it

static BOOL fUnansweredGiven = FALSE;
static std::atomic<int> iRunStatus{TOL_EXIT_OK};

// ---------------------------------------------------------------- options

static BOOL OptionAnswers(const char* pszValue) {
  strTolAnswersFile = pszValue;
  return !strTolAnswersFile.empty();
}

static std::string strCheckAnswersFile;

static BOOL OptionCheckAnswers(const char* pszValue) {
  strCheckAnswersFile = pszValue;
  return !strCheckAnswersFile.empty();
}

static BOOL OptionUnanswered(const char* pszValue) {
  static const char* const aszPolicy[] = {"ask", "default", "fail", "wait"};
  for (int i = 0; i < 4; i++)
    if (std::strcmp(pszValue, aszPolicy[i]) == 0) {
      tolUnanswered = (TOLUNANSWERED)i;
      fUnansweredGiven = TRUE;
      return TRUE;
    }
  return FALSE;
}

static BOOL OptionRecord(const char* pszValue) {
  strTolRecordFile = pszValue;
  return !strTolRecordFile.empty();
}

static BOOL OptionShowAnswered(const char*) {
  fTolShowAnswered = TRUE;
  return TRUE;
}

// Without any output: the pages' logic runs in a window system that draws
// nothing, chosen before the window system starts.
static BOOL OptionHeadless(const char*) {
  fTolHeadless = TRUE;
  TolSelectNoOutput();
  return TRUE;
}

static BOOL OptionSequence(const char* pszValue) {
  strTolSequence = pszValue;
  // The Sequence page lists NAME for NAME.seq; either is taken.
  if (strTolSequence.size() > 4 &&
      strcasecmp(strTolSequence.c_str() + strTolSequence.size() - 4, ".seq") == 0)
    strTolSequence.resize(strTolSequence.size() - 4);
  return !strTolSequence.empty() && strTolSequence.find('/') == std::string::npos;
}

static BOOL OptionInstall(const char* pszValue) {
  strTolInstall = pszValue;
  return !strTolInstall.empty();
}

static BOOL OptionExitWhenDone(const char*) {
  fTolExitWhenDone = TRUE;
  return TRUE;
}

const TOLOPTION aUnattendedOptions[] = {
    {"--answers", "FILE", OptionAnswers, TolTrNoop("Help", "answer pages from FILE")},
    {"--check-answers", "FILE", OptionCheckAnswers,
     TolTrNoop("Help", "check FILE as --answers reads it, then exit")},
    {"--unanswered", "ask|default|fail|wait", OptionUnanswered,
     TolTrNoop("Help",
               "a page without an entry: ask (shown), default (OK untouched), fail (exit 6), wait "
               "(for tolsend --answer)")},
    {"--record", "FILE", OptionRecord,
     TolTrNoop("Help",
               "write every answer given to FILE, as --answers reads it, with each page's text")},
    {"--show-answered", nullptr, OptionShowAnswered,
     TolTrNoop("Help", "leave pages answered from a file in sight a moment")},
    {"--headless", nullptr, OptionHeadless,
     TolTrNoop("Help", "no window; log lines also to standard output")},
    {"--sequence", "NAME", OptionSequence,
     TolTrNoop("Help", "start the sequence NAME once start-up is done")},
    {"--install", "APP", OptionInstall,
     TolTrNoop("Help", "install the application APP once start-up is done")},
    {"--exit-when-done", nullptr, OptionExitWhenDone,
     TolTrNoop("Help", "end when that run has ended")},
};
const size_t cUnattendedOptions = sizeof aUnattendedOptions / sizeof aUnattendedOptions[0];

static int Refuse(const std::string& strText) {
  std::fprintf(stderr, "tolvane: %s\n", strText.c_str());
  return TOL_EXIT_USAGE;
}

std::string TolRecordHeader(void) {
  return "# Answers recorded by tolvane. Replay them with: tolvane --answers FILE\n";
}

// Every problem of the file on standard output, one FILE:LINE line each.
static int CheckAnswersFile(const std::string& strFile) {
  std::vector<TOLANSWER> v;
  std::string strError;
  if (TolReadAnswersFile(strFile.c_str(), &v, &strError)) return TOL_EXIT_OK;
  std::printf("%s\n", strError.c_str());
  return TOL_EXIT_USAGE;
}

int TolCheckUnattendedOptions(void) {
  if (!strCheckAnswersFile.empty()) return CheckAnswersFile(strCheckAnswersFile);
  if (fTolHeadless && fUnansweredGiven && tolUnanswered == TUA_ASK)
    return Refuse(TolTr("Error", "--unanswered ask needs a window, and --headless has none"));
  // Nobody could answer a page that is left to the user.
  if (fTolHeadless && !fUnansweredGiven) tolUnanswered = TUA_FAIL;
  if (fTolExitWhenDone && strTolSequence.empty() && strTolInstall.empty())
    return Refuse(TolTr("Error", "--exit-when-done needs --sequence or --install"));
  if (!strTolAnswersFile.empty()) {
    std::string strError;
    if (!TolReadAnswersFile(strTolAnswersFile.c_str(), &aTolAnswers, &strError)) {
      // One line per problem, each as the first.
      size_t b = 0, e;
      while ((e = strError.find('\n', b)) != std::string::npos) {
        Refuse(strError.substr(b, e - b));
        b = e + 1;
      }
      return Refuse(strError.substr(b));
    }
  }
  // A file that cannot be written is said now, not after the first answer.
  if (!strTolRecordFile.empty()) {
    std::string strWhy;
    TolRemoveLeftCopies(strTolRecordFile.c_str(), TolRecordHeader());
    if (!TolReplaceFile(strTolRecordFile.c_str(), TolRecordHeader(), &strWhy)) {
      std::vector<char> ach(strTolRecordFile.size() + strWhy.size() + 200);
      std::snprintf(ach.data(), ach.size(), TolTr("Error", "%s: cannot be written: %s"),
                    strTolRecordFile.c_str(), strWhy.c_str());
      return Refuse(ach.data());
    }
  }
  return -1;
}

void TolResetUnattended(void) {
  fTolHeadless = FALSE;
  fTolShowAnswered = FALSE;
  fTolExitWhenDone = FALSE;
  tolUnanswered = TUA_ASK;
  fUnansweredGiven = FALSE;
  strTolAnswersFile.clear();
  strCheckAnswersFile.clear();
  strTolRecordFile.clear();
  strTolSequence.clear();
  strTolInstall.clear();
  aTolAnswers.clear();
  iRunStatus = TOL_EXIT_OK;
  TolResetAnswerPages();
}

// ---------------------------------------------------------------- headless

// Whether the text is UTF-8 throughout, as the Log page decides how to show
// a line.
static bool IsUtf8(const std::string& str) {
  const unsigned char* p = (const unsigned char*)str.data();
  size_t cb = str.size();
  for (size_t i = 0; i < cb;) {
    unsigned char c = p[i];
    size_t n = c < 0x80             ? 1
               : (c & 0xE0) == 0xC0 ? 2
               : (c & 0xF0) == 0xE0 ? 3
               : (c & 0xF8) == 0xF0 ? 4
                                    : 0;
    if (n == 0 || n > cb - i) return false;
    uint32_t ch = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
    for (size_t k = 1; k < n; k++) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      ch = (ch << 6) | (p[i + k] & 0x3Fu);
    }
    static const uint32_t aulMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ch < aulMin[n] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

static void AppendEscape(std::string* pstr, unsigned char c) {
  char szHex[8];
  std::snprintf(szHex, sizeof szHex, "\\x%02x", c);
  *pstr += szHex;
}

// The line as a terminal may show it: a script's text must not move the
// cursor, clear the screen, set the title or the clipboard (OSC 52) of the
// terminal that standard output goes to, nor of one a copy of it is shown
// on later. C0 controls but the tab, DEL and the C1 controls (bytes 0x80 to
// 0x9F where the line is read as Latin-1, U+0080 to U+009F where it is
// UTF-8) are written as \xHH of their bytes; line breaks become blanks, so
// that each log line is one output line.
std::string TolShownLogLine(const char* pszText) {
  std::string strIn = pszText, strOut;
  strOut.reserve(strIn.size());
  bool fUtf8 = IsUtf8(strIn);
  for (size_t i = 0; i < strIn.size(); i++) {
    unsigned char c = (unsigned char)strIn[i];
    if (c == '\n' || c == '\r')
      strOut += ' ';
    else if ((c < 0x20 && c != '\t') || c == 0x7F || (!fUtf8 && c >= 0x80 && c < 0xA0))
      AppendEscape(&strOut, c);
    else if (fUtf8 && c == 0xC2 && i + 1 < strIn.size() && (unsigned char)strIn[i + 1] < 0xA0) {
      AppendEscape(&strOut, c);
      AppendEscape(&strOut, (unsigned char)strIn[++i]);
    } else {
      strOut += (char)c;
    }
  }
  return strOut;
}

// One output line per log line, as TolShownLogLine shows it; the run log
// file keeps the bytes as they came.
void TolEchoLogLine(const char* pszText) {
  if (!fTolHeadless || !pszText) return;
  std::string strLine = TolShownLogLine(pszText) + '\n';
  std::fwrite(strLine.data(), 1, strLine.size(), stdout);
  std::fflush(stdout);
}

// A message box would hold an unattended run until somebody closes it:
// its text goes to the log instead.
BOOL TolMessageUnattended(const char* pszText) {
  if (!fTolHeadless && tolUnanswered == TUA_ASK) return FALSE;
  LogMessage(pszText);
  return TRUE;
}

// ---------------------------------------------------------------- the run

int TolRunStatus(void) { return iRunStatus; }

void TolFailRun(int iStatus) {
  int iOld = iRunStatus;
  while (iStatus > iOld && !iRunStatus.compare_exchange_weak(iOld, iStatus)) {
  }
}

// The outcome words the kit's scripts return (see docs/scripts.md), with
// the exit status each gives.
struct OUTCOME {
  const char* pszWord;
  int iStatus;
};
static const OUTCOME aSequenceOutcomes[] = {{"finished", TOL_EXIT_OK},
                                            {"stopped", TOL_EXIT_STOPPED},
                                            {"failed", TOL_EXIT_FAILED},
                                            {"refused", TOL_EXIT_FAILED}};
static const OUTCOME aInstallOutcomes[] = {{"installed", TOL_EXIT_OK},
                                           {"cancelled", TOL_EXIT_STOPPED},
                                           {"failed", TOL_EXIT_FAILED},
                                           {"unknown", TOL_EXIT_FAILED}};

// "a, b, c or d", each word quoted.
static std::string ListOf(const std::vector<std::string>& vWords, const char* pszLast) {
  std::string str;
  for (size_t i = 0; i < vWords.size(); i++) {
    if (i > 0) str += i + 1 == vWords.size() ? pszLast : ", ";
    str += "\"" + vWords[i] + "\"";
  }
  return str;
}

template <size_t N>
static std::string WordsOf(const OUTCOME (&aOutcomes)[N]) {
  std::vector<std::string> vWords;
  for (const OUTCOME& o : aOutcomes) vWords.push_back(o.pszWord);
  return ListOf(vWords, " or ");
}

// The line that says how the run ended, and its exit status. A word the
// monitor does not know fails the run, and the line says which words it
// knows, so that a kit's author sees what the script should have returned.
template <size_t N>
static int JudgeOutcome(const std::string& strWhat, const char* pszOutcome,
                        const OUTCOME (&aOutcomes)[N], std::string* pstrLine) {
  for (const OUTCOME& o : aOutcomes)
    if (std::strcmp(pszOutcome, o.pszWord) == 0) {
      *pstrLine = strWhat + " ended: " + pszOutcome + ".";
      return o.iStatus;
    }
  if (pszOutcome[0])
    *pstrLine = strWhat + " ended: \"" + pszOutcome + "\" is not an outcome word (";
  else
    *pstrLine = strWhat + " ended: its script returned no outcome word (";
  *pstrLine += WordsOf(aOutcomes) + "); the run counts as failed.";
  return TOL_EXIT_FAILED;
}

static void Log(const std::string& s) { LogMessage(s.c_str()); }

// The outcome of a run follows every line its script sent, even those
// still on their way when the script returned; the monitor quits only
// after it.
static void LogAfterScript(const std::string& s) { TolLogAfterClients(s.c_str()); }

// At most this many of a program directory's sequences are named when the
// one asked for is not among them.
#define UNATTENDED_NAMESMAX 20

// The sequence asked for is not there: where it was looked for, and what
// is there instead. Names match in their letter case, as the page lists
// them; a name that differs only in case is pointed out.
static std::string NoSuchSequence(const std::string& strName, const char* pszDir) {
  std::vector<std::string> vNames = TolSequenceNames(pszDir);
  std::string strLine = "There is no sequence \"" + strName + "\" to start in " + pszDir;
  if (vNames.empty()) return strLine + ": it holds no sequence file (NAME.seq).";
  auto itOther = std::find_if(vNames.begin(), vNames.end(), [&](const std::string& strOther) {
    return strcasecmp(strOther.c_str(), strName.c_str()) == 0;
  });
  if (itOther != vNames.end())
    return strLine + "; names match in their letter case: did you mean \"" + *itOther + "\"?";
  size_t nMore = vNames.size() > UNATTENDED_NAMESMAX ? vNames.size() - UNATTENDED_NAMESMAX : 0;
  vNames.resize(vNames.size() - nMore);
  strLine += "; the sequences there: " + ListOf(vNames, " and ");
  if (nMore) strLine += " and " + std::to_string(nMore) + " more";
  return strLine + ".";
}

// As the Sequence page's Start: tolbatch.cmd START NAME.seq, here waited for.
static int RunSequence(const std::string& strName) {
  char szDir[TOL_PATHMAX];
  struct stat st;
  std::string strFile = SequenceFileOf(strName.c_str());
  if (!GetProgramDir(szDir)) szDir[0] = 0;
  if (!szDir[0] || stat((std::string(szDir) + "/" + strFile).c_str(), &st) != 0) {
    Log(NoSuchSequence(strName, szDir));
    return TOL_EXIT_FAILED;
  }
  Log("Starting the sequence \"" + strName + "\".");
  char szOutcome[64] = "";
  TolRexx("tolbatch.cmd", ("START " + strFile).c_str(), szOutcome, sizeof szOutcome);
  std::string strLine;
  int iStatus =
      JudgeOutcome("The sequence \"" + strName + "\"", szOutcome, aSequenceOutcomes, &strLine);
  LogAfterScript(strLine);
  return iStatus;
}

// As the Application page's Install: ApplicationEd.cmd INSTALL APP, waited for.
static int RunInstall(const std::string& strApp) {
  Log("Installing \"" + strApp + "\".");
  char szOutcome[64] = "";
  TolRexx("ApplicationEd.cmd", ("INSTALL " + strApp).c_str(), szOutcome, sizeof szOutcome);
  std::string strLine;
  int iStatus =
      JudgeOutcome("The install of \"" + strApp + "\"", szOutcome, aInstallOutcomes, &strLine);
  LogAfterScript(strLine);
  return iStatus;
}

static void UnattendedRunProc(ULONG) {
  HAB habThread = WinInitialize(0);
  HMQ hmqThread = WinCreateMsgQueue(habThread, 0);
  TolSetOriginalDir();
  int iStatus = TOL_EXIT_OK;
  if (!strTolSequence.empty()) iStatus = RunSequence(strTolSequence);
  // An install after a sequence that went wrong would build on sand.
  if (!strTolInstall.empty() && iStatus == TOL_EXIT_OK) iStatus = RunInstall(strTolInstall);
  TolFailRun(iStatus);
  if (fTolExitWhenDone) TolvaneQuit();
  WinDestroyMsgQueue(hmqThread);
  WinTerminate(habThread);
}

void TolStartUnattendedRun(void) {
  if (strTolSequence.empty() && strTolInstall.empty()) return;
  TID tid;
  if (DosCreateThread(&tid, UnattendedRunProc, 0, 0, UNATTENDED_STACK) != NO_ERROR) {
    LogMessage("Could not start the unattended run");
    TolFailRun(TOL_EXIT_FAILED);
    if (fTolExitWhenDone) TolvaneQuit();
  }
}
