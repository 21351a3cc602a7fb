// The marker of a run whose process still lives (a sequence run by the
// standalone interpreter outlives the monitor) is no leftover: the next
// monitor keeps it and offers Stop. runmarker_dead_test has the marker of a
// run that is gone, runmarker_reused_test one whose process number was
// given to another process since.
#include <gtest/gtest.h>

#include "support/runmarker.h"

namespace {

TEST(RunMarkerAtStart, AMarkerWhoseProcessLivesIsKept) {
  RunMarkerSeen seen = StartWithLiveRunMarker(0, [] { Pump(300); });
  ASSERT_TRUE(seen.fStarted);
  EXPECT_EQ(seen.strLabel, "Stop");
  EXPECT_TRUE(seen.fKept);
  EXPECT_FALSE(seen.fLogged);
}

}  // namespace
