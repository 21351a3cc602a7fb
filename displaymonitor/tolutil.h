// Shared declarations of the display monitor: the private main-queue
// messages, the process-wide globals and the functions that modules call
// across their borders.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../platform/dos.h"
#include "../platform/pm.h"
#include "../platform/pmgpi.h"
#include "pagekinds.h"

// ---------------------------------------------------------------- texts
// Texts are owned by std::string, lists of them by std::vector<std::string>.
// A text that comes from the C heap (what a post carries, a field of
// parsePipeArg, a list item's copy) is held in a TOLTEXT, which frees it
// when it goes; a plain char* only ever borrows.
struct TOLFREE {
  void operator()(char* psz) const { std::free(psz); }
};
typedef std::unique_ptr<char, TOLFREE> TOLTEXT;

// ---------------------------------------------------------------- identity
#define TOL_APPNAME "Tolvane Special"
#define TOL_TITLE "Tolvane Special Display Monitor"
#define TOL_VERSION "v0.67"
#define TOL_INFO "Tolvane Special v0.67"
#define TOL_SIGNATURE "@#Fennick:v0.67#@Tolvane Special display monitor"
#define TOL_PIPENAME "\\pipe\\tolvane"
#define TOL_SEMNAME "\\SEM32\\TOLVANESPECIAL"
#define TOL_WINPOS_KEY "Display Parameters"
#define TOL_PATHMAX 260
#define TOL_MSGMAX 60000                // one pipe message, and the reply with its NUL
#define TOL_ANSWERMAX (TOL_MSGMAX - 4)  // "dc=" and the NUL
#define TOL_THREADSTACK 65536

// ---------------------------------------------------------------- private messages
#define UM_LOGMESSAGE (WM_USER + 202)
#define UM_TWOPANELUPDATE (WM_USER + 210)
#define UM_LISTUPDATE (WM_USER + 212)
#define UM_APPLICATIONCMD (WM_USER + 215)
#define UM_LOGFLUSH (WM_USER + 216)      // the lines handled so far go into the view
#define UM_LOGLOADCHUNK (WM_USER + 217)  // mp1 a malloc'ed piece of the stored log, mp2 its bytes
#define UM_LOGLOADED (WM_USER + 218)     // the stored log is in the view
#define UM_BOUNDREQUEST (WM_USER + 230)  // mp1 "!keyword args" copy, mp2 the asker's HCONN
#define UM_PAGECONTROL (WM_USER + 232)   // mp1 "!pending" or "!answer ..." copy, mp2 the HCONN

// ---------------------------------------------------------------- start-up (tolmain, tolinit)
// The main thread's anchor block and queue, and the instance guard's
// semaphore (tolutil/handles).
extern HAB hab;
extern HMQ hmq;
extern HEV hev;
extern BOOL fApplicationEdInit;

int TolMain(int argc, char* argv[]);
// Handles one message of the main loop; FALSE once WM_QUIT was seen.
BOOL TolHandleMsg(QMSG* pqmsg);
BOOL TolInit(int argc, char* argv[]);
// Reads the command line: "/n" (any letter case, anywhere) clears fApplicationEdInit.
void TolReadSwitches(int argc, char* argv[]);
// A long option of the command line: a handler gets the option's value (null
// for an option without one) and returns FALSE when the value is not usable.
typedef BOOL (*PFNOPTION)(const char* pszValue);
struct TOLOPTION {
  const char* pszName;   // "--name"
  const char* pszValue;  // the value's name in the help text, null for none
  PFNOPTION pfnHandle;
  const char* pszHelp;
};
// Reads the long options ("--name", "--name VALUE", "--name=VALUE") before
// anything starts. Returns -1 to go on, or the exit code when the run ends
// here (0 after --help or --version, 2 for a usage error, said on stderr).
int TolParseOptions(int argc, char* argv[]);
void TolCleanup(void);
BOOL TolCheckSem(void);
void TolCloseSem(void);

// ---------------------------------------------------------------- directories (tolutil/dirs)
// The directory the monitor was started in, where scripts are looked for
// first and where they run.
extern char szOriginalDir[TOL_PATHMAX];
extern const char szSourceDir[];
void TolGetOriginalDir(void);
void TolSetOriginalDir(void);
// The program directory (TOL_PATHMAX bytes): scripts, sequences, the log.
BOOL GetProgramDir(char* pszProgramDir);

