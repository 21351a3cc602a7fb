// Helpers shared by the tests of the list pages (Checklist, Radiolist, Two
// Panel, List): what a list box shows, and pictures of owner-drawn items.
#pragma once

#include <QColor>
#include <QImage>

#include <cstdlib>

#include <string>
#include <vector>

#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "support/harness.h"

inline LONG ItemCount(HWND hwndDlg, ULONG idList) {
  return LONGFROMMR(WinSendDlgItemMsg(hwndDlg, idList, LM_QUERYITEMCOUNT, 0, 0));
}

inline std::vector<std::string> ItemTexts(HWND hwndDlg, ULONG idList) {
  std::vector<std::string> v;
  LONG n = ItemCount(hwndDlg, idList);
  for (LONG i = 0; i < n; i++) {
    LONG cch =
        LONGFROMMR(WinSendDlgItemMsg(hwndDlg, idList, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(i), 0));
    std::string s((size_t)cch + 1, '\0');
    WinSendDlgItemMsg(hwndDlg, idList, LM_QUERYITEMTEXT, MPFROM2SHORT(i, cch + 1),
                      MPFROMP(s.data()));
    s.resize((size_t)cch);
    v.push_back(s);
  }
  return v;
}

// Positions of the selected items, in list order.
inline std::vector<LONG> SelectedItems(HWND hwndDlg, ULONG idList) {
  std::vector<LONG> v;
  LONG i = LIT_FIRST;
  while ((i = LONGFROMMR(WinSendDlgItemMsg(hwndDlg, idList, LM_QUERYSELECTION, MPFROMSHORT(i),
                                           0))) != LIT_NONE)
    v.push_back(i);
  return v;
}

inline std::string DlgText(HWND hwndDlg, ULONG id) {
  char sz[4096] = "";
  WinQueryDlgItemText(hwndDlg, id, sizeof sz, sz);
  return sz;
}

// How many log lines so far hold strText.
inline size_t LogCount(const std::string& strText) {
  size_t n = 0;
  for (const std::string& s : LoggedLines()) n += s.find(strText) != std::string::npos;
  return n;
}

// Writes a script into the program directory, where the monitor finds it.
inline void WriteScript(const std::string& strName, const std::string& strBody) {
  WriteFile(HarnessDirs_().strProgram + "/" + strName, "/* " + strName + " */\n" + strBody);
}

// Copies a file of the sample kit into the program directory.
inline void CopyFromKit(const std::string& strName) {
  const char* pszSource = getenv("TOLVANE_SOURCE_DIR");
  std::string strKit = std::string(pszSource ? pszSource : ".") + "/kit/" + strName;
  WriteFile(HarnessDirs_().strProgram + "/" + strName, ReadFile(strKit));
}

// A picture of a window as it is drawn now.
inline QImage Grab(HWND hwnd) {
  std::string strPng = HarnessDirs_().strRoot + "/grab.png";
  if (!WinTestGrab(hwnd, strPng.c_str())) return QImage();
  return QImage(QString::fromStdString(strPng)).convertToFormat(QImage::Format_RGB32);
}

inline bool IsDark(QRgb rgb) { return qRed(rgb) < 90 && qGreen(rgb) < 90 && qBlue(rgb) < 90; }
inline bool IsWhite(QRgb rgb) { return qRed(rgb) > 240 && qGreen(rgb) > 240 && qBlue(rgb) > 240; }
inline bool IsBlue(QRgb rgb) { return qBlue(rgb) > 160 && qRed(rgb) < 110 && qGreen(rgb) < 110; }

// What an owner-drawn item shows: the box, the X in it, and the colours of
// its text area. r is the item's rectangle from WinTestItemRect.
struct ItemLook {
  bool fBox = false;        // the box's left edge at mid-height
  bool fCross = false;      // the X near the box's centre
  bool fWhiteBack = false;  // the far right of the item is background
  bool fDarkText = false;   // some text pixel is drawn dark
  bool fBlueText = false;   // some text pixel is drawn blue
};

inline ItemLook LookAtItem(const QImage& img, const RECTL& r) {
  ItemLook look;
  LONG h = r.yBottom - r.yTop;
  LONG m = h / 4;
  int yMid = (int)(r.yTop + h / 2);
  look.fBox = IsDark(img.pixel((int)(r.xLeft + m), yMid));
  for (int dx = -1; dx <= 1; dx++)
    for (int dy = -1; dy <= 1; dy++)
      look.fCross |= IsDark(img.pixel((int)(r.xLeft + h / 2) + dx, yMid + dy));
  look.fWhiteBack = IsWhite(img.pixel((int)r.xRight - 3, yMid));
  for (int x = (int)(r.xLeft + h + 5); x < (int)r.xRight - 3 && x < img.width(); x++)
    for (int y = (int)r.yTop + 1; y < (int)r.yBottom - 1; y++) {
      QRgb rgb = img.pixel(x, y);
      look.fDarkText |= IsDark(rgb);
      look.fBlueText |= IsBlue(rgb);
    }
  return look;
}

// Where a control of a page is now, in the window manager's units: lower
// left origin relative to the page, y up.
inline SWP PosOf(HWND hwndDlg, ULONG id) {
  SWP swp{};
  WinQueryWindowPos(WinWindowFromID(hwndDlg, id), &swp);
  return swp;
}

inline SWP SizeOf(HWND hwnd) {
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  return swp;
}

// Dialog units of a page in pixels, x and y.
inline LONG DlgX(HWND hwndDlg, LONG n) { return TolMapDlgPoint(hwndDlg, n, 0).x; }
inline LONG DlgY(HWND hwndDlg, LONG n) { return TolMapDlgPoint(hwndDlg, 0, n).y; }
