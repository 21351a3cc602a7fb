// The main thread: start-up, the message loop that is the program's mailbox,
// and shutdown.
#include <cstdio>
#include <cstdlib>

#include "../platform/pm.h"
#include "log/logstore.h"
#include "log/runlog.h"
#include "tolbound.h"
#include "tolcom.h"
#include "toldlg/pages.h"
#include "tolinit.h"
#include "tolmain.h"
#include "tolutil/handles.h"
#include "tolutil/identity.h"
#include "tolutil/post.h"
#include "tolutil/reporter.h"
#include "unattended/tolunattended.h"

static const char szBuildSignature[] = TOL_SIGNATURE;

static char* TextOf(QMSG* pq) { return (char*)PVOIDFROMMP(pq->mp1); }

// A private message is one row: its number, its handler, which owns the
// text of mp1 (when it has one) from here on, and whether a script may wait
// long on it for an answer; the lines before such a request go to the run
// log first.
struct PRIVATEMSG {
  ULONG msg;
  void (*pfnHandle)(QMSG* pqmsg);
  BOOL fAsks = FALSE;
};

static const PRIVATEMSG aPrivateMsgs[] = {
    {UM_LOGMESSAGE, [](QMSG* pq) { DisplayLogMessage(TextOf(pq)); }},
    {UM_LOGFLUSH, [](QMSG*) { ProcessLogFlush(); }},
    {UM_LOGLOADCHUNK, [](QMSG* pq) { ImportLogChunk(TextOf(pq), (ULONG)LONGFROMMP(pq->mp2)); }},
    {UM_LOGLOADED, [](QMSG*) { FinishLogLoading(); }},
    {UM_CLOSEMESSAGE, [](QMSG*) { CloseMessagePageNow(); }},
    {UM_TWOPANELUPDATE, [](QMSG* pq) { UpdateTwoPanel(TextOf(pq)); }, TRUE},
    {UM_LISTUPDATE, [](QMSG* pq) { UpdateList(TextOf(pq)); }, TRUE},
    {UM_APPLICATIONCMD, [](QMSG* pq) { ApplicationEdCmdEx(TextOf(pq)); }, TRUE},
    {UM_ANSWERPAGE, [](QMSG* pq) { TolApplyAnswer(PVOIDFROMMP(pq->mp1)); }},
    {UM_BOUNDREQUEST, [](QMSG* pq) { InsertBoundPage(TextOf(pq), (HCONN)LONGFROMMP(pq->mp2)); },
     TRUE},
    {UM_PAGECONTROL, [](QMSG* pq) { TolServePageControl(TextOf(pq), (HCONN)LONGFROMMP(pq->mp2)); }},
};

// The private messages are handled by number, whatever window they name.
// Those of the page requests come from the page kinds' table, and every
// one of them asks.
static BOOL HandlePrivateMsg(QMSG* pqmsg) {
  for (const PRIVATEMSG& pm : aPrivateMsgs) {
    if (pm.msg != pqmsg->msg) continue;
    if (pm.fAsks) TolFlushRunLog(FALSE);
    pm.pfnHandle(pqmsg);
    return TRUE;
  }
  if (const TOLPAGEKINDROW* prow = TolPageMsgRow(pqmsg->msg)) {
    TolFlushRunLog(FALSE);
    prow->pfnInsert(TextOf(pqmsg), (LONG)LONGFROMMP(pqmsg->mp2));
    return TRUE;
  }
  return FALSE;
}

BOOL TolHandleMsg(QMSG* pqmsg) {
  if (HandlePrivateMsg(pqmsg)) return TRUE;
  if (pqmsg->msg == WM_QUIT) return FALSE;
  WinDispatchMsg(hab, pqmsg);
  return TRUE;
}

int TolMain(int argc, char* argv[]) {
  BOOL fProcessMessages = TRUE;
  QMSG qmsg;
  char exRegRec[64] = {0};  // lives for the whole run, as the reporter needs
  (void)szBuildSignature;

  int rcOptions = TolParseOptions(argc, argv);
  if (rcOptions >= 0) return rcOptions;
  LoadExceptq(exRegRec, "I", TOL_INFO);
  hab = WinInitialize(0);
  if (!hab) return 1;
  hmq = WinCreateMsgQueue(hab, 1000);
  if (!hmq) {
    WinTerminate(hab);
    return 1;
  }
  if (!TolInit(argc, argv)) {
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 1;
  }
  TolStartUnattendedRun();
  while (fProcessMessages) {
    WinGetMsg(hab, &qmsg, 0, 0, 0);
    fProcessMessages = TolHandleMsg(&qmsg);
  }
  TolCleanup();
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return TolRunStatus();
}
