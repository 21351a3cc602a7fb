// What both notebooks answer alike: where BKM_QUERYPAGEID looks, and how a
// tab's or status line's text is handed out.
#pragma once

#include <cstddef>

#include "../pm.h"

namespace pmcore {

// The index of the page that BKM_QUERYPAGEID's usWhich names, from the page
// at iFrom (-1: none) with the page at iTop in front, among cPages; -1 when
// there is no such page.
int PageIndexFor(USHORT usWhich, int iFrom, int iTop, int cPages);

// Copies a text into the BOOKTEXT at mp2 (as much as fits, NUL-terminated);
// the result is the text's whole length.
LONG CopyBookText(const char* pch, size_t cch, MPARAM mp2);

}  // namespace pmcore
