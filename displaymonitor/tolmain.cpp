// The main thread: start-up, the message loop that is the program's mailbox,
// and shutdown.
#include <cstdio>
#include <cstdlib>

#include "tolunattended.h"
#include "tolutil.h"

HAB hab = 0;
HMQ hmq = 0;

static const char szBuildSignature[] = TOL_SIGNATURE;

// The private messages are handled by number, whatever window they name.
static BOOL HandlePrivateMsg(QMSG* pqmsg) {
  char* pszText = (char*)PVOIDFROMMP(pqmsg->mp1);
  // A script that asks something may wait long for the answer: the lines
  // before its request go to the run log now.
  if (pqmsg->msg > UM_LOGMESSAGE && pqmsg->msg <= UM_APPLICATIONCMD) TolFlushRunLog(FALSE);
  switch (pqmsg->msg) {
    case UM_LOGMESSAGE: DisplayLogMessage(pszText); return TRUE;
    case UM_LOGFLUSH: ProcessLogFlush(); return TRUE;
    case UM_LOGLOADCHUNK: ImportLogChunk(pszText, (ULONG)LONGFROMMP(pqmsg->mp2)); return TRUE;
    case UM_LOGLOADED: FinishLogLoading(); return TRUE;
    case UM_QUERYPAGE: InsertQueryPage(pszText); return TRUE;
    case UM_CHOICEPAGE: InsertChoicePage(pszText); return TRUE;
    case UM_MESSAGEPAGE: InsertMessagePage(pszText, (LONG)LONGFROMMP(pqmsg->mp2)); return TRUE;
    case UM_CHECKLISTPAGE: InsertChecklistPage(pszText); return TRUE;
    case UM_RADIOLISTPAGE: InsertRadiolistPage(pszText); return TRUE;
    case UM_TWOPANELPAGE: InsertTwoPanelPage(pszText); return TRUE;
    case UM_TWOPANELUPDATE: UpdateTwoPanel(pszText); return TRUE;
    case UM_LISTPAGE: InsertListPage(pszText); return TRUE;
    case UM_LISTUPDATE: UpdateList(pszText); return TRUE;
    case UM_EDITPATHPAGE: InsertEditPath(pszText); return TRUE;
    case UM_APPLICATIONCMD: ApplicationEdCmdEx(pszText); return TRUE;
    case UM_ANSWERPAGE: TolApplyAnswer(PVOIDFROMMP(pqmsg->mp1)); return TRUE;
    case UM_BOUNDREQUEST: InsertBoundPage(pszText, (HCONN)LONGFROMMP(pqmsg->mp2)); return TRUE;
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
