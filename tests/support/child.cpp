// A child process that reports back through a pipe (see child.h).
#include "child.h"

#include <poll.h>
#include <unistd.h>

// Forks a child that reports through a pipe, and reads its first byte while the main loop runs.
// The parent closes its own writing end, so a silent child's exit gives end of file, which becomes
// 9.
pid_t ForkReporting(int* pfdRead, const std::function<void(int fdReport)>& fnChild) {
  int afd[2];
  if (pipe(afd) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(afd[0]);
    fnChild(afd[1]);
    _exit(0);
  }
  close(afd[1]);
  if (pid < 0) {
    close(afd[0]);
    return -1;
  }
  *pfdRead = afd[0];
  return pid;
}

char ChildReport(int fdRead, ULONG ulTimeoutMs) {
  char c = 0;
  PumpUntil(
      [&] {
        pollfd pfd{fdRead, POLLIN, 0};
        // The zero time-out returns at once, leaving the waiting to PumpUntil.
        if (poll(&pfd, 1, 0) != 1) return false;
        if (read(fdRead, &c, 1) != 1) c = 9;
        return true;
      },
      ulTimeoutMs);
  close(fdRead);
  return c;
}
