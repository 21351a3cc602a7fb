// The Help page: version and build date, the user manual, and the picture
// that opens the maker's home page through a desktop link object.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../platform/pm.h"
#include "../../platform/wpobject.h"
#include "../tolid.h"
#include "../tolutil/dirs.h"
#include "../tolutil/identity.h"
#include "../tolwin.h"
#include "pages.h"
#include "tolpaths.h"

// Serves the two buttons of the Help page: one starts a viewer on the manual, the other opens a
// web link object on the desktop. TolHelp takes the first readable copy that FindManual meets and
// reports a failed start in a message. OpenHomePage looks for an existing link object and creates
// the folder and the link when there is none. Environment variables can replace the viewer and the
// home page address.
std::atomic<HWND> hwndHelp{0};

#define TOL_MANUAL "tolvane.html"
#define TOL_HOMEPAGE_DEFAULT "https://tolvane.example.org/"
#define TOL_VIEWER_DEFAULT "xdg-open"

static const char szFolderId[] = "<FENNICK_FOLDER>";
static const char szHomePageId[] = "<FK_HOME_PAGE>";

// A variable that is set but empty counts as unset.
static const char* Setting(const char* pszName, const char* pszDefault) {
  const char* psz = std::getenv(pszName);
  return (psz && *psz) ? psz : pszDefault;
}

static std::string ExecutableDir(void) {
  char szExe[PATH_MAX];
  // readlink adds no closing null, so the string is built from the returned length.
  // "/opt/x/bin/app" then gives "/opt/x/bin".
  ssize_t cch = readlink("/proc/self/exe", szExe, sizeof szExe - 1);
  if (cch <= 0) return "";
  std::string strExe(szExe, (size_t)cch);
  return strExe.substr(0, strExe.rfind('/'));
}

// The manual ships beside the program (the build puts a copy beside every
// program it builds), or in the documentation directory of an installed one,
// else in the program directory.
static std::string FindManual(void) {
  std::string astrDirs[3];
  astrDirs[0] = ExecutableDir();
  if (!astrDirs[0].empty()) astrDirs[1] = astrDirs[0] + "/" TOL_DOC_FROM_BIN;
  char szProgramDir[TOL_PATHMAX];
  if (GetProgramDir(szProgramDir)) astrDirs[2] = szProgramDir;
  for (const std::string& strDir : astrDirs) {
    // An empty slot is a directory that could not be determined; without this test the manual
    // would be looked for in the root directory.
    if (strDir.empty()) continue;
    std::string strPath = strDir + "/" TOL_MANUAL;
    if (access(strPath.c_str(), R_OK) == 0) return strPath;
  }
  return "";
}

void TolHelp(void) {
  std::string strManual = FindManual();
  APIRET rc = strManual.empty() ? ERROR_FILE_NOT_FOUND
                                : TolStartCommand(Setting("TOLVANE_VIEWER", TOL_VIEWER_DEFAULT),
                                                  strManual.c_str());
  if (rc == NO_ERROR) return;
  char szMessage[80];
  std::snprintf(szMessage, sizeof szMessage, "Error %i opening the user manual.", (int)rc);
  TolvaneMessage(szMessage);
}

static void OpenHomePage(void) {
  // An existing object is opened as it is, so TOLVANE_HOMEPAGE counts only when the object is
  // created.
  HOBJECT hObject = WinQueryObject(szHomePageId);
  if (!hObject) {
    std::string strSetup = std::string("OBJECTID=") + szHomePageId +
                           ";URL=" + Setting("TOLVANE_HOMEPAGE", TOL_HOMEPAGE_DEFAULT) +
                           ";DEFAULTVIEW=CONTENTS";
    std::string strFolderSetup = std::string("OBJECTID=") + szFolderId + ";OPEN=ICON";
    // The folder comes first because the link is placed in it by its id; the && skips the link
    // when the folder fails.
    if (WinCreateObject("WPFolder", "Fennick", strFolderSetup.c_str(), "<WP_DESKTOP>",
                        CO_UPDATEIFEXISTS) &&
        WinCreateObject("WPUrl", "Fennick website", strSetup.c_str(), szFolderId,
                        CO_UPDATEIFEXISTS))
      hObject = WinQueryObject(szHomePageId);
    else
      TolvaneMessage("Rats! The url object could not be created!");
  }
  if (hObject) WinOpenObject(hObject, OPEN_CONTENTS, TRUE);
}

static MRESULT HelpPageWork(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      hwndHelp = hwnd;
      // __DATE__ is the day this source was compiled, so a build that does not recompile it keeps
      // showing the earlier date.
      WinSetDlgItemText(hwnd, IDC_HELPBUILDDATE, "Build Date: " __DATE__);
      return MRFROMLONG(TRUE);
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == IDC_HELPOPEN)
        TolHelp();
      else if (SHORT1FROMMP(mp1) == IDC_HELPPICTURE)
        OpenHomePage();
      return 0;
    case WM_SYSCOMMAND: return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT HelpPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  static LONG block = 0;
  return TolGuardedProc(&block, HelpPageWork, hwnd, msg, mp1, mp2);
}
