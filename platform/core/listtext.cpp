/*
 * Bounded copy of an item's bytes, made only after the buffer is checked.
 */
#include "listtext.h"

#include <algorithm>
#include <cstring>

namespace pmcore {

LONG CopyItemText(const char* pch, size_t cch, MPARAM mp1, MPARAM mp2) {
  LONG cchBuf = (LONG)SHORT2FROMMP(mp1);
  char* pchBuf = (char*)mp2;
  if (!pch || !pchBuf || cchBuf <= 0) return 0;
  // Leaves a byte for the NUL: 4 bytes take "hel" of "hello".
  LONG c = std::min<LONG>((LONG)cch, cchBuf - 1);
  std::memcpy(pchBuf, pch, (size_t)c);
  pchBuf[c] = 0;
  return c;
}

}  // namespace pmcore
