// The directory picker: the standard file dialog in its directory mode,
// used by the Edit Path page's New and the Query page's Browse.
#include <cstring>

#include "../../platform/pm.h"
#include "../tolid.h"
#include "../tolutil/identity.h"
#include "pages.h"

#define PICK_TITLEMAX 254

static void CopyCut(char* pszTo, size_t cbTo, const char* pszFrom) {
  size_t n = strnlen(pszFrom, cbTo - 1);
  std::memcpy(pszTo, pszFrom, n);
  pszTo[n] = 0;
}

BOOL PickDirectory(char* pszName, const char* pszTitle) {
  FILEDLG fildDir = {};
  char szTitle[PICK_TITLEMAX + 1];
  fildDir.cbSize = sizeof fildDir;
  fildDir.fl = FDS_CENTER | FDS_OPEN_DIALOG | FDS_DIRECTORY_DIALOG;
  CopyCut(szTitle, sizeof szTitle, pszTitle ? pszTitle : "Find directory");
  fildDir.pszTitle = szTitle;
  if (pszName) {
    // The dialog opens in the directory; an empty one means the root.
    size_t cch = strnlen(pszName, TOL_PATHMAX - 1);
    CopyCut(fildDir.szFullFile, sizeof fildDir.szFullFile, pszName);
    if ((cch == 0 || pszName[cch - 1] != '/') && cch < sizeof fildDir.szFullFile - 1) {
      fildDir.szFullFile[cch] = '/';
      fildDir.szFullFile[cch + 1] = 0;
    }
  }
  if (!WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fildDir) || fildDir.lReturn != DID_OK) return FALSE;
  // One closing separator goes; the root keeps its only one.
  size_t cch = strnlen(fildDir.szFullFile, TOL_PATHMAX - 1);
  if (cch > 1 && fildDir.szFullFile[cch - 1] == '/') cch--;
  fildDir.szFullFile[cch] = 0;
  if (pszName) CopyCut(pszName, TOL_PATHMAX, fildDir.szFullFile);
  return TRUE;
}
