// tolsend: send one message to the display monitor from a shell or a script.
//
//   tolsend [OPTION...] TEXT [FIELD...]
//   tolsend [OPTION...] -            the message from standard input
//   tolsend [OPTION...] --log TEXT...
//   tolsend [OPTION...] --pending
//   tolsend [OPTION...] --answer ID ANSWER
//
// TEXT and the FIELDs are joined with line feeds into one message. With -w,
// tolsend then waits for the user's answer and prints it on standard output;
// a page request is asked in the bound form, on a connection of its own that
// receives that page's answer and nothing else.
//
// The exit code says what happened (see Usage); the REXX functions give the
// same numbers.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../platform/runtimedir.h"
#include "../platform/toltr.h"
#include "helptext.h"
#include "tolclient.h"

// The synopsis, which --help and every usage error begin with.
static const char szUsage[] =
    TolTrNoop("Help",
              "Usage: tolsend [-w] [-t SECONDS] [-l] [-s] TEXT [FIELD...] | - | --log TEXT...\n"
              "       tolsend [-t SECONDS] --pending | --answer ID ANSWER\n");

// The options, one row each: what --help lists, the manual documents and
// the completion offers (a test holds the three to this table).
enum OPTIONID {
  OPT_WAIT,
  OPT_TIMEOUT,
  OPT_LEGACY,
  OPT_START,
  OPT_LOG,
  OPT_PENDING,
  OPT_ANSWER,
  OPT_STDIN,
  OPT_END,
  OPT_HELP,
  OPT_VERSION
};
struct OPTIONROW {
  OPTIONID id;
  const char* pszShort;  // "-w", or null
  const char* pszLong;   // "--wait", or null
  const char* pszValue;  // what follows, for the help; null for nothing
  const char* pszHelp;
};
static const OPTIONROW aOptions[] = {
    {OPT_WAIT, "-w", "--wait", nullptr,
     TolTrNoop("Help", "wait for the answer of the page asked for and print it")},
    {OPT_TIMEOUT, "-t", "--timeout", "SECONDS",
     TolTrNoop(
         "Help",
         "give up after SECONDS (a fraction is fine; default: no limit, 10 s for --pending and "
         "--answer)")},
    {OPT_LEGACY, "-l", "--legacy", nullptr,
     TolTrNoop("Help",
               "with -w: ask the old way, through the monitor's single reply slot and "
               "\"!dialogwait\" (for "
               "monitors older than this client)")},
    {OPT_START, "-s", "--start", nullptr,
     TolTrNoop("Help",
               "start a monitor when none serves this runtime directory, and wait until it does")},
    {OPT_LOG, nullptr, "--log", "TEXT...",
     TolTrNoop("Help", "send the TEXTs, joined by blanks, as a line for the run's log")},
    {OPT_PENDING, nullptr, "--pending", nullptr,
     TolTrNoop("Help",
               "list the pages that wait for an answer: ID, kind and title, their text and answers "
               "below")},
    {OPT_ANSWER, nullptr, "--answer", "ID ANSWER",
     TolTrNoop("Help", "answer the waiting page ID through its controls, as a user would")},
    {OPT_STDIN, "-", nullptr, nullptr,
     TolTrNoop("Help", "read the message from standard input (one final line feed is dropped)")},
    {OPT_END, "--", nullptr, nullptr,
     TolTrNoop("Help", "the next argument is the TEXT, even if it begins with \"-\"")},
    {OPT_HELP, "-h", "--help", nullptr, TolTrNoop("Help", "show this help")},
    {OPT_VERSION, "-V", "--version", nullptr, TolTrNoop("Help", "show the version")},
};

static const char* const aszExitCodes[] = {
    TolTrNoop("Help", "sent; with -w: answered; with --answer: answered"),
    TolTrNoop("Help", "no monitor serves this runtime directory"),
    TolTrNoop("Help", "usage error"),
    TolTrNoop("Help", "time limit passed without an answer"),
    TolTrNoop("Help", "message too long"),
    TolTrNoop("Help", "refused: a page of its kind is already open"),
    TolTrNoop("Help", "unanswered: an unattended run refused to answer the page"),
    TolTrNoop("Help",
              "the page went away unanswered (removed, monitor quit), or too many requests waited"),
    TolTrNoop("Help",
              "the monitor does not understand the bound form (an older monitor; use --legacy)"),
    TolTrNoop("Help", "--answer: refused, an answer that page could never give"),
    TolTrNoop("Help", "--answer: no page waits for an answer with that ID"),
};

