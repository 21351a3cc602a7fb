// Scripts run with all the rights of the monitor's user, so a script file
// is only taken when no other user could have written it: the file belongs
// to the user or to root and nobody else may write it, and the directory it
// lies in is not open to other users, unless that directory has the sticky
// bit (as /tmp has) and the file is the user's own. A symbolic link is
// judged as a file of its own and then by the file it leads to.
#include "tolscript.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

static BOOL IsTrustedOwner(uid_t uid) { return uid == geteuid() || uid == 0; }

static std::string OwnerText(uid_t uid) {
  char sz[64];
  std::snprintf(sz, sizeof sz, "uid %lu", (unsigned long)uid);
  return sz;
}

static std::string DirOf(const std::string& strPath) {
  size_t iSlash = strPath.rfind('/');
  if (iSlash == std::string::npos) return ".";
  return iSlash == 0 ? "/" : strPath.substr(0, iSlash);
}

// The directory that holds an entry: who may add, rename or replace it.
static BOOL JudgeDirectory(const std::string& strDir, uid_t uidEntry, std::string* pstrReason) {
  struct stat st;
  if (stat(strDir.c_str(), &st) != 0) {
    *pstrReason = "its directory " + strDir + " cannot be examined";
    return FALSE;
  }
  BOOL fShared = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  if (!IsTrustedOwner(st.st_uid)) {
    *pstrReason = "its directory " + strDir + " belongs to " + OwnerText(st.st_uid);
    return FALSE;
  }
  if (fShared && !(st.st_mode & S_ISVTX)) {
    *pstrReason = "its directory " + strDir + " is writable by group or others";
    return FALSE;
  }
  // In a shared directory with the sticky bit only an entry's owner may
  // replace it, so it must be the user's own; root's files there are not
  // the user's choice.
  if (fShared && uidEntry != geteuid()) {
    *pstrReason =
        "it lies in the shared directory " + strDir + " and belongs to " + OwnerText(uidEntry);
    return FALSE;
  }
  return TRUE;
}

static BOOL JudgeEntry(const std::string& strPath, const struct stat& st, const char* pszWhat,
                       std::string* pstrReason) {
  if (!IsTrustedOwner(st.st_uid)) {
    *pstrReason = std::string(pszWhat) + " belongs to " + OwnerText(st.st_uid);
    return FALSE;
  }
  if (!S_ISLNK(st.st_mode) && (st.st_mode & (S_IWGRP | S_IWOTH))) {
    *pstrReason = std::string(pszWhat) + " is writable by group or others";
    return FALSE;
  }
  return JudgeDirectory(DirOf(strPath), st.st_uid, pstrReason);
}

BOOL TolJudgeScript(const char* pszPath, std::string* pstrReason) {
  std::string strPath = pszPath;
  struct stat st;
  if (lstat(pszPath, &st) != 0) {
    *pstrReason = "it cannot be examined";
    return FALSE;
  }
  if (S_ISLNK(st.st_mode)) {
    if (!JudgeEntry(strPath, st, "the link", pstrReason)) return FALSE;
    char szReal[PATH_MAX];
    if (!realpath(pszPath, szReal) || stat(szReal, &st) != 0) {
      *pstrReason = "the link leads nowhere";
      return FALSE;
    }
    strPath = szReal;
    if (!JudgeEntry(strPath, st, ("the file it leads to, " + strPath + ",").c_str(), pstrReason))
      return FALSE;
    return TRUE;
  }
  return JudgeEntry(strPath, st, "it", pstrReason);
}