// ---------------------------------------------------------------- exception reporter
// (tolutil/reporter) Installs the optional reporter for the calling thread; FALSE without one.
BOOL LoadExceptq(void* pExRegRec, const char* pOpts, const char* pInfo);

// ---------------------------------------------------------------- shared texts (tolutil/texts)
// What a description field shows while a script is working on it.
extern const char szInstructions[];

// ---------------------------------------------------------------- window (tolwin)
extern std::atomic<HWND> hwndFrame;
extern std::atomic<HWND> hwndNotebook;
extern PFNWP pfnDefaultNotebookProc;
extern ULONG ulLogPageId;
extern ULONG ulHelpPageId;

BOOL CreateMonitorWindow(void);
BOOL StartNotebook(void);
MRESULT NotebookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void TolvaneMessage(const char* pszText);

// Common page insertion (steps 3 to 9): inserts a major-tab page at the
// front (BKA_FIRST) or the end (BKA_LAST), sets status line and tab text,
// creates the dialog from its template, attaches it and, when pulPrevId is
// given, remembers the top page before turning to the new one (fTurn).
HWND TolInsertPage(ULONG idTemplate, PFNWP pfnDlgProc, const char* pszTitle, USHORT usOrder,
                   ULONG* pulPageId, ULONG* pulPrevId, BOOL fTurn);
