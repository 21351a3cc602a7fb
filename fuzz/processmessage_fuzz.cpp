// Messages as they come from the endpoint, through the dispatcher and then
// through the main loop's handlers, which build, update and remove pages.
// Each NUL in the input ends one message.
#include "../displaymonitor/tolcom.h"
#include "support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Painting the growing log would take most of the time; the handlers'
  // work is the same with the frame hidden.
  FuzzStartMonitor(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData) {
  for (std::string& strMsg : FuzzSplitMessages(pData, cbData)) {
    ProcessMessage(strMsg.data());
    FuzzDrainQueue();
  }
  FuzzSettle();
  return 0;
}
