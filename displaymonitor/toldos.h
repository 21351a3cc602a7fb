// Command sessions and the user's own files.
#pragma once

#include <string>
#include <sys/stat.h>

#include "../platform/os2def.h"

LONG TolvaneCmd(const char* pszCommand);

// Why what st describes may not be written as a file of the user's own (a
// regular file owned by the user), or may not hold such files (a directory
// owned by the user that no other user may write); "" when it may.
std::string TolWhyNotOwnFile(const struct stat& st);
std::string TolWhyNotOwnDir(const struct stat& st);
// Makes the directory and any missing parents, each with mode 0700 whatever
// the umask; TRUE when the directory is there afterwards.
BOOL TolMakeOwnDirs(const char* pszDir);
