// Test main: the window manager is initialised on the main thread first,
// since the tests act as the monitor's main thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include "harness.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  HarnessPrepare();
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 1000);
  int rc = RUN_ALL_TESTS();
  if (!std::getenv("TOLVANE_KEEP_TEST_DIR")) {
    std::error_code ec;
    std::filesystem::remove_all(HarnessDirs_().strRoot, ec);
  }
  // The monitor's worker threads are still running: leave without running
  // static destructors under their feet, as the program itself does.
  std::fflush(nullptr);
  _exit(rc);
}
