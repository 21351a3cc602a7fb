// Process entry of the display monitor.
#include <clocale>
#include <cstdio>

#include <unistd.h>

#include "tolmain.h"

int main(int argc, char* argv[]) {
  // The C library's own texts (strerror) in the language of the monitor's,
  // from the first error line on; numbers are read as C reads them.
  std::setlocale(LC_MESSAGES, "");
  int rc = TolMain(argc, argv);
  // Worker threads are not waited for; leave without running destructors
  // under their feet.
  std::fflush(nullptr);
  _exit(rc);
}