static int PrintHelp(void) {
  std::fputs(TolTr("Help", szUsage), stdout);
  std::fputs(
      TolTr("Help",
            "Sends TEXT and the FIELDs, joined by line feeds, to the display monitor as one\n"
            "message; lists and answers the pages that wait for an answer.\n\n"),
      stdout);
  for (const OPTIONROW& row : aOptions) {
    std::string strLeft =
        row.pszShort && row.pszLong
            ? std::string(row.pszShort) + ", " + row.pszLong
            : std::string(row.pszLong ? "    " : "") + (row.pszLong ? row.pszLong : row.pszShort);
    if (row.pszValue) strLeft += std::string(" ") + row.pszValue;
    TolPrintHelpEntry(strLeft, row.pszHelp, HELP_COLUMN);
  }
  std::printf("\n%s\n", TolTr("Help", "Exit status:"));
  for (size_t i = 0; i < sizeof aszExitCodes / sizeof aszExitCodes[0]; i++)
    TolPrintHelpEntry(std::to_string(i), aszExitCodes[i], 6);
  std::printf("\n%s\n", TolTr("Help", "Environment:"));
  TolPrintHelpEntry(
      "TOLVANE_RUNTIME_DIR",
      TolTrNoop("Help",
                "where the monitor's endpoint is looked for (default: $XDG_RUNTIME_DIR/tolvane, "
                "else /tmp/tolvane-UID)"),
      HELP_COLUMN);
  return 0;
}

static const OPTIONROW* FindOptionRow(const std::string& strName) {
  for (const OPTIONROW& row : aOptions)
    if ((row.pszShort && strName == row.pszShort) || (row.pszLong && strName == row.pszLong))
      return &row;
  return nullptr;
}

struct OPTIONS {
  bool fWait = false, fLegacy = false, fStart = false, fLog = false, fStdin = false;
  bool fPending = false, fAnswer = false;
  unsigned ulTimeoutMs = 0;
  int iFirstText = 0;
};

static int UsageError(const char* pszFormat, const char* pszArg) {
  std::fprintf(stderr, "tolsend: ");
  std::fprintf(stderr, TolTr("Error", pszFormat), pszArg);
  std::fprintf(stderr, "\n%s", TolTr("Help", szUsage));
  return TOLC_USAGE;
}

static bool ParseSeconds(const char* psz, unsigned* pulMs) {
  char* pEnd = nullptr;
  errno = 0;
  double d = std::strtod(psz, &pEnd);
  if (errno || pEnd == psz || *pEnd || !std::isfinite(d) || d < 0 || d > 4000000.0) return false;
  *pulMs = (unsigned)std::ceil(d * 1000.0);
  if (d > 0 && *pulMs == 0) *pulMs = 1;
  return true;
}

