// The run log.
#pragma once

#include <string>

#include "../../platform/os2def.h"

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
