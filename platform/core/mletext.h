// The text of a multi-line field, shared by both front ends: the bytes as
// they came, held in blocks, and where each line starts. Positions count
// bytes with a line break as one; in the clipboard-text transfer format a
// line break is CR LF. The text is never decoded here: each front end shows
// a line as UTF-8 when it is valid and as Latin-1 otherwise.
//
// Adding at the end costs what the added text costs, however long the text
// already is: the blocks are never copied to grow, and the index of line
// starts grows in chunks. Changes elsewhere (clearing, replacing a whole
// text) rebuild the text.
//
// A log is mostly short lines, so the index is packed: the lines go in
// groups, each group keeps its first line's start, and each line two bytes
// from there. A group that spans more than two bytes can count (long lines)
// keeps full starts instead, which cost little beside its text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../pm.h"

#define MLE_BLOCKBYTES ((size_t)1024 * 1024)  // a block's size; a longer line gets one of its own
#define MLE_INDEXCHUNK 65536                  // line starts per chunk of the index
#define MLE_GROUPLINES 64                     // lines of a chunk that share one full start
static_assert(MLE_INDEXCHUNK % MLE_GROUPLINES == 0, "a chunk holds whole groups");

struct MleBlock {
  std::unique_ptr<char[]> pch;
  size_t cb = 0, cbCap = 0;
  uint64_t iFirstLine = 0;  // the line that starts at pch[0]
  uint64_t ichStart = 0;    // its position in the text
};

struct MleLineGroup {
  uint64_t ichFirst = 0;                 // where the group's first line starts
  std::unique_ptr<uint64_t[]> pichWide;  // the full starts, once two bytes no longer reach
};

struct MleIndexChunk {
  uint16_t acbFromGroup[MLE_INDEXCHUNK];  // each line's start from its group's first
  MleLineGroup aGroups[MLE_INDEXCHUNK / MLE_GROUPLINES];
};

struct MleText {
  std::vector<MleBlock> aBlocks;
  std::vector<std::unique_ptr<MleIndexChunk>> apIndex;  // chunks of line starts
  uint64_t cLines = 1;
  uint64_t cbText = 0;  // bytes, a line break counted as one
  // The transfer buffer and format.
  const char* pImport = nullptr;
  ULONG cbImport = 0;
  ULONG ulFormat = MLFIE_CFTEXT;
  // A trailing CR held back by the last import, and where it belongs.
  bool fPendingCr = false;
  uint64_t ichPending = 0;
  uint64_t nPendingEdits = 0;
  uint64_t nEdits = 0;  // changes other than adding at the end
  LONG iSelAnchor = 0, iSelCursor = 0;
  bool fReadOnly = false;
};

void MleTextInit(MleText* pt);
// Adds bytes at the end as they are (a "\n" starts a new line).
void MleTextAppend(MleText* pt, const char* pch, size_t cb);
// Replaces [ichStart, ichEnd) with bytes; at the end this is an append.
void MleTextReplace(MleText* pt, uint64_t ichStart, uint64_t ichEnd, const std::string& str);
// The whole text with "\n" between lines, or a range of it.
std::string MleTextBytes(const MleText* pt, uint64_t ichStart, uint64_t ichEnd);
// A line's bytes without its break; an empty view when out of range.
struct MleLineView {
  const char* pch = nullptr;
  size_t cb = 0;
};
MleLineView MleTextLine(const MleText* pt, uint64_t iLine);
uint64_t MleTextLineStart(const MleText* pt, uint64_t iLine);
uint64_t MleTextLineFromChar(const MleText* pt, uint64_t ich);
// Bytes the store holds for the text, its index included.
size_t MleTextMemory(const MleText* pt);

// The messages the text answers by itself (lengths, selection, transfers,
// line numbers, insertion); false for those a front end must answer.
bool MleTextMessage(MleText* pt, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr);
// Sets the whole text from a NUL-terminated one whose breaks may be CR LF.
void MleTextSet(MleText* pt, const char* psz);