// Returns -1 to go on, or the exit code.
static int ParseOptions(int argc, char* argv[], OPTIONS* po) {
  int i = 1;
  for (; i < argc; i++) {
    const char* psz = argv[i];
    if (psz[0] != '-' || psz[1] == 0) break;  // TEXT, or "-" for standard input
    const char* pszValue = nullptr;
    std::string strName = psz;
    size_t iEq = strName.find('=');
    if (strName.rfind("--", 0) == 0 && iEq != std::string::npos) {
      pszValue = psz + iEq + 1;
      strName.resize(iEq);
    }
    const OPTIONROW* pRow = FindOptionRow(strName);
    if (!pRow) return UsageError(TolTrNoop("Error", "unknown option '%s'"), psz);
    if (pszValue && pRow->id != OPT_TIMEOUT)
      return UsageError(TolTrNoop("Error", "option '%s' takes no value"), strName.c_str());
    switch (pRow->id) {
      case OPT_END: i++; goto options_done;
      case OPT_HELP: return PrintHelp();
      case OPT_VERSION: std::printf("tolsend %s\n", TOLC_VERSION); return 0;
      case OPT_WAIT: po->fWait = true; break;
      case OPT_LEGACY: po->fLegacy = true; break;
      case OPT_START: po->fStart = true; break;
      case OPT_PENDING: po->fPending = true; break;
      case OPT_LOG:  // everything after it is the text
        po->fLog = true;
        i++;
        goto options_done;
      case OPT_ANSWER:  // ID and ANSWER follow
        po->fAnswer = true;
        i++;
        goto options_done;
      case OPT_TIMEOUT:
        if (!pszValue) {
          if (i + 1 >= argc)
            return UsageError(TolTrNoop("Error", "%s needs a number of seconds"), psz);
          pszValue = argv[++i];
        }
        if (!ParseSeconds(pszValue, &po->ulTimeoutMs))
          return UsageError(TolTrNoop("Error", "not a number of seconds: '%s'"), pszValue);
        break;
      case OPT_STDIN: break;  // not an option word: "-" stops the loop above
    }
  }
options_done:
  if (po->fPending) {
    if (i < argc) return UsageError(TolTrNoop("Error", "--pending takes no TEXT ('%s')"), argv[i]);
    return -1;
  }
  if (po->fAnswer) {
    if (argc - i != 2)
      return UsageError(TolTrNoop("Error", "--answer needs an ID and an ANSWER%s"), "");
    po->iFirstText = i;
    return -1;
  }
  if (!po->fLog && i < argc && std::strcmp(argv[i], "-") == 0) {
    if (i + 1 < argc)
      return UsageError(TolTrNoop("Error", "'-' reads the whole message; no FIELD may follow%s"),
                        "");
    po->fStdin = true;
  }
  if (i >= argc)
    return UsageError(po->fLog ? TolTrNoop("Error", "--log needs a TEXT%s")
                               : TolTrNoop("Error", "no TEXT to send%s"),
                      "");
  po->iFirstText = i;
  return -1;
}

static bool ReadStandardInput(std::string* pstr) {
  char ab[65536];
  for (;;) {
    ssize_t n = read(0, ab, sizeof ab);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    pstr->append(ab, (size_t)n);
    if (pstr->size() > TOLC_MSGMAX + 1) break;  // too long either way
  }
  if (!pstr->empty() && pstr->back() == '\n') pstr->pop_back();
  return true;
}

// ---------------------------------------------------------------- --start

