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
// $RUNTIME/pipe/<name>: one connection served at a time, message boundaries
// kept, only peers of the same uid admitted.
#define NP_ACCESS_DUPLEX 0x0002
#define NP_WAIT 0x0000
#define NP_TYPE_MESSAGE 0x0400
#define NP_READMODE_MESSAGE 0x0100

// How long a connected client may take to send its message (milliseconds).
#define TOL_PIPE_READ_DEADLINE 5000

APIRET DosCreateNPipe(const char* pszName, HPIPE* phPipe, ULONG openMode, ULONG pipeMode,
                      ULONG cbOutbuf, ULONG cbInbuf, ULONG msec);
// Waits for the next client. A peer of another uid is disconnected unread and
// reported as ERROR_ACCESS_DENIED with its uid in *pulPeerUid (when given).
APIRET DosConnectNPipe(HPIPE hpipe);
APIRET DosConnectNPipeEx(HPIPE hpipe, ULONG* pulPeerUid);
// Reads one message. A message longer than cbBuf gives ERROR_MORE_DATA; a
// client silent for TOL_PIPE_READ_DEADLINE gives ERROR_TIMEOUT.
APIRET DosRead(HPIPE hpipe, PVOID pBuffer, ULONG cbRead, ULONG* pcbActual);
APIRET DosWrite(HPIPE hpipe, const void* pBuffer, ULONG cbWrite, ULONG* pcbActual);
APIRET DosDisConnectNPipe(HPIPE hpipe);
// Closes the endpoint: a thread waiting in DosConnectNPipe gets an error;
// the socket file is removed.
APIRET DosClose(HPIPE hpipe);

// ---------------------------------------------------------------- directories
// The directory of the running executable (or $TOLVANE_PROGRAM_DIR).
BOOL TolQueryProgramDir(char* pszDir, ULONG cbDir);
