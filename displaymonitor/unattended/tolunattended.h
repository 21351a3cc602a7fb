// Unattended runs: answers from a file, the recording of a run's answers,
// the headless mode, and the run that the command line asks for (a
// sequence, an application install) with its exit status.
#pragma once

#include <string>
#include <vector>

#include "../../platform/dos.h"
#include "../../platform/pm.h"
#include "../pagekinds.h"
#include "../tolinit.h"

// ---------------------------------------------------------------- page kinds
// The kinds and their windows are rows of aTolPageKinds (pagekinds.h). How
// a page is answered and described follows one of these rules (answerpage):
// the entry's text (Query), one of the choice buttons, OK or Cancel of the
// Message page, items ticked in list order, one item picked, every item of
// the Two Panel list with its tick, the Edit Path list, Close of the List.
BOOL TolAnswerEntry(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strAnswer,
                    std::string* pstrWhy);
BOOL TolAnswerChoice(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strAnswer,
                     std::string* pstrWhy);
BOOL TolAnswerMessage(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strAnswer,
                      std::string* pstrWhy);
BOOL TolAnswerTicks(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strAnswer,
                    std::string* pstrWhy);
BOOL TolAnswerOneItem(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strAnswer,
                      std::string* pstrWhy);
BOOL TolAnswerTwoPanel(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strAnswer,
                       std::string* pstrWhy);
BOOL TolAnswerEditPath(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strAnswer,
                       std::string* pstrWhy);
BOOL TolAnswerClose(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strAnswer,
                    std::string* pstrWhy);
void TolDescribeEntry(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strDefault,
                      std::vector<std::string>* pv);
void TolDescribeChoice(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strDefault,
                       std::vector<std::string>* pv);
void TolDescribeMessage(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strDefault,
                        std::vector<std::string>* pv);
void TolDescribeTicks(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strDefault,
                      std::vector<std::string>* pv);
void TolDescribeOneItem(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strDefault,
                        std::vector<std::string>* pv);
void TolDescribeTwoPanel(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strDefault,
                         std::vector<std::string>* pv);
void TolDescribeEditPath(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strDefault,
                         std::vector<std::string>* pv);
void TolDescribeClose(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strDefault,
                      std::vector<std::string>* pv);

// The private message that applies an answer to a page once the items it
// posted to itself have come in; mp1 is a heap record the handler owns.
#define UM_ANSWERPAGE (WM_USER + 231)

// ---------------------------------------------------------------- answers files (tolutil/answers)
struct TOLANSWER {
  TOLPAGEKIND kind;
  std::string strTitle;      // exact, or with "*" and "?" as wildcards ("\" makes them literal)
  int iOccurrence;           // 0: any occurrence
  std::string strAnswer;     // the bytes the script receives after "dc="
  int iLine;                 // where the entry starts in its file
  std::string strComment{};  // lines written above the entry as comments (a recording's)
};

// Reads an answers file: a regular file of at most 16 MiB, UTF-8 text with
// lines of at most 64 KiB. On failure, pstrError holds one line per problem,
// "FILE:LINE: what is wrong" ("FILE: what" when the file as a whole cannot
// be used), and no entry is taken.
BOOL TolReadAnswersFile(const char* pszFile, std::vector<TOLANSWER>* pv, std::string* pstrError);
// Reads answers from a text already in memory (pszName stands for the file),
// with the same limits and checks.
BOOL TolParseAnswers(const char* pszName, const std::string& strText, std::vector<TOLANSWER>* pv,
                     std::string* pstrError);
// Whether an answer can be given by a page of this kind, as far as that can
// be told without the page (the answers of the message kinds and the List
// page, the length of a query's answer); FALSE with the reason when not.
BOOL TolCheckAnswer(TOLPAGEKIND kind, const std::string& strAnswer, std::string* pstrWhy);
// The checks of the kinds that have one (the rows' pfnCheck): the length of
// a Query page's answer, the answers of the message kinds, the List page's.
BOOL TolCheckEntryAnswer(const TOLPAGEKINDROW* prow, const std::string& strAnswer,
                         std::string* pstrWhy);
BOOL TolCheckMessageAnswer(const TOLPAGEKINDROW* prow, const std::string& strAnswer,
                           std::string* pstrWhy);
BOOL TolCheckCloseAnswer(const TOLPAGEKINDROW* prow, const std::string& strAnswer,
                         std::string* pstrWhy);
// The entries in the file's format.
std::string TolFormatAnswers(const std::vector<TOLANSWER>& v);
// Whether a title pattern of an entry takes a page's title.
BOOL TolTitleMatches(const std::string& strPattern, const std::string& strTitle);
// A title written so that it matches only itself.
std::string TolLiteralTitle(const std::string& strTitle);
// The entry for the iOccurrence-th request of this kind and title: one that
// names the occurrence before one that names none, the first in the file
// among equals; null when there is none.
const TOLANSWER* TolFindAnswer(const std::vector<TOLANSWER>& v, TOLPAGEKIND kind,
                               const std::string& strTitle, int iOccurrence);
