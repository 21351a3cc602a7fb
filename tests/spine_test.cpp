// The spine: dispatch, reply slot, Message page, notebook order.
#include <gtest/gtest.h>

#include "support/harness.h"

TEST(ParsePipeArg, FieldsAndTheirEdges) {
  struct Case {
    const char* pszText;
    int n;
    const char* pszField;  // null: no such field
  } aCases[] = {
      {"Title\nPrompt", 1, "Title"}, {"Title\nPrompt", 2, "Prompt"}, {"Title\nPrompt", 3, nullptr},
      {"whole", 1, "whole"},         {"", 1, ""},                     {"a\n", 2, ""},
      {"a\n\nc", 2, ""},             {"a\n\nc", 3, "c"},              {"a\r\nb", 1, "a\r"},
      {"x", 0, nullptr},             {"x", -1, nullptr},              {" q \"x\" ", 1, " q \"x\" "},
  };
  for (const Case& c : aCases) {
    char* psz = parsePipeArg(c.pszText, c.n);
    if (!c.pszField) {
      EXPECT_EQ(psz, nullptr) << c.pszText << " #" << c.n;
    } else {
      ASSERT_NE(psz, nullptr) << c.pszText << " #" << c.n;
      EXPECT_STREQ(psz, c.pszField);
    }
    std::free(psz);
  }
}
