// Bound page requests: a page whose answer goes to the client that asked for it.
#pragma once

#include <string>

#include "../platform/dos.h"
#include "../platform/pm.h"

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
