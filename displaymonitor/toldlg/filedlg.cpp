// The file-dialog state that the Log and Query pages share for the whole run.
#include <cstring>

#include "../tolutil/identity.h"
#include "filedlg.h"

FILEDLG fild = {};
char szFileDrive[TOL_PATHMAX] = "";
char szFileDir[TOL_PATHMAX] = "";

// What _splitpath gives: the drive (none on this file system) and the
// directory with its closing separator. A directory that does not fit is
// not kept at all: a shortened one would be another place, or none.
BOOL TolKeepFilePlace(const char* pszFile) {
  const char* pSlash = std::strrchr(pszFile, '/');
  size_t cchDir = pSlash ? (size_t)(pSlash - pszFile) + 1 : 0;
  if (cchDir >= sizeof szFileDir) return FALSE;
  szFileDrive[0] = 0;
  std::memcpy(szFileDir, pszFile, cchDir);
  szFileDir[cchDir] = 0;
  // Without drives, the place the next dialog opens on is the directory.
  fild.pszIDrive = szFileDir;
  return TRUE;
}
