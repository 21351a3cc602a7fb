// What both notebooks answer alike: where BKM_QUERYPAGEID looks, and how a
// tab's or status line's text is kept and handed out.
#pragma once

#include <cstddef>
#include <string>

#include "../pm.h"

namespace pmcore {

// The index of the page that BKM_QUERYPAGEID's usWhich names, from the page
// at iFrom (-1: none) with the page at iTop in front, among cPages; -1 when
// there is no such page.
int PageIndexFor(USHORT usWhich, int iFrom, int iTop, int cPages);

// Copies a text into the BOOKTEXT at mp2 (as much as fits, NUL-terminated);
// the result is the text's whole length.
LONG CopyBookText(const char* pch, size_t cch, MPARAM mp2);

// A page's texts, as the application gave them.
struct PageTexts {
  std::string strTab;
  std::string strStatus;
};

// BKM_SETTABTEXT, BKM_SETSTATUSLINETEXT, BKM_QUERYTABTEXT and
// BKM_QUERYSTATUSLINETEXT to the page with the texts *ppt (null: no such
// page): true for one of them, with *pmr set. Showing a changed text is the
// window system's part.
bool PageTextMessage(PageTexts* ppt, ULONG msg, MPARAM mp2, MRESULT* pmr);

}  // namespace pmcore
