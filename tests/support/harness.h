// Test harness: one monitor inside the test program, with private
// directories, driven through its real endpoint and its real widgets.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../../platform/pmtest.h"

struct HarnessDirs {
  std::string strRoot;     // a fresh temporary directory for this program
  std::string strRuntime;  // $TOLVANE_RUNTIME_DIR
  std::string strProgram;  // $TOLVANE_PROGRAM_DIR: where "cd-log.txt", *.seq, scripts live
  std::string strStart;    // the current directory at start-up
};

// Called by the test main before anything else: environment and directories.
const HarnessDirs& HarnessPrepare();
const HarnessDirs& HarnessDirs_();
// Runs TolInit once for this program (later calls do nothing) with the
// given arguments; returns its result.
BOOL HarnessStartMonitor(const std::vector<std::string>& vArgs = {});

// Runs the main loop for a while, or until pred holds (FALSE on time-out).
void Pump(ULONG ulMs);
bool PumpUntil(const std::function<bool()>& pred, ULONG ulTimeoutMs = 5000);

// Every log line that the main loop has handled since the program started
// (captured on its way to the Log page), and a way to wait for one.
const std::vector<std::string>& LoggedLines();
// The lines handled since LoggedLines() had iFirst of them.
std::vector<std::string> LoggedSince(size_t iFirst);
bool WaitForLogLine(const std::string& strLine, ULONG ulTimeoutMs = 5000);
// How many times the main loop has been told to quit (the harness goes on).
ULONG QuitsSeen();

// Sends one message through the real endpoint, from a helper thread while
// the main loop runs; returns what the monitor wrote back (usually nothing).
std::string SendMessage(const std::string& strMsg);
// Sends bytes as one message on a raw connection, without the client
// library's checks (for oversized and odd messages); returns at once.
bool SendRawMessage(const std::string& strBytes);
// Repeats "!dialogwait" while pumping until "dc=" comes; nullopt on time-out.
std::optional<std::string> WaitAnswer(ULONG ulTimeoutMs = 5000);
// Takes whatever answer is pending so that the next test starts clean.
void DrainAnswer();
// TRUE while no answer waits in the reply slot.
bool NoReplyPending();
// What a test leaves behind, cleared: every message sent before has been
// taken by the endpoint, every post handled, every temporary page ended as
// a user would without choosing (OK, Cancel, Discard or Close) and the
// reply slot emptied, until all of that holds at once. The test main calls
// it after each test; FALSE, with what is left in *pstrLeft, when it could
// not be done in 30 s.
bool HarnessSettle(std::string* pstrLeft = nullptr);
// What a user tries on a page that stays until it is answered: the keys
// (Escape by default), the window's close command and, with fCancel, a
// Cancel command; then the main loop runs a moment. FALSE when a key could
// not be given.
bool TryToDismiss(HWND hwnd, const std::vector<std::string>& vKeys = {"Escape"},
                  bool fCancel = false);

// The text of a dialog's control, whole; every item of a list box, whole.
std::string ItemText(HWND hwndDlg, ULONG id);
std::vector<std::string> ListItems(HWND hwndList);
// The Log page's whole view in transfer format (CR LF), as Save As writes it.
std::string LogViewText();

// The notebook as a user sees it.
std::vector<std::string> TabTexts();
// The page whose tab reads strTab; 0 when there is none.
ULONG PageIdOf(const std::string& strTab);
ULONG TopPageId();
std::string TopTabText();
std::string StatusLineText(ULONG ulPageId);

// The Log page turned to and saved through Save As into strPath, the file
// dialog answered as a user would; FALSE when the button could not be
// pressed.
bool SaveLogViewAs(const std::string& strPath);
// The sample kit of the sources copied into the program directory; FALSE
// without TOLVANE_SOURCE_DIR.
bool CopyKit();

// Writes a file (creating directories).
void WriteFile(const std::string& strPath, const std::string& strText);
std::string ReadFile(const std::string& strPath);
