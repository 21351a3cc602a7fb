// Helpers shared by the tests of the list pages (Checklist, Radiolist, Two
// Panel, List): what a list box shows, and pictures of owner-drawn items.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QStyle>
#include <QStyleOption>

#include <cstdlib>

#include <optional>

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

// The mark of a real check box of the program's style and palette, ticked
// or not, cut out at the mark, on the background rgbBack (its corners are
// blended with it); by default a list's (the palette's Base).
inline QImage CheckBoxMark(bool fTicked, bool fEnabled = true, std::optional<QRgb> rgbBack = {}) {
  QCheckBox cb("x");
  cb.setChecked(fTicked);
  cb.setEnabled(fEnabled);
  cb.resize(cb.sizeHint());
  QImage img(cb.size(), QImage::Format_RGB32);
  img.fill(rgbBack ? QColor(*rgbBack) : cb.palette().color(QPalette::Base));
  cb.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
  QStyleOptionButton opt;
  opt.initFrom(&cb);
  return img.copy(cb.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, &cb));
}

// Whether img shows mark, pixel for pixel (but for rounding), somewhere in
// the part of it that r gives.
inline bool ShowsMark(const QImage& img, const QRect& r, const QImage& mark) {
  auto fSame = [](QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2;
  };
  QRect rcIn = r.intersected(img.rect());
  for (int y0 = rcIn.top(); y0 + mark.height() <= rcIn.bottom() + 1; y0++)
    for (int x0 = rcIn.left(); x0 + mark.width() <= rcIn.right() + 1; x0++) {
      bool f = true;
      for (int y = 0; f && y < mark.height(); y++)
        for (int x = 0; f && x < mark.width(); x++)
          f = fSame(img.pixel(x0 + x, y0 + y), mark.pixel(x, y));
      if (f) return true;
    }
  return false;
}

// Which check box mark an owner-drawn item shows in the square at its left
// (r from WinTestItemRect): the desktop's own check box, ticked or not.
enum class Mark { None, Unticked, Ticked };

inline Mark MarkOf(const QImage& img, const RECTL& r) {
  QRect rcSquare((int)r.xLeft, (int)r.yTop, (int)(r.yBottom - r.yTop), (int)(r.yBottom - r.yTop));
  bool fTicked = ShowsMark(img, rcSquare, CheckBoxMark(true));
  bool fUnticked = ShowsMark(img, rcSquare, CheckBoxMark(false));
  if (fTicked == fUnticked) return Mark::None;  // neither, or no telling them apart
  return fTicked ? Mark::Ticked : Mark::Unticked;
}

inline const char* MarkName(Mark mark) {
  return mark == Mark::Ticked ? "ticked" : mark == Mark::Unticked ? "unticked" : "none";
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
