// The file dialog: Qt's own (non-native) dialog, for opening a file, saving
// one, or picking a directory.
#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <cstring>
#include <mutex>
#include <string>

#include "../toltr.h"
#include "pmint.h"

namespace pmint {
// Tests may answer file dialogs instead of showing them (pmtest.h).
std::mutex mtxTestFileDlg;
bool fTestFileDlg = false;
std::string strTestFileAnswer;  // empty: Cancel
std::string strTestFileTitle;   // title of the last dialog
std::string strTestFileStart;   // initial name of the last dialog
std::string strTestFileDir;     // the directory it would have opened in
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

namespace {

// Icons and type names by what a directory entry is, never by its contents:
// telling a file's type from its first bytes would read it on the GUI
// thread, and some files (/proc/kmsg, FIFOs, devices) never answer.
class PlainIconProvider : public QAbstractFileIconProvider {
 public:
  QIcon icon(IconType type) const override { return QAbstractFileIconProvider::icon(type); }
  QIcon icon(const QFileInfo& fi) const override {
    return QAbstractFileIconProvider::icon(fi.isDir() ? Folder : File);
  }
  QString type(const QFileInfo& fi) const override {
    if (fi.isDir()) return QString::fromUtf8(TolTr("FileDialog", "Folder"));
    if (!fi.isFile()) return QString::fromUtf8(TolTr("FileDialog", "Special file"));
    if (fi.suffix().isEmpty()) return QString::fromUtf8(TolTr("FileDialog", "File"));
    // "TXT File": the suffix in a text of the user's language.
    return QString::asprintf(TolTr("FileDialog", "%s File"),
                             fi.suffix().toUpper().toUtf8().constData());
  }
};

// Places where a file dialog must not open: the kernel's and the devices'
// pseudo file systems, whose entries may block whoever looks into them.
bool IsPseudoFileSystem(const QString& strDir) {
  QString str = QFileInfo(strDir).canonicalFilePath();
  for (const char* psz : {"/proc", "/sys", "/dev"})
    if (str == psz || str.startsWith(QString(psz) + "/")) return true;
  return false;
}

// The directory a dialog opens in: the one the caller asks for, if it is
// one the user can read and not a pseudo file system, else the home
// directory.
QString StartDirOf(const FILEDLG* pfild) {
  QString strStart = FromBytes(pfild->szFullFile);
  QFileInfo fi(strStart);
  QString strDir;
  if (pfild->fl & FDS_DIRECTORY_DIALOG)
    strDir = strStart;
  else
    strDir = fi.isDir() ? strStart : fi.path();
  if (!(pfild->fl & FDS_DIRECTORY_DIALOG) && pfild->pszIDrive && *pfild->pszIDrive &&
      (fi.isRelative() || strStart.isEmpty()))
    strDir = FromBytes(pfild->pszIDrive);
  QFileInfo fiDir(strDir);
  if (strDir.isEmpty() || strDir == "." || !fiDir.isDir() || !fiDir.isReadable() ||
      !fiDir.isExecutable() || IsPseudoFileSystem(strDir))
    return QDir::homePath();
  return strDir;
}

}  // namespace

HWND WinFileDlg(HWND, HWND, FILEDLG* pfild) {
  if (!pfild) return 0;
  {
    std::lock_guard<std::mutex> lock(mtxTestFileDlg);
    if (fTestFileDlg) {
      cTestFileDlg++;
      strTestFileTitle = pfild->pszTitle ? pfild->pszTitle : "";
      strTestFileStart = pfild->szFullFile;
      strTestFileDir = StartDirOf(pfild).toStdString();
      Finish(pfild, !strTestFileAnswer.empty(), QByteArray::fromStdString(strTestFileAnswer));
      return (HWND)1;
    }
  }
  RunOnGui([&] {
    QFileDialog dlg;
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setObjectName("tolFileDialog");
    dlg.setWindowTitle(FromBytes(pfild->pszTitle));
    PlainIconProvider iconProvider;
    dlg.setIconProvider(&iconProvider);
    QString strStart = FromBytes(pfild->szFullFile);
    QFileInfo fi(strStart);
    QString strDir = StartDirOf(pfild);
    if (pfild->fl & FDS_DIRECTORY_DIALOG) {
      dlg.setFileMode(QFileDialog::Directory);
      dlg.setOption(QFileDialog::ShowDirsOnly, true);
      dlg.setDirectory(strDir);
    } else {
      if (pfild->fl & FDS_SAVEAS_DIALOG) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
      } else {
        dlg.setFileMode(QFileDialog::ExistingFile);
      }
      dlg.setDirectory(strDir);
      QString strName = fi.fileName();
      if (strName.contains('*') || strName.contains('?'))
        dlg.setNameFilter(strName);
      else if (!strName.isEmpty() && !fi.isDir())
        dlg.selectFile(strName);
    }
    bool fOk = dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty();
    Finish(pfild, fOk, fOk ? dlg.selectedFiles().first().toUtf8() : QByteArray());
  });
  return (HWND)1;
}
