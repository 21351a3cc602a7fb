// Scripts run with all the rights of the monitor's user, so a script file
// is only taken when no other user could have written it, nor anything on
// its way from "/": the file belongs to the user or to root and nobody else
// may write it, and every directory on its path belongs to the user or to
// root and is not open to other users, unless it has the sticky bit (as
// /tmp has) and the entry taken from it is the user's own. A symbolic link
// is judged as an entry of its own and then by where it leads.
//
// The path is walked one name at a time from "/", each step opened without
// following a link relative to the directory before it, and every judgement
// is made on what was opened, never on the name again: a directory renamed
// or swapped under the walk cannot slip in a file that was not judged. The
// text is read from the descriptor that was judged.
#include "tolscript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <deque>

namespace {

// As many links as the system itself follows in one path.
constexpr int kMaxLinks = 40;

BOOL IsTrustedOwner(uid_t uid) { return uid == geteuid() || uid == 0; }

BOOL IsShared(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

std::string OwnerText(uid_t uid) {
  char sz[64];
  std::snprintf(sz, sizeof sz, "uid %lu", (unsigned long)uid);
  return sz;
}

std::string Join(const std::string& strDir, const std::string& strName) {
  return strDir == "/" ? "/" + strName : strDir + "/" + strName;
}

std::string ParentOf(const std::string& strDir) {
  size_t iSlash = strDir.rfind('/');
  return iSlash == 0 || iSlash == std::string::npos ? "/" : strDir.substr(0, iSlash);
}

// The names of a path in order; "." and empty names say nothing.
void PushNames(const std::string& strPath, std::deque<std::string>* pqNames) {
  std::deque<std::string> q;
  size_t i = 0;
  while (i <= strPath.size()) {
    size_t iEnd = strPath.find('/', i);
    if (iEnd == std::string::npos) iEnd = strPath.size();
    std::string strName = strPath.substr(i, iEnd - i);
    if (!strName.empty() && strName != ".") q.push_back(strName);
    i = iEnd + 1;
  }
  pqNames->insert(pqNames->begin(), q.begin(), q.end());
}

// Where the walk stands: the directory it is in, opened, and how it was
// reached.
struct WALK {
  int fdDir = -1;
  struct stat stDir {};
  std::string strDir;
  std::deque<std::string> qNames;  // still to walk
  int nLinks = 0;
  BOOL fThroughLink = FALSE;  // the file's own name was a link
};

BOOL OpenRoot(WALK* pw) {
  int fd = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FALSE;
  if (pw->fdDir >= 0) close(pw->fdDir);
  pw->fdDir = fd;
  pw->strDir = "/";
  return fstat(fd, &pw->stDir) == 0;
}

void MoveTo(WALK* pw, int fd, const struct stat& st, const std::string& strDir) {
  close(pw->fdDir);
  pw->fdDir = fd;
  pw->stDir = st;
  pw->strDir = strDir;
}

// How the reasons name a directory: the one the file lies in, or one
// further up its path.
std::string DirText(const std::string& strDir, BOOL fImmediate) {
  return fImmediate ? "its directory " + strDir : "the directory " + strDir + " on its path";
}

// The directory the walk is in, about to be looked in: who may add, rename
// or replace its entries.
BOOL JudgeDirectory(const WALK& w, BOOL fImmediate, std::string* pstrReason) {
  if (!IsTrustedOwner(w.stDir.st_uid)) {
    *pstrReason = DirText(w.strDir, fImmediate) + " belongs to " + OwnerText(w.stDir.st_uid);
    return FALSE;
  }
  if (IsShared(w.stDir) && !(w.stDir.st_mode & S_ISVTX)) {
    *pstrReason = DirText(w.strDir, fImmediate) + " is writable by group or others";
    return FALSE;
  }
  return TRUE;
}

// In a shared directory with the sticky bit only an entry's owner may
// replace it, so it must be the user's own; root's entries there are not
// the user's choice.
BOOL JudgeEntryPlace(const WALK& w, const struct stat& st, const std::string& strWhat,
                     std::string* pstrReason) {
  if (IsShared(w.stDir) && st.st_uid != geteuid()) {
    *pstrReason = strWhat + " lies in the shared directory " + w.strDir + " and belongs to " +
                  OwnerText(st.st_uid);
    return FALSE;
  }
  return TRUE;
}

BOOL FollowLink(WALK* pw, int fdLink, const struct stat& st, const std::string& strLink, BOOL fLast,
                std::string* pstrReason) {
  const std::string strWhat =
      fLast && !pw->fThroughLink ? "the link" : "the link " + strLink + " on its path";
  if (!IsTrustedOwner(st.st_uid)) {
    *pstrReason = strWhat + " belongs to " + OwnerText(st.st_uid);
    return FALSE;
  }
  if (!JudgeEntryPlace(*pw, st, fLast && !pw->fThroughLink ? "it" : strWhat, pstrReason))
    return FALSE;
  if (++pw->nLinks > kMaxLinks) {
    *pstrReason = "it leads through too many links";
    return FALSE;
  }
  char szTarget[PATH_MAX];
  ssize_t cch = readlinkat(fdLink, "", szTarget, sizeof szTarget - 1);
  if (cch <= 0) {
    *pstrReason = strWhat + " cannot be read";
    return FALSE;
  }
  szTarget[cch] = 0;
  if (fLast) pw->fThroughLink = TRUE;
  PushNames(szTarget, &pw->qNames);
  if (szTarget[0] == '/' && !OpenRoot(pw)) {
    *pstrReason = "the directory / cannot be examined";
    return FALSE;
  }
  return TRUE;
}

BOOL ReadAll(int fd, std::string* pstrText) {
  pstrText->clear();
  char ach[65536];
  for (;;) {
    ssize_t cb = read(fd, ach, sizeof ach);
    if (cb < 0 && errno == EINTR) continue;
    if (cb < 0) return FALSE;
    if (cb == 0) return TRUE;
    pstrText->append(ach, (size_t)cb);
  }
}

// The file itself, opened for reading from the directory the walk is in;
// what is judged is the descriptor the text is then read from.
BOOL TakeFile(const WALK& w, const std::string& strName, std::string* pstrText,
              std::string* pstrReason) {
  const std::string strWhat =
      w.fThroughLink ? "the file it leads to, " + Join(w.strDir, strName) + "," : "it";
  int fd =
      openat(w.fdDir, strName.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    if (fd >= 0) close(fd);
    *pstrReason = strWhat + " cannot be opened";
    return FALSE;
  }
  BOOL fOk = FALSE;
  if (!S_ISREG(st.st_mode))
    *pstrReason = strWhat + " is not a regular file";
  else if (!IsTrustedOwner(st.st_uid))
    *pstrReason = strWhat + " belongs to " + OwnerText(st.st_uid);
  else if (st.st_mode & (S_IWGRP | S_IWOTH))
    *pstrReason = strWhat + " is writable by group or others";
  else if (JudgeEntryPlace(w, st, strWhat, pstrReason)) {
    fOk = ReadAll(fd, pstrText);
    if (!fOk) *pstrReason = strWhat + " cannot be read";
  }
  close(fd);
  return fOk;
}

// One step of the walk: the next name, looked up in the directory the walk
// is in. TRUE to go on; FALSE with the reason, or with the text once the
// file was taken (*pfTaken).
BOOL Step(WALK* pw, std::string* pstrText, BOOL* pfTaken, std::string* pstrReason) {
  std::string strName = pw->qNames.front();
  pw->qNames.pop_front();
  BOOL fLast = pw->qNames.empty();
  if (strName == "..") {
    // Back to a directory the walk came through; it is judged again when
    // it is looked in.
    int fd = openat(pw->fdDir, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
      if (fd >= 0) close(fd);
      *pstrReason = DirText(ParentOf(pw->strDir), fLast) + " cannot be examined";
      return FALSE;
    }
    MoveTo(pw, fd, st, ParentOf(pw->strDir));
    if (fLast) *pstrReason = "it is not a regular file";
    return !fLast;
  }
  if (!JudgeDirectory(*pw, fLast, pstrReason)) return FALSE;
  const std::string strEntry = Join(pw->strDir, strName);
  int fd = openat(pw->fdDir, strName.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    if (fd >= 0) close(fd);
    *pstrReason = fLast ? "it cannot be examined" : strEntry + " on its path cannot be examined";
    return FALSE;
  }
  if (S_ISLNK(st.st_mode)) {
    BOOL fOk = FollowLink(pw, fd, st, strEntry, fLast, pstrReason);
    close(fd);
    return fOk;
  }
  if (S_ISDIR(st.st_mode) && !fLast) {
    // The directory's own owner and mode are judged when it is looked in.
    if (!JudgeEntryPlace(*pw, st, DirText(strEntry, pw->qNames.size() == 1), pstrReason)) {
      close(fd);
      return FALSE;
    }
    MoveTo(pw, fd, st, strEntry);
    return TRUE;
  }
  close(fd);
  if (!fLast) {
    *pstrReason = strEntry + " on its path is not a directory";
    return FALSE;
  }
  if (!S_ISREG(st.st_mode)) {
    *pstrReason = "it is not a regular file";
    return FALSE;
  }
  *pfTaken = TakeFile(*pw, strName, pstrText, pstrReason);
  return FALSE;
}

}  // namespace

BOOL TolReadScript(const char* pszPath, std::string* pstrText, std::string* pstrReason) {
  pstrReason->clear();
  std::string strPath = pszPath ? pszPath : "";
  if (strPath.empty()) {
    *pstrReason = "it has no name";
    return FALSE;
  }
  if (strPath[0] != '/') {
    char szCwd[PATH_MAX];
    if (!getcwd(szCwd, sizeof szCwd)) {
      *pstrReason = "the current directory cannot be examined";
      return FALSE;
    }
    strPath = Join(szCwd, strPath);
  }
  WALK w;
  if (!OpenRoot(&w)) {
    if (w.fdDir >= 0) close(w.fdDir);
    *pstrReason = "the directory / cannot be examined";
    return FALSE;
  }
  PushNames(strPath, &w.qNames);
  BOOL fTaken = FALSE;
  while (!w.qNames.empty() && Step(&w, pstrText, &fTaken, pstrReason)) {
  }
  if (w.qNames.empty() && !fTaken && pstrReason->empty()) *pstrReason = "it is not a regular file";
  close(w.fdDir);
  return fTaken;
}
