// File, directory and process helpers, and the command session runner:
// every command a script issues in the "Tolvane" environment runs here.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "toldos.h"
#include "tolwin.h"

extern char** environ;

// ---------------------------------------------------------------- the user's own files

// The reasons read as the system's own error texts do, since they stand in
// the same place of a message as those.
std::string TolWhyNotOwnFile(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "Is a symbolic link";
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(st.st_mode)) return "Is a FIFO";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "Is a device";
  if (S_ISSOCK(st.st_mode)) return "Is a socket";
  if (!S_ISREG(st.st_mode)) return "Is not a regular file";
  if (st.st_uid != geteuid()) return "Belongs to uid " + std::to_string((unsigned)st.st_uid);
  return "";
}

std::string TolWhyNotOwnDir(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "Is a symbolic link";
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  if (st.st_uid != geteuid()) return "Belongs to uid " + std::to_string((unsigned)st.st_uid);
  if (st.st_mode & (S_IWGRP | S_IWOTH)) {
    char szMode[16];
    std::snprintf(szMode, sizeof szMode, "%03o", (unsigned)(st.st_mode & 0777));
    return std::string("Other users may write to it (mode ") + szMode + ")";
  }
  return "";
}

// A directory made here is the user's alone whatever the umask: the mode is
// set again after mkdir, which the umask narrows (or leaves open).
BOOL TolMakeOwnDirs(const char* pszDir) {
  std::string strDir = pszDir;
  for (size_t i = 1; i <= strDir.size(); i++) {
    if (i < strDir.size() && strDir[i] != '/') continue;
    std::string strPart = strDir.substr(0, i);
    if (mkdir(strPart.c_str(), 0700) == 0)
      chmod(strPart.c_str(), 0700);
    else if (errno != EEXIST)
      return FALSE;
  }
  struct stat st;
  if (stat(pszDir, &st) == 0 && S_ISDIR(st.st_mode)) return TRUE;
  errno = ENOTDIR;
  return FALSE;
}

// The result when no child ran, or its end could not be learned: no exit
// status of a shell can be negative, so a script can tell it from any of them.
#define TOL_CMD_NOTRUN (-1)

// The child gets no terminal: a session of its own (so it has no controlling
// terminal either) and /dev/null as its input. The signals the monitor or the
// interpreter may have caught start at their defaults, none blocked.
static int SpawnShell(const char* pszCommand, pid_t* ppid) {
  posix_spawn_file_actions_t fa;
  posix_spawnattr_t attr;
  sigset_t sigsDefault, sigsNone;
  sigfillset(&sigsDefault);
  sigdelset(&sigsDefault, SIGKILL);
  sigdelset(&sigsDefault, SIGSTOP);
  sigemptyset(&sigsNone);
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawnattr_setsigdefault(&attr, &sigsDefault);
  posix_spawnattr_setsigmask(&attr, &sigsNone);
  char szShell[] = "/bin/sh", szSwitch[] = "-c";
  char* apszArgs[] = {szShell, szSwitch, (char*)pszCommand, nullptr};
  int rc = posix_spawn(ppid, szShell, &fa, &attr, apszArgs, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&fa);
  return rc;
}

// Waits for this call's own child only, so that commands of several script
// threads never take each other's status.
static BOOL WaitChild(pid_t pid, int* piStatus) {
  for (;;) {
    if (waitpid(pid, piStatus, 0) == pid) return TRUE;
    if (errno != EINTR) return FALSE;
  }
}

LONG TolvaneCmd(const char* pszCommand) {
  char szText[64];
  pid_t pid = 0;
  int iStatus = 0;
  int rc = SpawnShell(pszCommand ? pszCommand : "", &pid);
  if (rc != 0) {
    std::snprintf(szText, sizeof szText, "DosStartSession returned %d", rc);
    TolvaneMessage(szText);
    return TOL_CMD_NOTRUN;
  }
  if (!WaitChild(pid, &iStatus)) {
    TolvaneMessage("DosReadQueue Failed");
    return TOL_CMD_NOTRUN;
  }
  if (WIFEXITED(iStatus)) return WEXITSTATUS(iStatus);
  if (WIFSIGNALED(iStatus)) return 128 + WTERMSIG(iStatus);
  return TOL_CMD_NOTRUN;
}
