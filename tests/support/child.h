// A child process that reports back through a pipe, for tests that act as
// another user or as a script that is killed half-way.
#pragma once

#include <sys/types.h>

#include <functional>

#include "harness.h"

// Runs fnChild in a child process with the writing end of a pipe (fnChild
// ends the child with _exit); the parent gets the reading end in *pfdRead.
// Returns the child's id, -1 when there is no pipe or no child.
pid_t ForkReporting(int* pfdRead, const std::function<void(int fdReport)>& fnChild);
// The first byte the child reports, read while the main loop runs: 9 when it
// closed the pipe without one, 0 when none came within ulTimeoutMs. Closes
// fdRead.
char ChildReport(int fdRead, ULONG ulTimeoutMs = 5000);