// The monitor beside this program, else the one on PATH.
static std::string MonitorProgram() {
  char sz[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", sz, sizeof sz - 1);
  if (n > 0) {
    sz[n] = 0;
    std::string str(sz);
    str = str.substr(0, str.rfind('/') + 1) + "tolvane";
    if (access(str.c_str(), X_OK) == 0) return str;
  }
  return "tolvane";
}

// A running monitor holds the instance lock of the runtime directory for its
// whole life; asking the lock tells without a connection, which the monitor
// would log as an empty line.
static bool MonitorRuns() {
  char szDir[PATH_MAX], szWhy[PATH_MAX + 64];
  if (!TolRuntimeDir(szDir, sizeof szDir, szWhy, sizeof szWhy)) return false;
  std::string strLock = std::string(szDir) + "/sem32/TOLVANESPECIAL";
  int fd = open(strLock.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool fHeld = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);  // releases the lock if we took it
  return fHeld;
}

static bool EndpointThere() {
  char szPath[PATH_MAX], szWhy[PATH_MAX + 64];
  return TolClientEndpoint(szPath, sizeof szPath, szWhy, sizeof szWhy) && access(szPath, F_OK) == 0;
}

// A monitor detached from our terminal, its output kept off our standard output so
// that a caller reading the answer through a pipe is not held open by it.
static int StartMonitor(unsigned ulTimeoutMs) {
  std::string strProgram = MonitorProgram();
  pid_t pid = fork();
  if (pid < 0) {
    std::fprintf(stderr, TolTr("Error", "tolsend: cannot start %s: %s\n"), strProgram.c_str(),
                 std::strerror(errno));
    return TOLC_NOMONITOR;
  }
  if (pid == 0) {
    setsid();
    int fd = open("/dev/null", O_RDWR);
    if (fd >= 0) {
      dup2(fd, 0);
      dup2(fd, 1);
      if (fd > 2) close(fd);
    }
    if (fork() > 0) _exit(0);  // not our child: nothing to wait for
    execlp(strProgram.c_str(), strProgram.c_str(), (char*)nullptr);
    std::fprintf(stderr, TolTr("Error", "tolsend: cannot start %s: %s\n"), strProgram.c_str(),
                 std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Until the monitor serves, at most the time limit, or 30 s without one.
  unsigned ulWaited = 0, ulLimit = ulTimeoutMs ? ulTimeoutMs : 30000;
  while (ulWaited < ulLimit) {
    if (MonitorRuns() && EndpointThere()) return TOLC_OK;
    usleep(5000);
    ulWaited += 5;
  }
  std::fprintf(
      stderr,
      TolTr("Error", "tolsend: %s started, but it did not serve this runtime directory in time\n"),
      strProgram.c_str());
  return TOLC_NOMONITOR;
}

// ---------------------------------------------------------------- main

static int Say(int rc) {
  std::fprintf(stderr, "tolsend: %s\n", TolClientError(rc));
  return rc;
}

static int PrintAnswer(char* pszAnswer, size_t cbAnswer) {
  std::fwrite(pszAnswer, 1, cbAnswer, stdout);
  std::fputc('\n', stdout);
  std::free(pszAnswer);
  return std::fflush(stdout) == 0 ? TOLC_OK : TOLC_GONE;
}

// ---------------------------------------------------------------- pages that wait

#define PAGECONTROL_TIMEOUT_MS 10000  // without -t: a monitor whose main loop is held

// One request to the monitor's main loop and its one reply: "ok" and what
// follows, or "no=CODE reason".
static int PageControl(const std::string& strMsg, unsigned ulTimeoutMs, std::string* pstrOk) {
  char* pszReply = (char*)std::malloc(TOLC_MSGMAX + 1);
  if (!pszReply) return Say(TOLC_GONE);
  size_t cbReply = 0;
  int rc = TolClientSendEx(strMsg.data(), strMsg.size(), pszReply, TOLC_MSGMAX + 1, &cbReply,
                           ulTimeoutMs ? ulTimeoutMs : PAGECONTROL_TIMEOUT_MS);
  std::string strReply(pszReply, rc == TOLC_OK ? cbReply : 0);
  std::free(pszReply);
  if (rc != TOLC_OK) return Say(rc);
  if (strReply.rfind("ok", 0) == 0) {
    *pstrOk = strReply.size() > 3 ? strReply.substr(3) : "";
    return TOLC_OK;
  }
  if (strReply.rfind("no=", 0) == 0) {
    int rcNo = std::atoi(strReply.c_str() + 3);
    size_t iBlank = strReply.find(' ');
    // The monitor's reason is English, as every text on the endpoint is;
    // the line is for the user.
    const char* pszReason =
        iBlank == std::string::npos ? "" : TolClientShownReason(strReply.c_str() + iBlank + 1);
    if (rcNo == TOLC_REFUSED)
      std::fprintf(stderr, TolTr("Error", "tolsend: refused: %s\n"), pszReason);
    else
      std::fprintf(stderr, "tolsend: %s\n", pszReason);
    return rcNo > 0 && rcNo < 126 ? rcNo : TOLC_GONE;
  }
  std::fputs(TolTr("Error",
                   "tolsend: the monitor does not list or answer waiting pages (an older "
                   "monitor)\n"),
             stderr);
  return TOLC_OLDMONITOR;
}

static int Pending(unsigned ulTimeoutMs) {
  std::string strList;
  int rc = PageControl("!pending", ulTimeoutMs, &strList);
  if (rc != TOLC_OK) return rc;
  std::fwrite(strList.data(), 1, strList.size(), stdout);
  return std::fflush(stdout) == 0 ? TOLC_OK : TOLC_GONE;
}

static int Answer(const char* pszId, const char* pszAnswer, unsigned ulTimeoutMs) {
  std::string strOk;
  if (!*pszId || std::strspn(pszId, "0123456789") != std::strlen(pszId))
    return UsageError(TolTrNoop("Error", "not a page id: '%s' (tolsend --pending lists them)"),
                      pszId);
  std::string strMsg = std::string("!answer ") + pszId + "\n" + pszAnswer;
  if (strMsg.size() > TOLC_MSGMAX) {
    std::fputs(TolTr("Error", "tolsend: the answer is longer than the monitor takes\n"), stderr);
    return TOLC_TOOLONG;
  }
  return PageControl(strMsg, ulTimeoutMs, &strOk);
}

int main(int argc, char* argv[]) {
  // The C library's own texts (strerror) in the language of tolsend's; the
  // seconds of -t are still read with a point, as C reads numbers.
  std::setlocale(LC_MESSAGES, "");
  OPTIONS opt;
  int rc = ParseOptions(argc, argv, &opt);
  if (rc >= 0) return rc;
  if (opt.fPending) return Pending(opt.ulTimeoutMs);
  if (opt.fAnswer) return Answer(argv[opt.iFirstText], argv[opt.iFirstText + 1], opt.ulTimeoutMs);
  std::string strMsg;
  if (opt.fLog) {
    strMsg = "!log ";
    for (int i = opt.iFirstText; i < argc; i++)
      strMsg += (i > opt.iFirstText ? " " : "") + std::string(argv[i]);
  } else if (opt.fStdin) {
    if (!ReadStandardInput(&strMsg)) {
      std::fprintf(stderr, TolTr("Error", "tolsend: cannot read standard input: %s\n"),
                   std::strerror(errno));
      return TOLC_USAGE;
    }
  } else {
    strMsg = argv[opt.iFirstText];
    for (int i = opt.iFirstText + 1; i < argc; i++) strMsg += std::string("\n") + argv[i];
  }
  if (opt.fStart && !MonitorRuns()) {
    rc = StartMonitor(opt.ulTimeoutMs);
    if (rc != TOLC_OK) return rc;
  }
  const char* pMsg = strMsg.data();
  size_t cbMsg = strMsg.size();
  char* pszAnswer = nullptr;
  size_t cbAnswer = 0;
  if (opt.fWait && !opt.fLegacy && TolClientIsPageRequest(pMsg, cbMsg)) {
    rc = TolClientAsk(pMsg, cbMsg, &pszAnswer, &cbAnswer, opt.ulTimeoutMs);
    return rc == TOLC_OK ? PrintAnswer(pszAnswer, cbAnswer) : Say(rc);
  }
  if (TolClientIsDialogWait(pMsg, cbMsg)) {
    // Its own reply is the answer: with -w wait for it, without take what
    // the one try brings.
    if (opt.fWait)
      rc = TolClientWaitAnswer(&pszAnswer, &cbAnswer, 100, opt.ulTimeoutMs);
    else {
      pszAnswer = (char*)std::malloc(TOLC_MSGMAX + 1);
      if (!pszAnswer) return Say(TOLC_GONE);
      rc = TolClientSendEx(pMsg, cbMsg, pszAnswer, TOLC_MSGMAX + 1, &cbAnswer, opt.ulTimeoutMs);
      if (rc == TOLC_OK && cbAnswer >= 3 && std::memcmp(pszAnswer, "dc=", 3) == 0) {
        std::memmove(pszAnswer, pszAnswer + 3, cbAnswer - 3);
        return PrintAnswer(pszAnswer, cbAnswer - 3);
      }
      std::free(pszAnswer);
      return rc == TOLC_OK ? TOLC_OK : Say(rc);
    }
    return rc == TOLC_OK ? PrintAnswer(pszAnswer, cbAnswer) : Say(rc);
  }
  rc = TolClientSendEx(pMsg, cbMsg, nullptr, 0, nullptr, opt.ulTimeoutMs);
  if (rc != TOLC_OK) return Say(rc);
  if (!opt.fWait) return TOLC_OK;
  rc = TolClientWaitAnswer(&pszAnswer, &cbAnswer, 100, opt.ulTimeoutMs);
  return rc == TOLC_OK ? PrintAnswer(pszAnswer, cbAnswer) : Say(rc);
}
