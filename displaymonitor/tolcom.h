// The pipe: the endpoint, the thread that serves it and the dispatcher.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "../platform/dos.h"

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
// Every keyword the dispatcher knows, in the order it tries them: its own
// commands, then the page requests (tolcom). No keyword may begin with an
// earlier one, which would take its messages. Without fWithOwn, only those
// that scripts write: not those that the monitor's own programs send (a
// second start, tolsend --pending and --answer).
std::vector<std::string> TolCommandKeywords(BOOL fWithOwn = TRUE);
// "!msgquit": the Message page answers OK and goes (pipe and timer threads).
void CloseMessagePage(void);
// What CloseMessagePage asks for, on the main thread.
void CloseMessagePageNow(void);
// The pending reply, for tests: copies it when one is pending.
BOOL TolQueryPendingReply(char* pszBuf, ULONG cbBuf);
// The connection whose message the dispatcher is handling (pipe thread), and
// keeping it open after the message for a later answer (FALSE while the
// endpoint holds as many connections as it keeps).
HCONN TolCurrentConnection(void);
BOOL TolHoldCurrentConnection(void);
