// REXX external functions that talk to the display monitor: TolSend,
// TolAsk and TolWait. The monitor registers them in every script thread;
// the function package rxtolvane offers them to the standalone interpreter
// through its entry TolLoadFuncs.
#pragma once

// Registers the functions for the calling thread's interpreter instance.
// Regina keeps external functions per thread, so every thread that runs
// scripts calls this once before its first script.
void TolRegisterRexxFunctions(void);
