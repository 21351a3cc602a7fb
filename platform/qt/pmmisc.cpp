// Message box and window-position storage.
#include <QMessageBox>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "pmint.h"

namespace pmint {
// Tests may have boxes recorded and answered instead of shown (pmtest.h).
bool fTestAnswerBoxes = false;
std::mutex mtxTestBoxes;
ULONG cTestBoxes = 0;
std::string strTestBoxText;
}  // namespace pmint

using namespace pmint;

ULONG WinMessageBox(HWND, HWND, const char* pszText, const char* pszCaption, ULONG, ULONG flStyle) {
  ULONG ulResult = MBID_OK;
  {
    std::lock_guard<std::mutex> lock(mtxTestBoxes);
    if (fTestAnswerBoxes) {
      cTestBoxes++;
      strTestBoxText = pszText ? pszText : "";
      return MBID_OK;
    }
  }
  RunOnGui([&] {
    QMessageBox box;
    box.setWindowTitle(FromBytes(pszCaption));
    box.setText(FromBytes(pszText));
    box.setTextFormat(Qt::PlainText);
    if ((flStyle & 0x000F) == MB_OKCANCEL) {
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    } else {
      box.setStandardButtons(QMessageBox::Ok);
    }
    if (flStyle & MB_ERROR) box.setIcon(QMessageBox::Critical);
    box.setObjectName("tolMessageBox");
    ulResult = box.exec() == QMessageBox::Cancel ? MBID_CANCEL : MBID_OK;
  });
  return ulResult;
}

// The toolkit makes the settings' folders and file as the umask says (a
// umask of 000 leaves them open to every user); made here first, they are
// the user's alone, and the toolkit keeps the mode of a file that is there.
static void MakeOwnSettingsFile(const QString& strFile) {
  std::string strPath = strFile.toStdString();
  for (size_t i = 1; i < strPath.size(); i++) {
    if (strPath[i] != '/') continue;
    std::string strPart = strPath.substr(0, i);
    if (mkdir(strPart.c_str(), 0700) == 0) chmod(strPart.c_str(), 0700);
  }
  int fd = open(strPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    fchmod(fd, 0600);
    close(fd);
  }
}

// Stored in the user's settings of the application pszAppName, so that the
// frame's position, size and state survive from one run to the next.
BOOL WinStoreWindowPos(const char* pszAppName, const char* pszKeyName, HWND hwnd) {
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p) return;
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, FromBytes(pszAppName));
    MakeOwnSettingsFile(settings.fileName());
    settings.setValue(FromBytes(pszKeyName), p->w->saveGeometry());
    settings.sync();
    f = settings.status() == QSettings::NoError;
  });
  return f;
}

BOOL WinRestoreWindowPos(const char* pszAppName, const char* pszKeyName, HWND hwnd) {
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p) return;
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, FromBytes(pszAppName));
    QVariant v = settings.value(FromBytes(pszKeyName));
    if (v.isValid()) f = p->w->restoreGeometry(v.toByteArray());
    // Stored on another screen or at another scale, it may not fit this one.
    if (f) FitToScreen(p->w);
  });
  return f;
}
