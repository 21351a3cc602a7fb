// How both list boxes hand out an item's text: as much as the caller's
// buffer holds, always NUL-terminated, and nothing for a missing item or
// buffer.
#include <gtest/gtest.h>

#include <string>

#include "../platform/core/listtext.h"

namespace {

struct ItemTextCase {
  const char* pszItem;  // null: no such item
  int cchBuf;           // the buffer's size as the query gives it; -1: no buffer
  LONG lCopied;
  const char* pszSeen;  // what the buffer holds afterwards
};

TEST(ListItemText, CopiesWhatFitsAndTerminatesIt) {
  const ItemTextCase aCases[] = {
      {"Install", 16, 7, "Install"},         {"Install", 8, 7, "Install"},
      {"Install", 7, 6, "Instal"},           {"Install", 1, 0, ""},
      {"Install", 0, 0, "xxxxxxxxxxxxxxxx"}, {"Install", -1, 0, "xxxxxxxxxxxxxxxx"},
      {nullptr, 16, 0, "xxxxxxxxxxxxxxxx"},  {"", 16, 0, ""},
  };
  for (const ItemTextCase& c : aCases) {
    std::string strBuf(16, 'x');
    std::string strItem = c.pszItem ? c.pszItem : "";
    LONG l = pmcore::CopyItemText(c.pszItem ? strItem.data() : nullptr, strItem.size(),
                                  MPFROM2SHORT(0, c.cchBuf < 0 ? 16 : c.cchBuf),
                                  c.cchBuf < 0 ? nullptr : MPFROMP(strBuf.data()));
    SCOPED_TRACE(std::string(c.pszItem ? c.pszItem : "(none)") + " into " +
                 std::to_string(c.cchBuf));
    EXPECT_EQ(l, c.lCopied);
    EXPECT_STREQ(strBuf.c_str(), c.pszSeen);
  }
}

}  // namespace
