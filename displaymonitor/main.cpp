// Process entry of the display monitor.
#include <cstdio>

#include <unistd.h>

#include "tolmain.h"

int main(int argc, char* argv[]) {
  int rc = TolMain(argc, argv);
  // Worker threads are not waited for; leave without running destructors
  // under their feet.
  std::fflush(nullptr);
  _exit(rc);
}
