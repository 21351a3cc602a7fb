// What both list boxes answer alike: how an item's text is handed out.
#pragma once

#include <cstddef>

#include "../pm.h"

namespace pmcore {

// LM_QUERYITEMTEXT: copies an item's text into the buffer mp2 of as many
// bytes as mp1's high word says (as much as fits, NUL-terminated); the
// result is how many bytes were copied, 0 when pch is null (no such item)
// or there is no buffer.
LONG CopyItemText(const char* pch, size_t cch, MPARAM mp1, MPARAM mp2);

}  // namespace pmcore
