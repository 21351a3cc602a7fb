// What every page and the frame share: the page procedures' limit of five
// activations at once, the frame ending the program on any command, and the
// frame's icon.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "../displaymonitor/tolcom.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolmain.h"
#include "../displaymonitor/tolutil/handles.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/core/winsys.h"
#include "../platform/pm.h"
#include "support/endpoint.h"
#include "support/harness.h"

namespace {

// A page procedure's work that re-enters its own procedure until nTarget
// activations are asked for, as a page does whose work sends messages that
// come back to it.
LONG block = 0;
int nTarget = 0;
int nRuns = 0;     // activations of the work so far
int nDepth = 0;    // activations of the work running now
int nDeepest = 0;  // the most that ran at once
int nDropped = 0;  // nested calls answered without running the work
MRESULT mrDropped = 0;

MRESULT NestingWork(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  nRuns++;
  nDepth++;
  if (nDepth > nDeepest) nDeepest = nDepth;
  if (nRuns < nTarget) {
    int nBefore = nRuns;
    MRESULT mr = TolGuardedProc(&block, NestingWork, hwnd, msg, mp1, mp2);
    if (nRuns == nBefore) {
      nDropped++;
      mrDropped = mr;
    }
  }
  nDepth--;
  return MRFROMLONG(7);
}

TEST(PageProcedure, AtMostFiveActivationsRunAtOnceAndTheSixthIsAnsweredWithZero) {
  struct {
    int nAsked;
    int nRun;
    int nDropped;
  } aCases[] = {{1, 1, 0}, {4, 4, 0}, {5, 5, 0}, {6, 5, 1}, {9, 5, 1}};
  for (const auto& c : aCases) {
    SCOPED_TRACE("activations asked: " + std::to_string(c.nAsked));
    nTarget = c.nAsked;
    nRuns = nDeepest = nDropped = 0;
    mrDropped = MRFROMLONG(-1);
    MRESULT mr = TolGuardedProc(&block, NestingWork, 0, WM_COMMAND, 0, 0);
    EXPECT_EQ(LONGFROMMR(mr), 7) << "the outermost activation's own result";
    EXPECT_EQ(nDeepest, c.nRun);
    EXPECT_EQ(nDropped, c.nDropped);
    if (c.nDropped) {
      EXPECT_EQ(LONGFROMMR(mrDropped), 0);
    }
    EXPECT_EQ(block, 0) << "every way out gives its activation back";
  }
}

std::string SettingsFile() { return HarnessDirs_().strRoot + "/config/Tolvane Special.conf"; }

// Takes what the main loop would take for a while; TRUE when WM_QUIT came.
bool QuitPosted() {
  bool fQuit = false;
  PumpUntil(
      [&] {
        QMSG qmsg;
        while (WinWaitMsg(hab, &qmsg, 0)) {
          if (qmsg.msg == WM_QUIT)
            fQuit = true;
          else
            TolHandleMsg(&qmsg);
        }
        return fQuit;
      },
      200);
  return fQuit;
}

TEST(Frame, AnyCommandRunsTheCloseSequenceAndOtherMessagesDoNot) {
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  HWND hwndNb = hwndNotebook;
  struct {
    const char* pszWhat;
    ULONG msg;
    MPARAM mp1;
    bool fCloses;
  } aCases[] = {
      {"OK", WM_COMMAND, MPFROMSHORT(DID_OK), true},
      {"Cancel", WM_COMMAND, MPFROMSHORT(DID_CANCEL), true},
      {"command 0", WM_COMMAND, MPFROMSHORT(0), true},
      {"a command no control has", WM_COMMAND, MPFROMSHORT(4711), true},
      {"Close from the system menu", WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), true},
      {"another system command", WM_SYSCOMMAND, MPFROMSHORT(0x8002), false},
      {"a control notification", WM_CONTROL, MPFROM2SHORT(4711, 1), false},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszWhat);
    hwndNotebook = hwndNb;
    ASSERT_TRUE(TolOpenEndpoint());
    unlink(SettingsFile().c_str());
    WinSendMsg(hwndFrame, c.msg, c.mp1, MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    struct stat st;
    std::string strEndpoint = EndpointPath();
    EXPECT_EQ(hwndNotebook == 0, c.fCloses) << "the notebook let go";
    EXPECT_EQ(PipeHandle.load() == 0, c.fCloses) << "the endpoint stopped";
    EXPECT_EQ(stat(strEndpoint.c_str(), &st) != 0, c.fCloses) << "the endpoint's file removed";
    EXPECT_EQ(ReadFile(SettingsFile()).find("Display%20Parameters") != std::string::npos, c.fCloses)
        << "the window position stored";
    EXPECT_EQ(QuitPosted(), c.fCloses) << "the main loop told to end";
  }
}

// The frame's icon is the program's picture, decoded whole: its size is the
// one its PNG header gives.
TEST(Frame, CarriesTheProgramsIconAtItsOwnSize) {
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  const void* pv = nullptr;
  ULONG cb = 0;
  ASSERT_TRUE(pmcore::BitmapResource(ID_TOLVANE_ICON, &pv, &cb));
  ASSERT_GE(cb, 24UL);
  const auto* pb = (const unsigned char*)pv;
  auto BigEndian = [](const unsigned char* p) {
    return (LONG)((ULONG)p[0] << 24 | (ULONG)p[1] << 16 | (ULONG)p[2] << 8 | p[3]);
  };
  LONG cx = 0, cy = 0;
  ASSERT_TRUE(WinTestIconSize(hwndFrame, &cx, &cy));
  EXPECT_EQ(cx, BigEndian(pb + 16));
  EXPECT_EQ(cy, BigEndian(pb + 20));
}

}  // namespace
