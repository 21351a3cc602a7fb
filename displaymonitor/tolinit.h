// Start-up and shutdown: the command line, the instance guard, cleaning up.
#pragma once

#include "../platform/os2def.h"

extern BOOL fApplicationEdInit;

BOOL TolInit(int argc, char* argv[]);
// Reads the command line: "/n" (any letter case, anywhere) clears fApplicationEdInit.
void TolReadSwitches(int argc, char* argv[]);
// A long option of the command line: a handler gets the option's value (null
// for an option without one) and returns FALSE when the value is not usable.
typedef BOOL (*PFNOPTION)(const char* pszValue);
struct TOLOPTION {
  const char* pszName;   // "--name"
  const char* pszValue;  // the value's name in the help text, null for none
  PFNOPTION pfnHandle;
  const char* pszHelp;
};
// Reads the long options ("--name", "--name VALUE", "--name=VALUE") before
// anything starts. Returns -1 to go on, or the exit code when the run ends
// here (0 after --help or --version, 2 for a usage error, said on stderr).
int TolParseOptions(int argc, char* argv[]);
void TolCleanup(void);
BOOL TolCheckSem(void);
void TolCloseSem(void);
