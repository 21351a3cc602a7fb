// Test main: the window manager is initialised on the main thread first,
// since the tests act as the monitor's main thread.
#include <gtest/gtest.h>

#include "harness.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  HarnessPrepare();
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 1000);
  return RUN_ALL_TESTS();
}
