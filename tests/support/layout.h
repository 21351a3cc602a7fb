// Where a page's controls are, from the page's top left (pixels, y down),
// and the rules every laid-out page keeps: each shown control lies whole
// within the page, none covers another (a group box holds its own), and
// the controls named in reading order each come after the one before:
// further right on the same line, or below it; and each shows its whole
// text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../platform/pm.h"
#include "../../platform/pmtest.h"

struct PageBox {
  LONG x = 0, y = 0, cx = 0, cy = 0;
  LONG Right() const { return x + cx; }
  LONG Bottom() const { return y + cy; }
};

inline PageBox PageSize(HWND hwndDlg) {
  SWP swp{};
  WinQueryWindowPos(hwndDlg, &swp);
  return {0, 0, swp.cx, swp.cy};
}

inline PageBox BoxOf(HWND hwndDlg, ULONG id) {
  SWP swp{};
  WinQueryWindowPos(WinWindowFromID(hwndDlg, id), &swp);
  return {swp.x, PageSize(hwndDlg).cy - (swp.y + swp.cy), swp.cx, swp.cy};
}

inline bool Covers(const PageBox& a, const PageBox& b) {
  return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

inline bool Holds(const PageBox& a, const PageBox& b) {
  return a.x <= b.x && a.y <= b.y && b.Right() <= a.Right() && b.Bottom() <= a.Bottom();
}

// aidOrder: the page's shown controls in the order the eye reads them.
inline void ExpectLaidOut(HWND hwndDlg, const std::vector<ULONG>& aidOrder) {
  PageBox page = PageSize(hwndDlg);
  std::vector<PageBox> aBox;
  for (ULONG id : aidOrder) {
    aBox.push_back(BoxOf(hwndDlg, id));
    const PageBox& b = aBox.back();
    EXPECT_TRUE(WinIsWindowVisible(WinWindowFromID(hwndDlg, id))) << "control " << id;
    EXPECT_TRUE(b.cx > 0 && b.cy > 0) << "control " << id << " has no room";
    EXPECT_TRUE(WinTestTextFits(WinWindowFromID(hwndDlg, id))) << "control " << id << " cut";
    EXPECT_TRUE(Holds(page, b)) << "control " << id << " at " << b.x << "," << b.y << " " << b.cx
                                << "x" << b.cy << " outside the page " << page.cx << "x" << page.cy;
  }
  for (size_t i = 0; i < aBox.size(); i++)
    for (size_t j = i + 1; j < aBox.size(); j++) {
      const PageBox &a = aBox[i], &b = aBox[j];
      if (Holds(a, b) || Holds(b, a)) continue;  // a group box and its controls
      EXPECT_FALSE(Covers(a, b)) << "controls " << aidOrder[i] << " and " << aidOrder[j]
                                 << " cover each other";
    }
  for (size_t i = 1; i < aBox.size(); i++) {
    const PageBox &a = aBox[i - 1], &b = aBox[i];
    bool fRight = b.x >= a.Right() && b.y < a.Bottom();
    bool fBelow = b.y >= a.Bottom() || Holds(a, b);
    EXPECT_TRUE(fRight || fBelow) << "control " << aidOrder[i] << " comes before "
                                  << aidOrder[i - 1];
  }
}

// The page's margin: what lies between its edge and a control on it.
inline LONG MarginOf(HWND hwndDlg, ULONG id) { return BoxOf(hwndDlg, id).x; }
