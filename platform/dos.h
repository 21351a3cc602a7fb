// Control-program services of the platform layer: threads, sleeping, event
// semaphores and the one-shot timer, the message endpoint, directories and
// the runtime directory.
#pragma once

#include "os2def.h"
#include "runtimedir.h"

// ---------------------------------------------------------------- threads
typedef void (*PFNTHREAD)(ULONG ulArg);
// Starts a detached thread with at least cbStack bytes of stack. Sanitizer
// builds enlarge small stacks, since their instrumentation needs room.
APIRET DosCreateThread(TID* ptid, PFNTHREAD pfn, ULONG ulArg, ULONG flFlags, ULONG cbStack);
APIRET DosSleep(ULONG msec);

// ---------------------------------------------------------------- semaphores
// An unnamed semaphore is an in-process event. A named one
// ("\SEM32\NAME") is also the single-instance guard: creating it takes an
// exclusive lock on $RUNTIME/sem32/NAME for the life of the process, and
// fails with ERROR_DUPLICATE_NAME while another process holds it.
APIRET DosCreateEventSem(const char* pszName, HEV* phev, ULONG flAttr, BOOL fState);
APIRET DosCloseEventSem(HEV hev);
APIRET DosPostEventSem(HEV hev);
APIRET DosResetEventSem(HEV hev, ULONG* pulPostCt);
APIRET DosWaitEventSem(HEV hev, ULONG ulTimeout);

// One-shot timer: posts hev once msec milliseconds have passed.
APIRET DosAsyncTimer(ULONG msec, HEV hev, HTIMER* phtimer);
APIRET DosStopTimer(HTIMER htimer);

// ---------------------------------------------------------------- endpoint
// The named pipe stands in as a SOCK_SEQPACKET Unix socket at
// $RUNTIME/pipe/<name>: message boundaries kept, only peers of the same uid
// admitted. The server thread runs an event loop over the listening socket
// and every open connection, so that a slow or silent client delays only
// itself; messages still come out one at a time, in the order they arrived
// whole. The connections it keeps are bounded by the descriptors the process
// may open: those being read or answered in a table of their own (at most
// 128), those held for a later answer in another (at most 64). When the
// first is full and another client waits, the oldest connection that has
// sent nothing for 25 ms is dropped for it.
#define NP_ACCESS_DUPLEX 0x0002
#define NP_WAIT 0x0000
#define NP_TYPE_MESSAGE 0x0400
#define NP_READMODE_MESSAGE 0x0100

// How long a connected client may take to send its message (milliseconds).
#define TOL_PIPE_READ_DEADLINE 5000

// A connection, numbered from 1 and never reused, so that a late answer for
// a connection that has gone reaches no other.
typedef ULONG HCONN;

#define NPE_MESSAGE 1    // hconn's message arrived whole: cbMessage bytes in the buffer
#define NPE_HANGUP 2     // the client of a held connection went away
#define NPE_TIMEOUT 3    // a client sent nothing within TOL_PIPE_READ_DEADLINE; dropped
#define NPE_REFUSED 4    // a peer of another uid (ulPeerUid); dropped unread
#define NPE_READERROR 5  // reading failed (rc; ERROR_MORE_DATA: too long); dropped
#define NPE_UNREAD 6     // a lingering connection's client closed without reading the answer
#define NPE_DROPPED 7    // a client that had sent nothing, dropped to make room for another

typedef struct _PIPEEVENT {
  ULONG ulEvent;
  HCONN hconn;
  ULONG cbMessage;
  ULONG ulPeerUid;
  APIRET rc;
} PIPEEVENT;

APIRET DosCreateNPipe(const char* pszName, HPIPE* phPipe, ULONG openMode, ULONG pipeMode,
                      ULONG cbOutbuf, ULONG cbInbuf, ULONG msec);
// Waits for the next event of the endpoint: accepts every pending client,
// reads every message that has arrived, cuts off clients past their
// deadline. After NPE_MESSAGE the connection stays open until the caller
// disconnects or holds it. ERROR_BROKEN_PIPE once the endpoint is closed.
APIRET DosWaitNPipeEvent(HPIPE hpipe, PIPEEVENT* pev, PVOID pBuffer, ULONG cbBuffer);
// Writes one message on a connection; callable from any thread. A connection
// that has gone gives ERROR_BROKEN_PIPE (also for a number no longer open).
APIRET DosWriteNPipeConn(HPIPE hpipe, HCONN hconn, const void* pBuffer, ULONG cbWrite);
// Closes a connection, at once or msecDelay milliseconds from now, without
// holding up the loop; callable from any thread.
APIRET DosDisConnectNPipeConn(HPIPE hpipe, HCONN hconn, ULONG msecDelay);
// Keeps a connection open after an answer was written on it until its client
// closes (at the latest TOL_PIPE_READ_DEADLINE from now); NPE_UNREAD tells
// when the client went without reading it.
APIRET DosLingerNPipeConn(HPIPE hpipe, HCONN hconn);
// Keeps a connection open after its message, with no deadline; the loop
// reports NPE_HANGUP when its client goes away (and then closes it).
// ERROR_TOO_MANY_OPEN_FILES, the connection left as it was, while as many
// connections are held as the endpoint keeps.
APIRET DosHoldNPipeConn(HPIPE hpipe, HCONN hconn);
// TRUE while the client of an open connection has not gone away.
BOOL DosQueryNPipeConnAlive(HPIPE hpipe, HCONN hconn);
// Closes the endpoint: the waiting loop gets ERROR_BROKEN_PIPE; open
// connections are closed with the last user of the endpoint; the socket file
// is removed.
APIRET DosClose(HPIPE hpipe);

// Reads one packet from a SOCK_SEQPACKET socket without blocking.
// NO_ERROR with *pcbActual bytes (0 for an empty packet or a client that
// closed without one), ERROR_NO_DATA while nothing has come yet,
// ERROR_MORE_DATA for a packet longer than cbRead (drained).
APIRET TolReadPacket(int fd, PVOID pBuffer, ULONG cbRead, ULONG* pcbActual);

// ---------------------------------------------------------------- directories
// The directory of the running executable (or $TOLVANE_PROGRAM_DIR).
BOOL TolQueryProgramDir(char* pszDir, ULONG cbDir);
