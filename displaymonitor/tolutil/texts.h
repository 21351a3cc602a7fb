// Texts: who owns a text, and the texts several modules show.
#pragma once

#include <cstdlib>
#include <memory>

// Texts are owned by std::string, lists of them by std::vector<std::string>.
// A text that comes from the C heap (what a post carries, a field of
// parsePipeArg, a list item's copy) is held in a TOLTEXT, which frees it
// when it goes; a plain char* only ever borrows.
struct TOLFREE {
  void operator()(char* psz) const { std::free(psz); }
};
typedef std::unique_ptr<char, TOLFREE> TOLTEXT;

// What a description field shows while a script is working on it.
extern const char szInstructions[];
