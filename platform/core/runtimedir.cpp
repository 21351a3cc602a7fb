// The private runtime directory shared by the monitor and its clients.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../runtimedir.h"
#include "../toltr.h"

static bool JudgePrivateDir(const std::string& strDir, const struct stat& st, char* pszWhy,
                            ULONG cbWhy) {
  if (!S_ISDIR(st.st_mode)) {
    std::snprintf(pszWhy, cbWhy, TolTr("Error", "%s is not a directory"), strDir.c_str());
    return false;
  }
  if (st.st_uid != getuid()) {
    std::snprintf(pszWhy, cbWhy, TolTr("Error", "%s is owned by uid %u, not by this user"),
                  strDir.c_str(), (unsigned)st.st_uid);
    return false;
  }
  if (st.st_mode & 077) {
    std::snprintf(pszWhy, cbWhy, TolTr("Error", "%s is open to other users (mode %03o)"),
                  strDir.c_str(), (unsigned)(st.st_mode & 0777));
    return false;
  }
  return true;
}

// Every client connection comes here, and the directory is nearly always
// there: a look is enough then, where a make would lock the parent
// directory that clients side by side share, only to fail.
BOOL TolMakePrivateDir(const char* pszDir, char* pszWhy, ULONG cbWhy) {
  std::string strDir(pszDir);
  struct stat st;
  int rc = lstat(strDir.c_str(), &st);
  if (rc != 0 && errno == ENOENT) {
    if (mkdir(strDir.c_str(), 0700) != 0 && errno != EEXIST) {
      std::snprintf(pszWhy, cbWhy, "%s: %s", strDir.c_str(), std::strerror(errno));
      return false;
    }
    rc = lstat(strDir.c_str(), &st);
  }
  if (rc != 0) {
    std::snprintf(pszWhy, cbWhy, "%s: %s", strDir.c_str(), std::strerror(errno));
    return false;
  }
  return JudgePrivateDir(strDir, st, pszWhy, cbWhy);
}

BOOL TolRuntimeDir(char* pszDir, ULONG cbDir, char* pszWhy, ULONG cbWhy) {
  std::string strDir;
  bool fMake = true;
  if (const char* p = std::getenv("TOLVANE_RUNTIME_DIR"); p && *p) {
    strDir = p;
  } else if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x) {
    strDir = std::string(x) + "/tolvane";
  } else {
    strDir = "/tmp/tolvane-" + std::to_string((unsigned)getuid());
  }
  if (fMake && !TolMakePrivateDir(strDir.c_str(), pszWhy, cbWhy)) return FALSE;
  if (strDir.size() + 1 > cbDir) {
    std::snprintf(pszWhy, cbWhy, TolTr("Error", "%s: path too long"), strDir.c_str());
    return FALSE;
  }
  std::memcpy(pszDir, strDir.c_str(), strDir.size() + 1);
  return TRUE;
}
