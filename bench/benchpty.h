// The pseudo-terminal that the benchmarks of the terminal front end start
// their programs on.
#pragma once

#include <pty.h>
#include <stdlib.h>
#include <sys/types.h>

// A child on a fresh 80x24 pseudo-terminal, in the environment a user's
// terminal gives it and with no display to fall back on; as forkpty: 0 in
// the child, the child's id in the parent, the pty's master in *pfdPty.
inline pid_t ForkTerminal(int* pfdPty) {
  struct winsize ws {};
  ws.ws_row = 24;
  ws.ws_col = 80;
  pid_t pid = forkpty(pfdPty, nullptr, nullptr, &ws);
  if (pid == 0) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
  }
  return pid;
}
