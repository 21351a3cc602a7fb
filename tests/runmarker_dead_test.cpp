// A monitor that ended in the middle of a run left the run's markers
// behind: the next monitor clears them as it starts, says why in the log,
// and the Sequence page offers Start (the kit only clears them at the next
// Start press). The markers are in place before the monitor starts, so the
// program holds one monitor start only; runmarker_live_test has the marker
// of a run that still lives.
#include <gtest/gtest.h>

#include <filesystem>

#include "../displaymonitor/toldlg/pages.h"
#include "../platform/pm.h"
#include "support/runmarker.h"

namespace {

TEST(RunMarkerAtStart, AMarkerWhoseProcessIsGoneIsClearedWithALogLine) {
  const HarnessDirs& d = HarnessPrepare();
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  ASSERT_GT(pid, 0);
  waitpid(pid, nullptr, 0);
  WriteFile(d.strProgram + "/Slow.seq", "WAIT 1\n");
  WriteRunMarker(d.strProgram, pid);
  WriteFile(d.strProgram + "/Pause.$$$", "paused\n");
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  ASSERT_NE(hwndSequence.load(), 0u);
  EXPECT_EQ(ItemText(hwndSequence, IDC_SEQSTART), "Start");
  EXPECT_TRUE(WinIsWindowEnabled(WinWindowFromID(hwndSequence, IDC_SEQPAUSE)));
  EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(hwndSequence, IDC_SEQRESUME)));
  EXPECT_FALSE(std::filesystem::exists(d.strProgram + "/context.dat"));
  EXPECT_FALSE(std::filesystem::exists(d.strProgram + "/Pause.$$$"));
  EXPECT_TRUE(WaitForLogLine(strMarkersCleared));
}

}  // namespace
