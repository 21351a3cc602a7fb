// Message boxes and the file and directory dialogs in the terminal: boxes
// over the notebook, run modally on the main thread (a caller on another
// thread waits). The file dialog is a path field with completion and a list
// of the directory's entries.
#include <dirent.h>
#include <fnmatch.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <cwctype>

// Builds two modal dialogs out of a draw and a key function that share the local variables of the
// function running them. RunModal drives the pair until a key sets fDone, and the result is then
// read from those locals. The file dialog keeps the edited path, the directory shown and its
// entries side by side: choosing a directory in the list reloads all three, and choosing a file
// changes just the path. The two exported functions at the end carry the work to the main thread
// through RunOnGui.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "../toltr.h"
#include "termint.h"

namespace tterm {

namespace {

// Enter may arrive as a carriage return, as a line feed or as the curses key code.
bool IsEnterKey(int key) { return key == '\r' || key == '\n' || key == TERM_FKEY + KEY_ENTER; }

// The outer rectangle of a box in screen cells, frame included.
struct Box {
  int row, col, cRows, cCols;
};

// A framed box in the middle of the screen, as large as asked and the
// screen allow, with its title on the top edge.
Box DrawFrame(int cRowsWanted, int cColsWanted, const std::string& strTitle) {
  int cRows, cCols;
  ScreenSize(&cRows, &cCols);
  Box b;
  b.cRows = std::max(1, std::min(cRowsWanted, cRows));
  b.cCols = std::max(1, std::min(cColsWanted, cCols));
  b.row = std::max(0, (cRows - b.cRows) / 2);
  b.col = std::max(0, (cCols - b.cCols) / 2);
  bool fWide = WideLocale();
  // The area is blanked first to hide what lies underneath; the edges go over the blanks and the
  // title over the top edge.
  for (int r = b.row; r < b.row + b.cRows; r++) FillCells(r, b.col, b.cCols, U' ', 0);
  FillCells(b.row, b.col, b.cCols, fWide ? U'─' : U'-', 0);
  FillCells(b.row + b.cRows - 1, b.col, b.cCols, fWide ? U'─' : U'-', 0);
  for (int r = b.row + 1; r < b.row + b.cRows - 1; r++) {
    PutText(r, b.col, b.col + 1, std::u32string(1, fWide ? U'│' : U'|'), 0);
    PutText(r, b.col + b.cCols - 1, b.col + b.cCols, std::u32string(1, fWide ? U'│' : U'|'), 0);
  }
  PutText(b.row, b.col + 2, b.col + b.cCols - 2, " " + strTitle + " ", BoldAttr());
  return b;
}

// Draws the buttons from left to right with 2 columns between them and returns the column after
// the last gap. An iFocus outside the list highlights none and leaves the cursor where it was.
int DrawButtons(int row, int col, int colEnd, const std::vector<std::u32string>& labels,
                int iFocus) {
  int c = col;
  for (size_t i = 0; i < labels.size(); i++) {
    int attr = (int)i == iFocus ? ReverseAttr() : 0;
    // Two columns in, past "< ", is the first letter of the label.
    if ((int)i == iFocus) PlaceCursor(row, c + 2);
    c = PutText(row, c, colEnd, U"< " + labels[i] + U" >", attr) + 2;
  }
  return c;
}

// ---------------------------------------------------------------- message box

ULONG RunMessageBox(const char* pszText, const char* pszCaption, ULONG flStyle) {
  // Shows the box and returns MBID_OK or MBID_CANCEL. Button styles other than MB_OKCANCEL get a
  // single OK button.
  bool fCancel = (flStyle & 0x000F) == MB_OKCANCEL;
  std::vector<std::u32string> labels = {Decode(TolTr("Terminal", "OK"))};
  if (fCancel) labels.push_back(Decode(TolTr("Terminal", "Cancel")));
  int iFocus = 0;
  ULONG ulResult = MBID_OK;
  std::u32string uText = Decode(pszText ? pszText : "");
  std::string strCaption = pszCaption ? pszCaption : "";
  // Both functions below hold references to these locals and to m itself, which is sound because
  // RunModal returns before they go out of scope.
  Modal m;
  m.draw = [&] {
    int cRows, cCols;
    ScreenSize(&cRows, &cCols);
    // The width is the text plus 4 for the frame and margins, held between 30 and 60 and then to
    // the screen. A text of 20 cells gets a box of 30; one of 100 gets 60 and is wrapped at 56. It
    // is worked out at each drawing, so a new screen size is taken up.
    int cColsBox = std::min(cCols, std::max(30, std::min(60, TextWidth(uText) + 4)));
    std::vector<std::u32string> lines = WrapText(uText, std::max(1, cColsBox - 4));
    // The 4 extra rows are the two edges, a blank row and the buttons. On a low screen the loop
    // below drops lines from the end to keep the button row free.
    Box b = DrawFrame((int)lines.size() + 4, cColsBox, strCaption);
    int attr = (flStyle & MB_ERROR) ? ColorAttr(CLR_RED) : 0;
    for (size_t i = 0; i < lines.size() && (int)i < b.cRows - 4; i++)
      PutText(b.row + 1 + (int)i, b.col + 2, b.col + b.cCols - 2, lines[i], attr);
    DrawButtons(b.row + b.cRows - 2, b.col + 2, b.col + b.cCols - 1, labels, iFocus);
  };
  m.key = [&](int key) {
    // With one button the steps modulo n leave the focus at 0. Adding n - 1 steps back without
    // going negative.
    int n = (int)labels.size();
    if (key == '\t' || key == TERM_FKEY + KEY_RIGHT)
      iFocus = (iFocus + 1) % n;
    else if (key == TERM_FKEY + KEY_BTAB || key == TERM_FKEY + KEY_LEFT)
      iFocus = (iFocus + n - 1) % n;
    else if (IsEnterKey(key) || key == ' ') {
      ulResult = iFocus == 0 ? MBID_OK : MBID_CANCEL;
      m.fDone = true;
    } else if (key == 27) {
      // Escape is the same as Cancel where there is such a button, and otherwise closes the box
      // with OK.
      ulResult = fCancel ? MBID_CANCEL : MBID_OK;
      m.fDone = true;
    } else if (std::towlower((wint_t)(key & ~TERM_ALT)) == 'o') {
      // The letter works with or without Alt, whichever button has the focus.
      ulResult = MBID_OK;
      m.fDone = true;
    } else if (fCancel && std::towlower((wint_t)(key & ~TERM_ALT)) == 'c') {
      ulResult = MBID_CANCEL;
      m.fDone = true;
    }
  };
  RunModal(&m);
  // RunModal can come back without a key having closed the box; the answer is then the one Escape
  // gives.
  if (!m.fDone) ulResult = fCancel ? MBID_CANCEL : MBID_OK;
  return ulResult;
}

// ---------------------------------------------------------------- file dialog

struct Entry {
  std::string strName;
  bool fDir;
};

// stat follows symbolic links, so a link to a directory counts as a directory. A path that cannot
// be examined counts as none.
bool IsDir(const std::string& strPath) {
  struct stat st;
  return !strPath.empty() && stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Reads one directory, directories first and then files, each sorted by their bytes. The filter
// applies to files alone, so directories stay reachable while it is set. A directory that cannot
// be opened gives no error, just a list without its contents.
std::vector<Entry> ListDir(const std::string& strDir, bool fDirsOnly,
                           const std::string& strFilter = "") {
  std::vector<Entry> v;
  if (DIR* pd = opendir(strDir.empty() ? "/" : strDir.c_str())) {
    while (dirent* pe = readdir(pd)) {
      std::string strName = pe->d_name;
      if (strName == "." || strName == "..") continue;
      bool fDir = IsDir(strDir + "/" + strName);
      if (fDirsOnly && !fDir) continue;
      if (!fDir && !strFilter.empty() && fnmatch(strFilter.c_str(), strName.c_str(), 0) != 0)
        continue;
      v.push_back({strName, fDir});
    }
    closedir(pd);
  }
  std::sort(v.begin(), v.end(), [](const Entry& a, const Entry& b) {
    if (a.fDir != b.fDir) return a.fDir;
    return a.strName < b.strName;
  });
  // ".." is added after the sorting to keep it at the top, and left out at the root, which has no
  // parent to go to.
  if (strDir != "/" && !strDir.empty()) v.insert(v.begin(), Entry{"..", true});
  return v;
}

// "/a/b" gives "/a", "/a" gives "/", a name without a slash gives "." and "/a/" gives "/a".
std::string DirPart(const std::string& strPath) {
  size_t i = strPath.rfind('/');
  if (i == std::string::npos) return ".";
  return i == 0 ? "/" : strPath.substr(0, i);
}

// A path that ends in a slash has an empty name part, which is how the dialog notices that no file
// was named.
std::string NamePart(const std::string& strPath) {
  size_t i = strPath.rfind('/');
  return i == std::string::npos ? strPath : strPath.substr(i + 1);
}

// Adds a name to a directory without doubling the slash. An empty name leaves the directory with a
// slash at its end: "/a" becomes "/a/" and "/" stays "/". For ".." the last part is cut off the
// text, without asking the file system.
std::string JoinPath(const std::string& strDir, const std::string& strName) {
  if (strName == "..") {
    std::string strUp = DirPart(strDir);
    return strUp.empty() ? "/" : strUp;
  }
  return (strDir.empty() || strDir.back() == '/') ? strDir + strName : strDir + "/" + strName;
}

// The path being edited, kept as the bytes it was set to while the user
// has not changed it.
struct PathField {
  std::string strSet;
  std::u32string u;
  size_t iCaret = 0;
  void Set(const std::string& str) {
    strSet = str;
    u = Decode(str);
    iCaret = u.size();
  }
  // Comparing the decoded text tells whether the user has changed it. A file name that would not
  // come back the same from decoding and encoding can thus still be opened if left alone.
  std::string Bytes() const { return u == Decode(strSet) ? strSet : EncodeUtf8(u); }
};

// Completes the last part of the path as far as every match agrees.
bool Complete(PathField* pf, bool fDirsOnly) {
  std::string str = pf->Bytes();
  std::string strDir = str.find('/') == std::string::npos ? "." : DirPart(str);
  // A path that ends in a slash is completed inside that directory, with an empty start that
  // matches all its names. Keeping at least 1 character saves the root from becoming empty.
  if (!str.empty() && str.back() == '/')
    strDir = str.substr(0, std::max<size_t>(1, str.size() - 1));
  std::string strStart = (!str.empty() && str.back() == '/') ? "" : NamePart(str);
  std::string strCommon;
  bool fFirst = true, fOneDir = false;
  for (const Entry& e : ListDir(strDir, fDirsOnly)) {
    if (e.strName == ".." || e.strName.compare(0, strStart.size(), strStart) != 0) continue;
    if (fFirst) {
      strCommon = e.strName;
      fOneDir = e.fDir;
      fFirst = false;
      continue;
    }
    size_t k = 0;
    while (k < strCommon.size() && k < e.strName.size() && strCommon[k] == e.strName[k]) k++;
    strCommon.resize(k);
    // A second match means that the name is not settled yet, so no slash may be added.
    fOneDir = false;
  }
  // A lone directory whose name is already typed in full still goes on, to receive its slash.
  if (fFirst || (strCommon.size() <= strStart.size() && !fOneDir)) return false;
  std::string strNew = str.substr(0, str.size() - strStart.size()) + strCommon;
  if (fOneDir && strCommon.size() >= strStart.size()) strNew += "/";
  if (strNew == str) return false;
  pf->Set(strNew);
  return true;
}

// Runs the dialog on pfild: szFullFile gives the starting path, and on OK it receives the chosen
// one. lReturn is set either way, while after a cancel szFullFile keeps what it held.
void RunFileDialog(FILEDLG* pfild) {
  bool fDirMode = (pfild->fl & FDS_DIRECTORY_DIALOG) != 0;
  std::string strStart = pfild->szFullFile;
  // A relative name is placed under pszIDrive when a file is asked for; a directory dialog does
  // not use pszIDrive.
  if ((strStart.empty() || strStart[0] != '/') && pfild->pszIDrive && *pfild->pszIDrive &&
      !fDirMode)
    strStart = JoinPath(pfild->pszIDrive, strStart);
  if (strStart.empty()) strStart = fDirMode ? "/" : "./";
  std::string strDir = IsDir(strStart) ? strStart : DirPart(strStart);
  // The directory is shown by its full name.
  char szReal[PATH_MAX];
  // If the path cannot be resolved, for instance because it does not exist, the text stays as
  // given.
  if (realpath(strDir.c_str(), szReal)) strDir = szReal;
  // A name with wildcards is a filter of the files listed, not a name.
  std::string strName = IsDir(strStart) ? "" : NamePart(strStart), strFilter;
  if (strName.find_first_of("*?[") != std::string::npos) {
    strFilter = strName;
    strName.clear();
  }
  PathField field;
  field.Set(fDirMode ? JoinPath(strDir, "") : JoinPath(strDir, strName));
  if (fDirMode && (field.strSet.empty() || field.strSet.back() != '/'))
    field.Set(field.strSet + "/");
  std::vector<Entry> entries = ListDir(strDir, fDirMode, strFilter);
  LONG iCursor = 0, iTop = 0;
  int iFocus = 0;  // 0 the path, 1 the list, 2 OK, 3 Cancel
  std::string strError;
  bool fOk = false;
  // The cursor and scroll position refer to the old list, so they go back to the top together with
  // the reload.
  auto enterDir = [&](const std::string& strNewDir) {
    strDir = strNewDir;
    entries = ListDir(strDir, fDirMode, strFilter);
    iCursor = iTop = 0;
    field.Set(fDirMode ? JoinPath(strDir, "") : JoinPath(strDir, NamePart(field.Bytes())));
  };
  // Tests the typed path and sets fOk, or leaves the dialog open with an error or another
  // directory. The callers copy fOk to m.fDone afterwards. A file need not exist to be accepted,
  // so a new name can be given.
  auto accept = [&] {
    std::string str = field.Bytes();
    if (fDirMode && !IsDir(str)) {
      strError = TolTr("Terminal", "Not a directory");
      return;
    }
    // When a file is wanted, a directory is opened in the list instead of being returned.
    if (!fDirMode && IsDir(str)) {
      enterDir(str);
      return;
    }
    if (!fDirMode && NamePart(str).empty()) {
      strError = TolTr("Terminal", "Give a file name");
      return;
    }
    fOk = true;
  };
  Modal m;
  m.draw = [&] {
    int cRows, cCols;
    ScreenSize(&cRows, &cCols);
    // At most 20 rows by 72 columns are asked for, and DrawFrame cuts the box further on a small
    // screen.
    Box b = DrawFrame(std::max(8, std::min(cRows, 20)), std::min(cCols, 72),
                      pfild->pszTitle ? pfild->pszTitle : "");
    int c0 = b.col + 2, c1 = b.col + b.cCols - 2;
    int rowPath = b.row + 1;
    int c = PutText(
        rowPath, c0, c1,
        Decode(fDirMode ? TolTr("Terminal", "Directory: ") : TolTr("Terminal", "File: ")), 0);
    // The path field scrolls to keep its caret in sight.
    size_t iFirst = 0;
    // The start moves on until the text before the caret leaves a cell for the cursor, as in an
    // entry field.
    while (iFirst < field.iCaret &&
           TextWidth(field.u.substr(iFirst, field.iCaret - iFirst)) >= c1 - c)
      iFirst++;
    FillCells(rowPath, c, c1 - c, U'_', 0);
    PutText(rowPath, c, c1, field.u.substr(iFirst), UnderlineAttr());
    if (iFocus == 0)
      PlaceCursor(rowPath, c + TextWidth(field.u.substr(iFirst, field.iCaret - iFirst)));
    PutText(rowPath + 1, c0, c1, Decode(strDir), DimAttr());
    // Six rows are taken by the two edges, the path, the directory name, the error line and the
    // buttons, so a box of 20 rows lists 14 entries.
    int rowList = rowPath + 2, cRowsList = std::max(1, b.cRows - 6);
    // Scrolling is settled here because the height of the list is known at drawing time. With 14
    // rows and the cursor on entry 20, iTop becomes 7 and the entry is on the last row.
    if (iCursor < iTop) iTop = iCursor;
    if (iCursor >= iTop + cRowsList) iTop = iCursor - cRowsList + 1;
    for (int r = 0; r < cRowsList && iTop + r < (LONG)entries.size(); r++) {
      const Entry& e = entries[(size_t)(iTop + r)];
      bool fCur = iTop + r == iCursor;
      int attr = fCur && iFocus == 1 ? ReverseAttr() : 0;
      if (fCur && iFocus == 1) PlaceCursor(rowList + r, c0);
      PutText(rowList + r, c0, c1, Decode(e.strName + (e.fDir ? "/" : "")),
              attr | (e.fDir ? BoldAttr() : 0));
    }
    int rowButtons = b.row + b.cRows - 2;
    if (!strError.empty()) PutText(rowButtons - 1, c0, c1, strError, ColorAttr(CLR_RED));
    std::u32string uOk = Decode(
        pfild->pszOKButton && *pfild->pszOKButton ? pfild->pszOKButton : TolTr("Terminal", "OK"));
    // Taking 2 off maps OK and Cancel to 0 and 1; with the focus on the path or the list the
    // number is negative and no button is highlighted.
    DrawButtons(rowButtons, c0, c1, {uOk, Decode(TolTr("Terminal", "Cancel"))}, iFocus - 2);
  };
  m.key = [&](int key) {
    // An error stays on the screen until the next key, whatever that key is.
    strError.clear();
    if (key == 27) {
      // fOk is still false, so the dialog ends as cancelled.
      m.fDone = true;
      return;
    }
    if (key == TERM_FKEY + KEY_BTAB) {
      // Adding 3 modulo 4 goes one place back: from the path, 0, to Cancel, 3.
      iFocus = (iFocus + 3) % 4;
      return;
    }
    if (iFocus == 0) {
      if (key == '\t') {
        // Tab in the path completes first and moves to the list once there is nothing to add.
        if (!Complete(&field, fDirMode)) iFocus = 1;
        return;
      }
      if (IsEnterKey(key)) {
        accept();
        m.fDone = fOk;
        return;
      }
      std::u32string& u = field.u;
      size_t& i = field.iCaret;
      if (key == TERM_FKEY + KEY_LEFT && i > 0)
        i--;
      else if (key == TERM_FKEY + KEY_RIGHT && i < u.size())
        i++;
      else if (key == TERM_FKEY + KEY_HOME)
        i = 0;
      else if (key == TERM_FKEY + KEY_END)
        i = u.size();
      else if ((key == TERM_FKEY + KEY_BACKSPACE || key == 127 || key == 8) && i > 0)
        u.erase(--i, 1);
      else if (key == TERM_FKEY + KEY_DC && i < u.size())
        u.erase(i, 1);
      else if (key == TERM_FKEY + KEY_DOWN)
        iFocus = 1;
      else if (key == 21) {  // Ctrl+U empties the field
        u.clear();
        i = 0;
      } else if (key >= 0x20 && key < 0x110000 && key != 0x7F && u.size() < TOL_FILEDLG_MAXPATH - 1)
        u.insert(i++, 1, (char32_t)key);
      return;
    }
    if (key == '\t') {
      iFocus = (iFocus + 1) % 4;
      return;
    }
    if (iFocus == 1) {
      LONG n = (LONG)entries.size();
      if (key == TERM_FKEY + KEY_UP)
        iCursor--;
      else if (key == TERM_FKEY + KEY_DOWN)
        iCursor++;
      else if (key == TERM_FKEY + KEY_PPAGE)
        iCursor -= 10;
      else if (key == TERM_FKEY + KEY_NPAGE)
        iCursor += 10;
      else if (key == TERM_FKEY + KEY_HOME)
        iCursor = 0;
      else if (key == TERM_FKEY + KEY_END)
        iCursor = n - 1;
      // The movements above may overshoot either end, so the cursor is brought back here. For an
      // empty list it becomes 0, and the return that follows keeps it from being used as an index.
      iCursor = std::clamp<LONG>(iCursor, 0, std::max<LONG>(0, n - 1));
      if (n == 0) return;
      // e refers into entries, which enterDir replaces, so it must not be used after that call.
      const Entry& e = entries[(size_t)iCursor];
      if (IsEnterKey(key) || key == ' ') {
        if (e.fDir)
          enterDir(JoinPath(strDir, e.strName));
        else
          field.Set(JoinPath(strDir, e.strName));
      }
      return;
    }
    if (IsEnterKey(key) || key == ' ') {
      // Cancel closes the dialog without calling accept, which leaves fOk false.
      if (iFocus == 3) {
        m.fDone = true;
        return;
      }
      accept();
      m.fDone = fOk;
    } else if (key == TERM_FKEY + KEY_LEFT || key == TERM_FKEY + KEY_RIGHT) {
      // The focus is on one of the two buttons here, so either arrow goes to the other.
      iFocus = iFocus == 2 ? 3 : 2;
    }
  };
  RunModal(&m);
  pfild->lReturn = fOk ? DID_OK : DID_CANCEL;
  if (!fOk) return;
  std::string str = field.Bytes();
  // One byte of the buffer is kept for the closing zero, as memcpy does not write one.
  size_t n = std::min(str.size(), sizeof pfild->szFullFile - 1);
  std::memcpy(pfild->szFullFile, str.data(), n);
  pfild->szFullFile[n] = 0;
}

}  // namespace

}  // namespace tterm

using namespace tterm;

// The window handles and the number before flStyle are not used. The lambda holds references to
// this call's arguments and to ulResult, so RunOnGui must not return before it has run.
ULONG TermWinMessageBox(HWND, HWND, const char* pszText, const char* pszCaption, ULONG,
                        ULONG flStyle) {
  ULONG ulResult = MBID_OK;
  RunOnGui([&] { ulResult = RunMessageBox(pszText, pszCaption, flStyle); });
  return ulResult;
}

HWND TermWinFileDlg(HWND, HWND, FILEDLG* pfild) {
  if (!pfild) return 0;
  RunOnGui([&] { RunFileDialog(pfild); });
  // The value is no window handle, just a sign that the dialog ran; whether the user chose OK or
  // Cancel is in pfild->lReturn. Zero is returned for a null pfild.
  return (HWND)1;
}
