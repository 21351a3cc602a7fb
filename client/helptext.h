// The --help texts of the command-line programs: one style, within the
// columns of a terminal that nobody widened.
#pragma once

#include <cstddef>
#include <string>

#define HELP_WIDTH 80   // columns of a terminal that nobody widened
#define HELP_COLUMN 26  // where the texts of the options start

// One entry: its left part, then its text (English, shown in the user's
// language) from cchColumn on, words wrapped within HELP_WIDTH; a left
// part that reaches the column has the text on the lines below it.
void TolPrintHelpEntry(const std::string& strLeft, const std::string& strText,
                       size_t cchColumn = HELP_COLUMN);
