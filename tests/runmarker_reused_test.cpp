// The marker names a process that lives but started at another time than
// the run's: the system gave the run's number to a later process (as a
// monitor restarted in a container often gets the number it had). The next
// monitor takes the run for gone, clears the marker with a log line and
// offers Start.
#include <gtest/gtest.h>

#include "support/runmarker.h"

namespace {

TEST(RunMarkerAtStart, AMarkerWhoseNumberNamesALaterProcessIsCleared) {
  RunMarkerSeen seen = StartWithLiveRunMarker(-1, [] { WaitForLogLine(strMarkersCleared); });
  ASSERT_TRUE(seen.fStarted);
  EXPECT_EQ(seen.strLabel, "Start");
  EXPECT_FALSE(seen.fKept);
  EXPECT_TRUE(seen.fLogged);
}

}  // namespace
