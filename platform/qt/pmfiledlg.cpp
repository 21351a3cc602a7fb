// The file dialog: Qt's own (non-native) dialog, for opening a file, saving
// one, or picking a directory.
#include <QFileDialog>
#include <QFileInfo>

#include <cstring>
#include <mutex>
#include <string>

#include "pmint.h"

namespace pmint {
// Tests may answer file dialogs instead of showing them (pmtest.h).
std::mutex mtxTestFileDlg;
bool fTestFileDlg = false;
std::string strTestFileAnswer;  // empty: Cancel
std::string strTestFileTitle;   // title of the last dialog
std::string strTestFileStart;   // initial name of the last dialog
ULONG cTestFileDlg = 0;
}  // namespace pmint

using namespace pmint;

static void Finish(FILEDLG* pfild, bool fOk, const QByteArray& baPath) {
  pfild->lReturn = fOk ? DID_OK : DID_CANCEL;
  if (!fOk) return;
  size_t n = std::min<size_t>((size_t)baPath.size(), sizeof pfild->szFullFile - 1);
  std::memcpy(pfild->szFullFile, baPath.constData(), n);
  pfild->szFullFile[n] = 0;
}

HWND WinFileDlg(HWND, HWND, FILEDLG* pfild) {
  if (!pfild) return 0;
  {
    std::lock_guard<std::mutex> lock(mtxTestFileDlg);
    if (fTestFileDlg) {
      cTestFileDlg++;
      strTestFileTitle = pfild->pszTitle ? pfild->pszTitle : "";
      strTestFileStart = pfild->szFullFile;
      Finish(pfild, !strTestFileAnswer.empty(), QByteArray::fromStdString(strTestFileAnswer));
      return (HWND)1;
    }
  }
  RunOnGui([&] {
    QFileDialog dlg;
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setObjectName("tolFileDialog");
    dlg.setWindowTitle(FromBytes(pfild->pszTitle));
    QString strStart = FromBytes(pfild->szFullFile);
    QFileInfo fi(strStart);
    if (pfild->fl & FDS_DIRECTORY_DIALOG) {
      dlg.setFileMode(QFileDialog::Directory);
      dlg.setOption(QFileDialog::ShowDirsOnly, true);
      if (!strStart.isEmpty()) dlg.setDirectory(strStart);
    } else {
      if (pfild->fl & FDS_SAVEAS_DIALOG) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
      } else {
        dlg.setFileMode(QFileDialog::ExistingFile);
      }
      QString strDir = fi.isDir() ? strStart : fi.path();
      if (pfild->pszIDrive && *pfild->pszIDrive && (fi.isRelative() || strStart.isEmpty()))
        strDir = FromBytes(pfild->pszIDrive);
      if (!strDir.isEmpty() && QFileInfo(strDir).isDir()) dlg.setDirectory(strDir);
      QString strName = fi.fileName();
      if (strName.contains('*') || strName.contains('?')) dlg.setNameFilter(strName);
      else if (!strName.isEmpty() && !fi.isDir()) dlg.selectFile(strName);
    }
    bool fOk = dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty();
    Finish(pfild, fOk, fOk ? dlg.selectedFiles().first().toUtf8() : QByteArray());
  });
  return (HWND)1;
}
