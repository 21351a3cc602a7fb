// Script side of the monitor's endpoint: send one message per connection,
// and wait for the user's answer with "!dialogwait".
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TOLC_OK 0
#define TOLC_NOMONITOR 1   // no monitor serves the endpoint
#define TOLC_REFUSED 2     // the runtime directory is not private
#define TOLC_IOERROR 3     // the connection failed mid-way
#define TOLC_TIMEOUT 4     // no answer within the time given
#define TOLC_TOOLONG 5     // the message is longer than the monitor takes

#define TOLC_MSGMAX 60000

// Path of the endpoint; FALSE (0) with a reason when the runtime directory
// is refused.
int TolClientEndpoint(char* pszPath, size_t cbPath, char* pszWhy, size_t cbWhy);

// Sends one message on a connection of its own. When pReply is given, reads
// what the monitor writes back before it disconnects (nothing for most
// messages); *pcbReply is its length.
int TolClientSend(const char* pMsg, size_t cbMsg, char* pReply, size_t cbReply,
                  size_t* pcbReply);

// Repeats "!dialogwait" every ulPollMs milliseconds until the answer comes.
// On TOLC_OK, *ppszAnswer is a malloc'ed copy of the answer without "dc=".
// ulTimeoutMs of 0 waits without limit.
int TolClientWaitAnswer(char** ppszAnswer, size_t* pcbAnswer, unsigned ulPollMs,
                        unsigned ulTimeoutMs);

// A message for the last failure, for users.
const char* TolClientError(int rc);

#ifdef __cplusplus
}
#endif
