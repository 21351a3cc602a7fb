// Unattended runs: the options that set them up, the headless mode, the
// run the command line asks for (a sequence, an application install) and
// the exit status that tells how it went.
#include <strings.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "../tolunattended.h"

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

// Without a window system at all: Qt's offscreen platform, chosen before the
// window system starts.
static BOOL OptionHeadless(const char*) {
  fTolHeadless = TRUE;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
    {"--answers", "FILE", OptionAnswers, "answer pages from FILE"},
    {"--check-answers", "FILE", OptionCheckAnswers, "check FILE as --answers reads it, then exit"},
    {"--unanswered", "ask|default|fail|wait", OptionUnanswered,
     "a page without an entry: ask (shown), default (OK untouched), fail (exit 6), wait "
     "(for tolsend --answer)"},
    {"--record", "FILE", OptionRecord,
     "write every answer given to FILE, as --answers reads it, with each page's text"},
    {"--show-answered", nullptr, OptionShowAnswered,
     "leave pages answered from a file in sight a moment"},
    {"--headless", nullptr, OptionHeadless, "no window; log lines also to standard output"},
    {"--sequence", "NAME", OptionSequence, "start the sequence NAME once start-up is done"},
    {"--install", "APP", OptionInstall, "install the application APP once start-up is done"},
    {"--exit-when-done", nullptr, OptionExitWhenDone, "end when that run has ended"},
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
    return Refuse("--unanswered ask needs a window, and --headless has none");
  // Nobody could answer a page that is left to the user.
  if (fTolHeadless && !fUnansweredGiven) tolUnanswered = TUA_FAIL;
  if (fTolExitWhenDone && strTolSequence.empty() && strTolInstall.empty())
    return Refuse("--exit-when-done needs --sequence or --install");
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
  if (!strTolRecordFile.empty() && !TolReplaceFile(strTolRecordFile.c_str(), TolRecordHeader()))
    return Refuse(strTolRecordFile + ": cannot be written: " + std::strerror(errno));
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

// One output line per log line: line breaks inside a line become blanks.
void TolEchoLogLine(const char* pszText) {
  if (!fTolHeadless || !pszText) return;
  std::string strLine = pszText;
  for (char& c : strLine)
    if (c == '\n' || c == '\r') c = ' ';
  strLine += '\n';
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

// The outcome words the kit's scripts return (see docs/scripts.md).
static int StatusOfOutcome(const char* pszOutcome, const char* pszDone, const char* pszStopped) {
  if (std::strcmp(pszOutcome, pszDone) == 0) return TOL_EXIT_OK;
  if (std::strcmp(pszOutcome, pszStopped) == 0) return TOL_EXIT_STOPPED;
  return TOL_EXIT_FAILED;
}

static void Log(const std::string& s) { LogMessage(s.c_str()); }

// As the Sequence page's Start: tolbatch.cmd START NAME.seq, here waited for.
static int RunSequence(const std::string& strName) {
  char szDir[TOL_PATHMAX];
  struct stat st;
  std::string strFile = SequenceFileOf(strName.c_str());
  if (!GetProgramDir(szDir) || stat((std::string(szDir) + "/" + strFile).c_str(), &st) != 0) {
    Log("There is no sequence \"" + strName + "\" to start.");
    return TOL_EXIT_FAILED;
  }
  Log("Starting the sequence \"" + strName + "\".");
  char szOutcome[64] = "";
  TolRexx("tolbatch.cmd", ("START " + strFile).c_str(), szOutcome, sizeof szOutcome);
  Log("The sequence \"" + strName + "\" ended: " + (szOutcome[0] ? szOutcome : "no outcome") + ".");
  return StatusOfOutcome(szOutcome, "finished", "stopped");
}

// As the Application page's Install: ApplicationEd.cmd INSTALL APP, waited for.
static int RunInstall(const std::string& strApp) {
  Log("Installing \"" + strApp + "\".");
  char szOutcome[64] = "";
  TolRexx("ApplicationEd.cmd", ("INSTALL " + strApp).c_str(), szOutcome, sizeof szOutcome);
  Log("The install of \"" + strApp + "\" ended: " + (szOutcome[0] ? szOutcome : "no outcome") +
      ".");
  return StatusOfOutcome(szOutcome, "installed", "cancelled");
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
