// Guards the thread sanitizer's suppressions (tools/tsan.supp): the one
// race they accept in the program's own code is the type of an event that
// another thread posted, handed over under the toolkit's lock, which the
// sanitizer cannot see. Run without arguments, only that hand-over happens
// and the run must be clean; run with "ours", a plain race of our own
// comes with it, and the sanitizer must report it.
#include <QEvent>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Stands in for the toolkit's lock: a hand-over the sanitizer cannot see.
std::atomic<QEvent*> pevPosted{nullptr};
int nOurs = 0;

__attribute__((noinline)) int ReadPostedType(QEvent* pev) { return (int)pev->type(); }
__attribute__((noinline)) void WriteOurs(void) { nOurs = 1; }
__attribute__((noinline)) int ReadOurs(void) { return nOurs; }

}  // namespace

int main(int argc, char** argv) {
  bool fOurs = argc > 1 && std::strcmp(argv[1], "ours") == 0;
  std::thread th([] {
    WriteOurs();
    pevPosted.store(new QEvent(QEvent::User), std::memory_order_relaxed);
  });
  while (!pevPosted.load(std::memory_order_relaxed)) std::this_thread::yield();
  int n = ReadPostedType(pevPosted.load(std::memory_order_relaxed));
  if (fOurs) n += ReadOurs();
  th.join();
  delete pevPosted.load();
  return n > 0 ? 0 : 1;
}