// Common removal (steps 2 to 4): when the page is on top, turns to the
// most recent page asked for that is still there, else back to *pulPrevId
// when given; deletes the page, dismisses and destroys the dialog.
void TolRemovePage(HWND hwndDlg, ULONG ulPageId, const ULONG* pulPrevId);
// A page asked for again (the Message page, reused) counts as the most
// recent request.
void TolPageAskedAgain(ULONG ulPageId);
// Marks the monitor window for the user's attention while it is not active.
void TolAskForAttention(void);
// The skeleton's re-entrancy limit: at most five activations at once.
MRESULT TolGuardedProc(LONG* pBlock, PFNWP pfnWork, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The skeleton's presentation values: font "10.Helv" and a white background.
void TolSetPageFont(HWND hwndCtl);
void TolSetWhiteBackground(HWND hwnd);
// Item i of a list box, its exact text; FALSE when there is no such item.
BOOL TolQueryItemText(HWND hwndList, LONG i, std::string* pstrText);
// Appends text to a prompt, one blank after what it already shows.
void TolAppendWindowText(HWND hwnd, const char* pszText);
// Replaces a multi-line field's whole text; line breaks stay line breaks.
void TolReplaceMleText(HWND hwndMle, const char* pszText);
// Dialog units to window units for the page (one point).
POINTL TolMapDlgPoint(HWND hwndDlg, LONG x, LONG y);
// One control of a page's layout, in dialog units: its origin from the
// page's lower left corner (x from the right edge with TPL_RIGHT, y from the
// top edge with TPL_TOP), its width and
// height as given or, with TPL_CX and TPL_CY, the page's less that margin.
struct TOLPLACE {
  ULONG id;
  LONG x, y, cx, cy;
  ULONG fl;
};
#define TPL_TOP 0x1
#define TPL_CX 0x2
#define TPL_CY 0x4
#define TPL_RIGHT 0x8
// Places the controls of a page's layout table for the page's new size.
void TolPlaceControls(HWND hwndDlg, const SWP* pswp, const TOLPLACE* aPlace, size_t cPlace);
template <size_t N>
void TolPlaceControls(HWND hwndDlg, const SWP* pswp, const TOLPLACE (&aPlace)[N]) {
  TolPlaceControls(hwndDlg, pswp, aPlace, N);
}
// The owner-drawn item of the list pages that tick or pick items: its
// height from the page's font (WM_MEASUREITEM), and the item drawn with a
// square box (fBox) holding an X (fCross), its text in lTextColor.
MRESULT TolMeasureItem(HWND hwndPage);
MRESULT TolDrawItem(POWNERITEM poi, const char* pszText, LONG lTextColor, BOOL fBox, BOOL fCross);
// An item that is one choice among several: a round mark, filled when the item is chosen,
// so that it reads as one choice among several, not as a tick box.
MRESULT TolDrawRadioItem(POWNERITEM poi, const char* pszText, BOOL fChosen);

// ---------------------------------------------------------------- answers of the list pages
// (tolutil/answertext) Appends an item's parts to a page's answer, after chSeparator when the
// answer already holds something (0: none), when all of it fits the reply
// (TOL_ANSWERMAX); FALSE, with the answer as it was, when it does not.
BOOL TolAddToAnswer(std::string* pstrAnswer, char chSeparator,
                    std::initializer_list<std::string_view> aParts);

// ---------------------------------------------------------------- pipe (tolcom)
extern std::atomic<HPIPE> PipeHandle;
extern std::atomic<LONG> fCommRunning;

// Creates the endpoint (once); StartCommunications then serves it.
BOOL TolOpenEndpoint(void);
void StartCommunications(void);
void StopCommunications(void);
void CommunicationsProc(ULONG ulArg);
void ProcessReturnCode(const char* pszAnswer);
void ClearReturnText(void);
void PipeWait(void);
void ProcessMessage(char* message);
// "!msgquit": the Message page answers OK and goes (pipe and timer threads).
void CloseMessagePage(void);
// The pending reply, for tests: copies it when one is pending.
BOOL TolQueryPendingReply(char* pszBuf, ULONG cbBuf);
// The connection whose message the dispatcher is handling (pipe thread), and
// keeping it open after the message for a later answer (FALSE while the
// endpoint holds as many connections as it keeps).
HCONN TolCurrentConnection(void);
BOOL TolHoldCurrentConnection(void);

// ---------------------------------------------------------------- bound page requests (tolbound)
// The codes a bound asker is told with "no=", the same numbers as tolsend's
// exit codes and the REXX functions' results.
#define TOL_RC_USAGE 2       // not a page request with an answer
#define TOL_RC_OPEN 5        // a page of its kind is already open
#define TOL_RC_UNANSWERED 6  // the run refused to answer the page
#define TOL_RC_GONE 7        // the page went away without an answer
#define TOL_RC_REFUSED 9     // an answer that page could never give
#define TOL_RC_NOPAGE 10     // no page waits with that id

// "!bound": takes the request on the current connection (pipe thread).
void TolBindRequest(const char* pszRequest);
// UM_BOUNDREQUEST: builds the page and binds it to its asker, or refuses
// the request to the asker at once (main thread).
void InsertBoundPage(char* pszRequest, HCONN hconn);
// A page's answer: to its bound asker, or to the reply slot for a page
// requested the old way (main thread, or wherever a page answers).
void TolAnswerPage(HWND hwndPage, const char* pszAnswer);
// Refuses the bound request of an open page with a code and a reason; the
// page's later answer is dropped. A page requested the old way has no asker
// to tell: the reason becomes a log line. TRUE when a bound asker was told.
BOOL TolRefusePageRequest(HWND hwndPage, ULONG ulCode, const char* pszReason);
// Tells the bound asker of an open page that its question goes (with a code
// and a reason); the page is from then on one asked the old way. Silent for
// a page asked the old way. TRUE when the page was bound.
BOOL TolDetachPage(HWND hwndPage, ULONG ulCode, const char* pszReason);
// The asker of a bound page went away: the page is removed (pipe thread).
void TolBoundAskerGone(HCONN hconn);
// Tells every bound asker still waiting that its page goes (shutdown).
void TolEndBoundRequests(const char* pszReason);
// "!pending" and "!answer": the current connection is held and the request
// ("!pending", or "!answer ID" and a line feed and the answer) goes to the
// main thread, which replies on it (pipe thread).
void TolPageControlRequest(const char* pszKeyword, const char* pszArg);
// Writes a held connection's one reply and closes it.
void TolReplyAndClose(HCONN hconn, const std::string& strReply);

// ---------------------------------------------------------------- posting (tolutil)
void LogMessage(const char* pszText);
// A log line that comes after every message clients have sent so far;
// returns once it has been dispatched (on the main thread: logged at once).
void TolLogAfterClients(const char* pszText);
// Logs that a message of cbMessage bytes was cut at a NUL byte, if it was.
void LogDroppedTail(const char* pchMessage, ULONG cbMessage);
void TolvaneQuit(void);
// The monitor's window to the front, with the keyboard (a second start).
void RaiseMonitorWindow(void);

// ---------------------------------------------------------------- timer (toltimer)
extern std::atomic<time_t> tCloseMessageTime;

void StartTolvaneTimer(void);
void StopTolvaneTimer(void);
void ThreadTimerProc(ULONG ulArg);
void TimerProc(void);

// ---------------------------------------------------------------- Message page
extern ULONG ulMessagePrevId;
MRESULT MessagePageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void DisplayMessageText(const char* pszMessage);

// ---------------------------------------------------------------- Query page
extern ULONG ulQueryPrevId;
MRESULT QueryPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void DisplayQueryText(const char* pszText);
void DisplayEntryText(const char* pszText);

// ---------------------------------------------------------------- Choice page
extern TOLTEXT aszChoice[6];  // slots 1 to 5, in button order
MRESULT ChoicePageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void DisplayChoiceText(const char* pszText);
void DisplayChoices(void);
void SetDefaultChoice(const char* pszText);

// ---------------------------------------------------------------- Two Panel page
void UpdateTwoPanel(char* pszParameter);  // "!tpcallback": the item's description

// ---------------------------------------------------------------- List page
void UpdateList(char* pszParameter);  // "!listcallback": the item's description

// ---------------------------------------------------------------- request fields (tolutil/fields)
// The most items a list box can address (its positions are 16-bit).
#define TOL_LISTITEMMAX 32767

// Field n (from 1) of a request's line-feed separated argument text in a
// heap copy (the caller frees it); null when the text has fewer fields.
char* parsePipeArg(const char* pszArg, int n);
// The line-feed separated fields of pszText from field nFirst on, numbered
// from 1 as parsePipeArg numbers them. With fSkipEmpty, empty fields are
// passed over and not counted.
std::vector<std::string> TolSplitFields(const char* pszText, int nFirst, BOOL fSkipEmpty);
// Field k (from 0) of such a split, "" when there is none.
const char* TolField(const std::vector<std::string>& v, size_t k);
// Field n (from 1) as parsePipeArg finds it, "" when there is none.
std::string TolPipeField(const char* pszArg, int n);
// Leaves out (with a log line) the items beyond what a list box can address.
void TolLimitListItems(std::vector<std::string>* pv, const char* pszPage);

// ---------------------------------------------------------------- Edit Path page
MRESULT EditPathProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The directory picker: pszName (TOL_PATHMAX bytes, may be null) holds the
// starting directory and, after OK, the chosen one; pszTitle may be null.
BOOL PickDirectory(char* pszName, const char* pszTitle);

// ---------------------------------------------------------------- Sequence page
extern std::atomic<HWND> hwndSequence;
extern ULONG ulSequenceId;
BOOL InsertSequencePage(void);
MRESULT SequencePageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The progress commands; they run on the pipe thread and reach the page
// through blocking sends.
void DisplaySequence(const char* pszText);
void DisplayLine(const char* pszText);
void DisplayApplication(const char* pszText);
void SetSeqBar(LONG nPosition);
BOOL TolFindGroups(void);
void SetSeqButtons(void);
void AddTolvaneGroup(const char* pszGroup);
// The file of a listed sequence NAME, in the letter case it has on disk.
std::string SequenceFileOf(const char* pszName);
// The sequences (NAME for NAME.seq) in a directory, sorted.
std::vector<std::string> TolSequenceNames(const char* pszDir);
void ClearTolvaneGroups(void);
// The run-state markers "context.dat" and "Pause.$$$" in the program directory.
BOOL IsSequenceRunning(void);
BOOL IsTolvanePaused(void);

// ---------------------------------------------------------------- Application page
extern std::atomic<HWND> hwndApplication;
extern ULONG ulApplicationId;
BOOL InsertApplicationPage(void);
MRESULT ApplicationPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void ApplicationEdCmdEx(char* pszMessage);
void ChangeAppBit(SHORT sChangeId, const char* pszChangeKey);
// The application list ("!apped" sub-commands, tolutil/applist).
void AddApplicationList(const char* pszApplication);
void ClearApplicationList(void);
void SetAppStatus(const char* pszMessage);
void SetAppDescription(const char* pszMessage);
void ReplaceApp(const char* pszApplication);
void PickApp(const char* pszApplication);
void SetAppBits(const char* pszBits);
// The whole text of the list's selected item; FALSE without one.
BOOL QuerySelectedApp(std::string* pstrName);

// ---------------------------------------------------------------- file dialog state
// Shared by the Log page's Save As and the Query page's Browse: the next
// file dialog of either opens where the last file was chosen.
extern FILEDLG fild;
extern char szFileDrive[TOL_PATHMAX];
extern char szFileDir[TOL_PATHMAX];
// Remembers the directory of a chosen file as the place where the next
// dialog opens; FALSE, with the place as it was, when it is too long to keep.
BOOL TolKeepFilePlace(const char* pszFile);

// ---------------------------------------------------------------- Log page and log store
#define TOL_LOGFILE "cd-log.txt"
extern std::atomic<HWND> hwndLog;
extern LONG nLogLines;  // text lines that fit in the view
extern LONG nLogSize;   // bytes put into the view so far
extern BOOL FirstUse;   // no line appended since start-up
MRESULT LogPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void DisplayLogMessage(char* pszText);
void FlushLogMessages(void);  // the lines handled so far into the view, now
void ProcessLogFlush(void);   // UM_LOGFLUSH
void SetLogCursor(void);
// A relative name is taken in the program directory.
BOOL LoadLogFile(const char* pszTextFile);
// The same in the background: a thread reads the file and posts it piece by
// piece (UM_LOGLOADCHUNK, then UM_LOGLOADED), so that the main loop serves
// pages while the view fills. Lines logged meanwhile wait, in order, behind
// the stored log.
BOOL StartLogLoading(const char* pszTextFile);
BOOL LogLoading(void);                               // the stored log is not all in the view yet
void ImportLogChunk(char* pchChunk, ULONG cbChunk);  // UM_LOGLOADCHUNK
void FinishLogLoading(void);                         // UM_LOGLOADED
void ComposeLogText(const char* pszLogMessage, std::string* pstrText);
void AppendLogMessage(const std::string& strText);
// Replaces the file as a whole or not at all; on failure errno tells why.
BOOL SaveLogFile(const char* pszTextFile);
void CreateLogFileBuffer(PVOID pMleBuf, USHORT usMleBuf);
void ImportLogFile(LONG* plOffset, ULONG* pSize);
ULONG ExportLogFile(LONG* plOffset, ULONG* pSize);
ULONG GetLogFileLength(LONG* plOffset);

// ---------------------------------------------------------------- run log (tolutil/runlog)
// Every line of the Log page also goes to a file: by default one per run in
// TolRunLogDir(), named by the start time, the newest TOL_RUNLOG_KEEP by
// modification time kept (this run's always among them), in a folder of the
// user's own that no other user may write; --log-file or the setting
// TOLVANE_LOG_FILE names one file that every run appends to instead, a
// regular file of the user's own. A file or folder that cannot be used or
// written is said once in the Log page; the monitor goes on without it.
#define TOL_RUNLOG_KEEP 20
void TolSetRunLogFile(const char* pszPath);  // --log-file; empty for the default
std::string TolRunLogDir(void);              // $XDG_STATE_HOME/tolvane or ~/.local/state/tolvane
BOOL TolOpenRunLog(void);
void TolRunLogLine(const char* pszLine);  // main thread: one line the Log page got
// The writer writes what it holds now; with fWait, returns once it is written.
void TolFlushRunLog(BOOL fWait);
void TolCloseRunLog(void);        // writes everything and closes the file
const char* TolRunLogPath(void);  // the file in use, "" when there is none
// How long the writer may hold a line (0: the usual 200 ms); tests lengthen
// it to see which event wrote the file.
void TolSetRunLogPeriod(ULONG ulMs);

// ---------------------------------------------------------------- Help page
extern std::atomic<HWND> hwndHelp;
MRESULT HelpPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void TolHelp(void);

// ---------------------------------------------------------------- scripts (tolrexx)
// Starts a script in a thread of its own; pReturnBuf is never written.
BOOL StartRexx(const char* pszRexxName, const char* pszRexxArg, char* pReturnBuf,
               int iReturnBufSize);
// Runs a script on the calling thread; its result text goes to pReturnBuf.
// Returns the script's return code.
LONG TolRexx(const char* pszRexxName, const char* pszRexxArg, char* pReturnBuf, int iReturnBufSize);
// One warm-up call on the main thread at start-up (see tolrexx).
void RexxWarmUp(void);

// ---------------------------------------------------------------- command sessions (toldos)
LONG TolvaneCmd(const char* pszCommand);

// ---------------------------------------------------------------- the user's own files (toldos)
// Why what st describes may not be written as a file of the user's own (a
// regular file owned by the user), or may not hold such files (a directory
// owned by the user that no other user may write); "" when it may.
std::string TolWhyNotOwnFile(const struct stat& st);
std::string TolWhyNotOwnDir(const struct stat& st);
// Makes the directory and any missing parents, each with mode 0700 whatever
// the umask; TRUE when the directory is there afterwards.
BOOL TolMakeOwnDirs(const char* pszDir);
