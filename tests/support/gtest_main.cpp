// Test main: the window manager is initialised on the main thread first,
// since the tests act as the monitor's main thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "../../displaymonitor/tolutil/handles.h"
#include "../../platform/pm.h"
#include "harness.h"

namespace {
// After each test, whatever its fixture did and however late the monitor's
// threads are: no page, post or answer of one test may land in the next.
class Settler : public testing::EmptyTestEventListener {
 public:
  bool fFailed = false;

 private:
  void OnTestEnd(const testing::TestInfo& info) override {
    std::string strLeft;
    if (HarnessSettle(&strLeft)) return;
    std::fprintf(stderr, "%s.%s left behind what could not be cleared: %s\n",
                 info.test_suite_name(), info.name(), strLeft.c_str());
    fFailed = true;
  }
};
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  auto* pSettler = new Settler;  // the listener list owns it
  testing::UnitTest::GetInstance()->listeners().Append(pSettler);
  HarnessPrepare();
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 1000);
  int rc = RUN_ALL_TESTS();
  if (pSettler->fFailed) rc = 1;
  if (!std::getenv("TOLVANE_KEEP_TEST_DIR")) {
    std::error_code ec;
    std::filesystem::remove_all(HarnessDirs_().strRoot, ec);
  }
  // The monitor's worker threads are still running: leave without running
  // static destructors under their feet, as the program itself does.
  std::fflush(nullptr);
  _exit(rc);
}