// Replaces a file with the given text as a whole or not at all, through a
// copy beside it that is renamed over it; only a regular file of the
// user's own is replaced. On failure pstrWhy says why.
BOOL TolReplaceFile(const char* pszFile, const std::string& strText, std::string* pstrWhy);
// Removes the copies that replacing pszFile left when the process that made
// them was killed: those that nobody holds any more and that hold nothing
// but the start of strHead.
void TolRemoveLeftCopies(const char* pszFile, const std::string& strHead);

// ---------------------------------------------------------------- the run's settings
// (tolutil/unattended)
enum TOLUNANSWERED { TUA_ASK, TUA_DEFAULT, TUA_FAIL, TUA_WAIT };

// Exit statuses of a run.
#define TOL_EXIT_OK 0
#define TOL_EXIT_STARTUP 1     // start-up failed, or another instance runs
#define TOL_EXIT_USAGE 2       // bad command line, or an answers file that cannot be used
#define TOL_EXIT_FAILED 3      // the sequence or the install failed, or could not start
#define TOL_EXIT_STOPPED 4     // the sequence was stopped, or the install cancelled
#define TOL_EXIT_UNANSWERED 6  // a page went unanswered, or its entry was refused

// The options of unattended runs: rows of the command line's option table
// (tolinit), between the general ones and those of the monitor's files.
extern const TOLOPTION aUnattendedOptions[];
extern const size_t cUnattendedOptions;
// After the options: reads the answers file, checks the combination and
// prepares the recording. -1 to go on, else the exit status (said on stderr).
int TolCheckUnattendedOptions(void);
// Forgets every unattended setting (tests run several configurations in one
// process).
void TolResetUnattended(void);

extern BOOL fTolHeadless;
extern BOOL fTolShowAnswered;
extern BOOL fTolExitWhenDone;
extern TOLUNANSWERED tolUnanswered;
extern std::string strTolAnswersFile;
extern std::string strTolRecordFile;
extern std::string strTolSequence;
extern std::string strTolInstall;
extern std::vector<TOLANSWER> aTolAnswers;

// In an unattended run a message box's text goes to the log; FALSE when the
// box is to be shown.
BOOL TolMessageUnattended(const char* pszText);
// Log lines also go to standard output in headless mode.
void TolEchoLogLine(const char* pszText);
// A log line as standard output shows it: one line, control bytes but the
// tab as \xHH.
std::string TolShownLogLine(const char* pszText);
// Starts the sequence and the install that the command line asks for, in a
// thread of their own, once start-up is done.
void TolStartUnattendedRun(void);
// The exit status of the run so far.
int TolRunStatus(void);
// Raises the run's exit status to at least iStatus.
void TolFailRun(int iStatus);

// ---------------------------------------------------------------- the pages' hooks
// (tolutil/answerpage)
// Called by a page's builder once the page exists: looks up the answer and
// queues it, or leaves the page to the user, after --unanswered.
void TolPageShown(TOLPAGEKIND kind, const char* pszTitle);
// Called by a page on its way to answer: records the answer. FALSE when the
// page is being removed unanswered and must not give it.
BOOL TolPageAnswered(TOLPAGESLOT slot, const char* pszAnswer);
// UM_ANSWERPAGE.
void TolApplyAnswer(void* pvAnswer);
// UM_PAGECONTROL: "!pending" lists the pages that wait for an answer, each
// as "ID<TAB>KIND<TAB>TITLE" with its text and answers indented below;
// "!answer ID\nANSWER" answers one through its controls, with the checks of
// an answers file's entry. The reply ("ok" and the list, "ok", or "no=CODE
// reason") goes on the client's connection, which is then closed.
void TolServePageControl(char* pszRequest, HCONN hconn);
// A text as a listing or a comment shows it: UTF-8 as it stands, control
// characters and bytes that are not UTF-8 as escapes.
std::string TolVisibleText(const std::string& str);
// Forgets the pages asked so far and the answers recorded.
void TolResetAnswerPages(void);
// The comment that opens a recording.
std::string TolRecordHeader(void);
// The one way a page is left unanswered in an unattended run: no answer is
// given, the page is logged and removed, and the run's exit status becomes
// TOL_EXIT_UNANSWERED; with --exit-when-done the monitor then ends, since
// the script that asked can never be answered. pszReason, a text marked
// for the client's translation, goes to the asker and the log in English.
void TolLeaveUnanswered(TOLPAGESLOT slot, const char* pszReason);
// The Two Panel page's state of item i: 0 unchecked, 1 checked, 2 heading;
// -1 without such an item (twopanel).
LONG TolTwoPanelState(LONG i);
// The Edit Path page's path as it came (editpath).
const char* TolEditPathOriginal(void);
