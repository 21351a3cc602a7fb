// Script side of the monitor's endpoint: send one message per connection,
// ask a page and wait for its answer on the request's own connection, or
// wait for the answer the old way with "!dialogwait".
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// The results, the same numbers as tolsend's exit codes and as the REXX
// functions' results.
#define TOLC_OK 0
#define TOLC_NOMONITOR 1   // no monitor serves this runtime directory
#define TOLC_USAGE 2       // the request cannot be made like this
#define TOLC_TIMEOUT 3     // the time limit passed without an answer
#define TOLC_TOOLONG 4     // the message is longer than the monitor takes
#define TOLC_OPEN 5        // refused: a page of its kind is already open
#define TOLC_UNANSWERED 6  // the run refused to answer the page
#define TOLC_GONE 7        // the page went away without an answer
#define TOLC_OLDMONITOR 8  // the monitor does not understand bound requests
#define TOLC_REFUSED 9     // tolsend --answer: an answer that page could never give
#define TOLC_NOPAGE 10     // tolsend --answer: no page waits with that id

#define TOLC_MSGMAX 60000
#define TOLC_BOUNDPREFIX "!bound "
#define TOLC_VERSION "v0.67"

// Path of the endpoint; FALSE (0) with a reason when the runtime directory
// is refused.
int TolClientEndpoint(char* pszPath, size_t cbPath, char* pszWhy, size_t cbWhy);

// Sends one message on a connection of its own. When pReply is given, reads
// what the monitor writes back before it disconnects (nothing for most
// messages); *pcbReply is its length. ulTimeoutMs bounds every step
// (connect, send, read); 0 is no limit.
int TolClientSend(const char* pMsg, size_t cbMsg, char* pReply, size_t cbReply, size_t* pcbReply);
int TolClientSendEx(const char* pMsg, size_t cbMsg, char* pReply, size_t cbReply, size_t* pcbReply,
                    unsigned ulTimeoutMs);

// Nonzero for a page request that has an answer to wait for (the messages
// TolClientAsk takes), and for a "!dialogwait" message.
int TolClientIsPageRequest(const char* pMsg, size_t cbMsg);
int TolClientIsDialogWait(const char* pMsg, size_t cbMsg);

// Asks for a page in the bound form and waits on the same connection for
// its answer. On TOLC_OK, *ppszAnswer is a malloc'ed copy of the answer
// without "dc=". ulTimeoutMs of 0 waits without limit; when the limit
// passes, the connection is closed and the monitor removes the page.
int TolClientAsk(const char* pMsg, size_t cbMsg, char** ppszAnswer, size_t* pcbAnswer,
                 unsigned ulTimeoutMs);

// The old way: repeats "!dialogwait" every ulPollMs milliseconds until the
// answer comes. On TOLC_OK, *ppszAnswer is a malloc'ed copy of the answer
// without "dc=". ulTimeoutMs of 0 waits without limit.
int TolClientWaitAnswer(char** ppszAnswer, size_t* pcbAnswer, unsigned ulPollMs,
                        unsigned ulTimeoutMs);

// A reason the monitor gave with a refusal ("no=N reason", English, as
// every text on the endpoint) in the user's language, for printing; the
// reason itself when the catalogue has no translation of it. The result
// lives until the calling thread's next call.
const char* TolClientShownReason(const char* pszReason);

// A message for the last failure of the calling thread, for users: in the
// user's language (a refusal's reason as the monitor gave it when the
// catalogue has no translation of it).
const char* TolClientError(int rc);

#ifdef __cplusplus
}
#endif
