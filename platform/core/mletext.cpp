// The text of a multi-line field: blocks of bytes and an index of line
// starts (mletext.h).
#include "mletext.h"

#include <algorithm>
#include <cstring>

namespace {

// The group keeps full starts from now on: its span no longer fits two
// bytes. A group once wide stays so until its chunk goes, also when a
// truncation lets it fill again, so that edits allocate no more.
void Widen(MleIndexChunk* pc, size_t iGroup) {
  MleLineGroup& g = pc->aGroups[iGroup];
  g.pichWide = std::make_unique<uint64_t[]>(MLE_GROUPLINES);
  const uint16_t* pcb = pc->acbFromGroup + iGroup * MLE_GROUPLINES;
  for (size_t i = 0; i < MLE_GROUPLINES; i++) g.pichWide[i] = g.ichFirst + pcb[i];
}

void SetLineStart(MleText* pt, uint64_t iLine, uint64_t ich) {
  MleIndexChunk* pc = pt->apIndex[iLine / MLE_INDEXCHUNK].get();
  size_t i = (size_t)(iLine % MLE_INDEXCHUNK), iGroup = i / MLE_GROUPLINES;
  MleLineGroup& g = pc->aGroups[iGroup];
  if (i % MLE_GROUPLINES == 0) g.ichFirst = ich;
  if (!g.pichWide && ich - g.ichFirst > UINT16_MAX) Widen(pc, iGroup);
  if (g.pichWide)
    g.pichWide[i % MLE_GROUPLINES] = ich;
  else
    pc->acbFromGroup[i] = (uint16_t)(ich - g.ichFirst);
}

void PushLineStart(MleText* pt, uint64_t ich) {
  uint64_t iLine = pt->cLines;
  if (iLine / MLE_INDEXCHUNK >= pt->apIndex.size())
    pt->apIndex.push_back(std::make_unique<MleIndexChunk>());
  SetLineStart(pt, iLine, ich);
  pt->cLines++;
}

void Reallocate(MleBlock* pb, size_t cbCap) {
  std::unique_ptr<char[]> pch(new char[cbCap]);  // not zeroed: only what is written is read
  if (pb->cb) std::memcpy(pch.get(), pb->pch.get(), pb->cb);
  pb->pch = std::move(pch);
  pb->cbCap = cbCap;
}

// Makes room for cb more bytes of the last line. A block grows by doubling
// up to its full size; beyond it the last line moves to a new block, so
// that no line straddles two. A line longer than a block has one of its own
// that keeps doubling, and is trimmed once a new line needs the next block.
MleBlock* RoomForOpenLine(MleText* pt, size_t cb) {
  if (pt->aBlocks.empty()) pt->aBlocks.push_back(MleBlock{});
  MleBlock* pb = &pt->aBlocks.back();
  size_t cbNeed = pb->cb + cb;
  if (cbNeed <= pb->cbCap) return pb;
  bool fOnlyOpenLine = pb->iFirstLine == pt->cLines - 1;
  if (cbNeed <= MLE_BLOCKBYTES || fOnlyOpenLine) {
    size_t cbCap = std::max<size_t>({cbNeed, pb->cbCap * 2, 256});
    if (cbNeed <= MLE_BLOCKBYTES) cbCap = std::min<size_t>(cbCap, MLE_BLOCKBYTES);
    Reallocate(pb, cbCap);
    return pb;
  }
  uint64_t ichOpen = MleTextLineStart(pt, pt->cLines - 1);
  size_t cbOpen = (size_t)(pb->ichStart + pb->cb - ichOpen);
  MleBlock blk;
  blk.iFirstLine = pt->cLines - 1;
  blk.ichStart = ichOpen;
  Reallocate(&blk, std::max<size_t>(MLE_BLOCKBYTES, cbOpen + cb));
  std::memcpy(blk.pch.get(), pb->pch.get() + (pb->cb - cbOpen), cbOpen);
  blk.cb = cbOpen;
  pb->cb -= cbOpen;
  if (pb->cbCap > MLE_BLOCKBYTES) Reallocate(pb, pb->cb);
  pt->aBlocks.push_back(std::move(blk));
  return &pt->aBlocks.back();
}

void AppendToOpenLine(MleText* pt, const char* pch, size_t cb) {
  if (!cb) return;
  MleBlock* pb = RoomForOpenLine(pt, cb);
  std::memcpy(pb->pch.get() + pb->cb, pch, cb);
  pb->cb += cb;
  pt->cbText += cb;
}

const MleBlock* BlockOfLine(const MleText* pt, uint64_t iLine) {
  auto it = std::upper_bound(pt->aBlocks.begin(), pt->aBlocks.end(), iLine,
                             [](uint64_t i, const MleBlock& b) { return i < b.iFirstLine; });
  return it == pt->aBlocks.begin() ? nullptr : &*(it - 1);
}

// Drops the text from ich on; the line that holds ich becomes the last.
void Truncate(MleText* pt, uint64_t ich) {
  uint64_t iLine = MleTextLineFromChar(pt, ich);
  if (const MleBlock* pb = BlockOfLine(pt, iLine)) {
    size_t iBlock = (size_t)(pb - pt->aBlocks.data());
    pt->aBlocks.resize(iBlock + 1);
    pt->aBlocks.back().cb = (size_t)(ich - pt->aBlocks.back().ichStart);
  }
  pt->cLines = iLine + 1;
  pt->apIndex.resize((size_t)(iLine / MLE_INDEXCHUNK) + 1);
  pt->cbText = ich;
}

int BreakBytes(const MleText* pt) { return pt->ulFormat == MLFIE_CFTEXT ? 2 : 1; }

uint64_t Clamp(const MleText* pt, LONG ich) {
  return (uint64_t)std::clamp<int64_t>(ich, 0, (int64_t)pt->cbText);
}

// Bytes of [ichStart, ichEnd) in the transfer format.
uint64_t FormatLength(const MleText* pt, uint64_t ichStart, uint64_t ichEnd) {
  uint64_t cBreaks = MleTextLineFromChar(pt, ichEnd) - MleTextLineFromChar(pt, ichStart);
  return ichEnd - ichStart + cBreaks * (uint64_t)(BreakBytes(pt) - 1);
}

// How many of the cb bytes at pch can go without cutting a UTF-8 sequence
// that the line holds whole; cbLine bytes of the line follow pch.
size_t WholeCharacters(const char* pch, size_t cb, size_t cbLine) {
  size_t iLead = cb;
  for (int i = 0; i < 3 && iLead > 0; i++) {
    unsigned char c = (unsigned char)pch[iLead - 1];
    if ((c & 0xC0) != 0x80) break;
    iLead--;
  }
  if (iLead == 0) return cb;
  unsigned char c = (unsigned char)pch[iLead - 1];
  size_t cbSeq = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
  size_t iSeq = iLead - 1;
  if (cbSeq == 1 || iSeq + cbSeq <= cb || iSeq + cbSeq > cbLine) return cb;
  return iSeq;
}

// CR LF becomes LF; a CR alone stays. Runs without a CR move at once.
void DropCrBeforeLf(std::string* pstr) {
  char* pch = pstr->data();
  size_t cb = pstr->size(), iOut = 0;
  for (size_t i = 0; i < cb;) {
    const char* pCr = (const char*)std::memchr(pch + i, '\r', cb - i);
    size_t iStop = pCr ? (size_t)(pCr - pch) : cb;
    std::memmove(pch + iOut, pch + i, iStop - i);
    iOut += iStop - i;
    i = iStop;
    if (i < cb) {
      if (!(i + 1 < cb && pch[i + 1] == '\n')) pch[iOut++] = '\r';
      i++;
    }
  }
  pstr->resize(iOut);
}

// Transfer-format bytes at the end, straight into the blocks: CR LF
// becomes LF, a CR alone stays, a CR at the end waits for the next import.
void ImportAtEnd(MleText* pt, const char* pch, size_t cb, bool fCrBefore) {
  if (fCrBefore && cb == 0) {
    pt->fPendingCr = true;
    return;
  }
  if (fCrBefore && pch[0] != '\n') MleTextAppend(pt, "\r", 1);
  bool fHold = cb > 0 && pch[cb - 1] == '\r';
  if (fHold) cb--;
  while (cb > 0) {
    const char* pCr = (const char*)std::memchr(pch, '\r', cb);
    size_t cbRun = pCr ? (size_t)(pCr - pch) : cb;
    MleTextAppend(pt, pch, cbRun);
    pch += cbRun;
    cb -= cbRun;
    if (cb == 0) break;
    // pch[1] is still the caller's: a CR that ends the bytes was held back.
    if (pch[1] != '\n') MleTextAppend(pt, "\r", 1);
    pch++;
    cb--;
  }
  pt->fPendingCr = fHold;
}

bool Import(MleText* pt, LONG* piptOffset, ULONG cbAsked, MRESULT* pmr) {
  if (!pt->pImport || !piptOffset) return true;
  ULONG cb = std::min<ULONG>(cbAsked, pt->cbImport);
  uint64_t ichAt =
      (*piptOffset < 0 || (uint64_t)*piptOffset >= pt->cbText) ? pt->cbText : (uint64_t)*piptOffset;
  // A held-back CR belongs to the import that continues where the last one
  // ended; any other change of the text makes it meaningless.
  bool fCrBefore = pt->fPendingCr && pt->nPendingEdits == pt->nEdits && ichAt == pt->ichPending;
  pt->fPendingCr = false;
  bool fCrLf = pt->ulFormat == MLFIE_CFTEXT;
  if (fCrLf && ichAt == pt->cbText) {
    ImportAtEnd(pt, pt->pImport, cb, fCrBefore);
    ichAt = pt->cbText;
  } else {
    std::string str = fCrBefore ? "\r" : "";
    str.append(pt->pImport, cb);
    if (fCrLf && !str.empty() && str.back() == '\r') {
      pt->fPendingCr = true;
      str.pop_back();
    }
    if (fCrLf) DropCrBeforeLf(&str);
    MleTextReplace(pt, ichAt, ichAt, str);
    ichAt += str.size();
  }
  *piptOffset = (LONG)ichAt;
  pt->ichPending = ichAt;
  pt->nPendingEdits = pt->nEdits;
  *pmr = MRFROMLONG(cb);
  return true;
}

// The block that holds position ich (the last one at the end).
size_t BlockAt(const MleText* pt, uint64_t ich) {
  auto it = std::upper_bound(pt->aBlocks.begin(), pt->aBlocks.end(), ich,
                             [](uint64_t i, const MleBlock& b) { return i < b.ichStart; });
  return it == pt->aBlocks.begin() ? 0 : (size_t)(it - pt->aBlocks.begin()) - 1;
}

// Copies whole characters from *piptOffset, at most the buffer's size and
// *pcb bytes; a line break is never cut. Advances the offset and lowers the
// count. Walks the blocks' bytes from break to break: a long export in
// small pieces reads the text once and never the line index.
bool Export(MleText* pt, LONG* piptOffset, ULONG* pcb, MRESULT* pmr) {
  if (!pt->pImport || !piptOffset || !pcb) return true;
  char* pchOut = (char*)pt->pImport;
  size_t cbRoom = std::min<ULONG>(*pcb, pt->cbImport), cbOut = 0;
  uint64_t ich = Clamp(pt, *piptOffset);
  size_t cbBreak = (size_t)BreakBytes(pt);
  bool fFull = false;
  for (size_t iBlock = BlockAt(pt, ich); !fFull && iBlock < pt->aBlocks.size(); iBlock++) {
    const MleBlock& b = pt->aBlocks[iBlock];
    const char* pch = b.pch.get();
    size_t i = (size_t)(ich - b.ichStart);
    while (i < b.cb) {
      const char* pNl = (const char*)std::memchr(pch + i, '\n', b.cb - i);
      size_t cbRun = pNl ? (size_t)(pNl - (pch + i)) : b.cb - i;
      size_t cbTake = std::min(cbRun, cbRoom - cbOut);
      if (cbTake < cbRun) {
        cbTake = WholeCharacters(pch + i, cbTake, cbRun);
        if (cbTake == 0 && cbOut == 0) cbTake = cbRoom;  // a buffer too small for one
      }
      std::memcpy(pchOut + cbOut, pch + i, cbTake);
      cbOut += cbTake;
      i += cbTake;
      if (cbTake < cbRun || !pNl || cbOut + cbBreak > cbRoom) {
        fFull = cbTake < cbRun || pNl;
        break;
      }
      std::memcpy(pchOut + cbOut, &"\r\n"[cbBreak == 2 ? 0 : 1], cbBreak);
      cbOut += cbBreak;
      i++;
    }
    ich = b.ichStart + i;
  }
  *piptOffset = (LONG)ich;
  *pcb -= (ULONG)cbOut;
  *pmr = MRFROMLONG((LONG)cbOut);
  return true;
}

}  // namespace

void MleTextInit(MleText* pt) {
  pt->aBlocks.clear();
  pt->apIndex.clear();
  pt->apIndex.push_back(std::make_unique<MleIndexChunk>());
  pt->cLines = 1;
  pt->cbText = 0;
  pt->fPendingCr = false;
  pt->iSelAnchor = pt->iSelCursor = 0;
  pt->nEdits++;
}

void MleTextAppend(MleText* pt, const char* pch, size_t cb) {
  if (pt->apIndex.empty()) MleTextInit(pt);
  const char* pchEnd = pch + cb;
  while (pch < pchEnd) {
    const char* pNl = (const char*)std::memchr(pch, '\n', (size_t)(pchEnd - pch));
    const char* pStop = pNl ? pNl + 1 : pchEnd;
    AppendToOpenLine(pt, pch, (size_t)(pStop - pch));
    if (pNl) PushLineStart(pt, pt->cbText);
    pch = pStop;
  }
}

void MleTextReplace(MleText* pt, uint64_t ichStart, uint64_t ichEnd, const std::string& str) {
  if (pt->apIndex.empty()) MleTextInit(pt);
  ichEnd = std::min(ichEnd, pt->cbText);
  ichStart = std::min(ichStart, ichEnd);
  if (ichStart == pt->cbText) {
    MleTextAppend(pt, str.data(), str.size());
    return;
  }
  // Everything from the change on is added again: the text before it stays
  // where it is, so a change near the end costs what follows it.
  std::string strTail = MleTextBytes(pt, ichEnd, pt->cbText);
  Truncate(pt, ichStart);
  MleTextAppend(pt, str.data(), str.size());
  MleTextAppend(pt, strTail.data(), strTail.size());
  pt->nEdits++;
  LONG iAnchor = pt->iSelAnchor, iCursor = pt->iSelCursor;
  pt->iSelAnchor = (LONG)std::min<uint64_t>((uint64_t)iAnchor, pt->cbText);
  pt->iSelCursor = (LONG)std::min<uint64_t>((uint64_t)iCursor, pt->cbText);
}

std::string MleTextBytes(const MleText* pt, uint64_t ichStart, uint64_t ichEnd) {
  std::string str;
  ichEnd = std::min(ichEnd, pt->cbText);
  if (ichStart >= ichEnd) return str;
  str.reserve((size_t)(ichEnd - ichStart));
  for (uint64_t iLine = MleTextLineFromChar(pt, ichStart); iLine < pt->cLines; iLine++) {
    uint64_t ichLine = MleTextLineStart(pt, iLine);
    if (ichLine >= ichEnd) break;
    MleLineView lv = MleTextLine(pt, iLine);
    uint64_t iFrom = ichStart > ichLine ? ichStart - ichLine : 0;
    uint64_t iTo = std::min<uint64_t>(lv.cb, ichEnd - ichLine);
    if (iTo > iFrom) str.append(lv.pch + iFrom, (size_t)(iTo - iFrom));
    if (iLine + 1 < pt->cLines && ichLine + lv.cb < ichEnd) str.push_back('\n');
  }
  return str;
}

uint64_t MleTextLineStart(const MleText* pt, uint64_t iLine) {
  if (pt->apIndex.empty() || iLine >= pt->cLines) return pt->cbText;
  const MleIndexChunk* pc = pt->apIndex[iLine / MLE_INDEXCHUNK].get();
  size_t i = (size_t)(iLine % MLE_INDEXCHUNK);
  const MleLineGroup& g = pc->aGroups[i / MLE_GROUPLINES];
  return g.pichWide ? g.pichWide[i % MLE_GROUPLINES] : g.ichFirst + pc->acbFromGroup[i];
}

MleLineView MleTextLine(const MleText* pt, uint64_t iLine) {
  MleLineView lv;
  if (iLine >= pt->cLines) return lv;
  const MleBlock* pb = BlockOfLine(pt, iLine);
  if (!pb) return lv;
  uint64_t ichStart = MleTextLineStart(pt, iLine);
  uint64_t ichEnd = iLine + 1 < pt->cLines ? MleTextLineStart(pt, iLine + 1) - 1 : pt->cbText;
  lv.pch = pb->pch.get() + (ichStart - pb->ichStart);
  lv.cb = (size_t)(ichEnd - ichStart);
  return lv;
}

uint64_t MleTextLineFromChar(const MleText* pt, uint64_t ich) {
  // The last line that starts at or before ich.
  uint64_t iLow = 0, iHigh = pt->cLines;
  while (iHigh - iLow > 1) {
    uint64_t iMid = iLow + (iHigh - iLow) / 2;
    if (MleTextLineStart(pt, iMid) <= ich)
      iLow = iMid;
    else
      iHigh = iMid;
  }
  return iLow;
}

size_t MleTextMemory(const MleText* pt) {
  size_t cb = sizeof *pt + pt->aBlocks.capacity() * sizeof(MleBlock) +
              pt->apIndex.capacity() * sizeof(void*);
  for (const MleBlock& b : pt->aBlocks) cb += b.cbCap;
  for (const auto& pc : pt->apIndex) {
    cb += sizeof *pc;
    for (const MleLineGroup& g : pc->aGroups)
      if (g.pichWide) cb += MLE_GROUPLINES * sizeof(uint64_t);
  }
  return cb;
}

void MleTextSet(MleText* pt, const char* psz) {
  MleTextInit(pt);
  std::string str = psz ? psz : "";
  DropCrBeforeLf(&str);
  MleTextAppend(pt, str.data(), str.size());
}

bool MleTextMessage(MleText* pt, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr) {
  if (pt->apIndex.empty()) MleTextInit(pt);
  switch (msg) {
    case MLM_QUERYTEXTLENGTH: *pmr = MRFROMLONG((LONG)pt->cbText); return true;
    case MLM_QUERYFORMATTEXTLENGTH: {
      uint64_t ichStart = Clamp(pt, (LONG)LONGFROMMP(mp1));
      LONG cch = (LONG)LONGFROMMP(mp2);
      uint64_t ichEnd = (cch < 0 || (uint64_t)cch > pt->cbText - ichStart)
                            ? pt->cbText
                            : ichStart + (uint64_t)cch;
      *pmr = MRFROMLONG((LONG)FormatLength(pt, ichStart, ichEnd));
      return true;
    }
    case MLM_SETSEL:
      pt->iSelAnchor = (LONG)Clamp(pt, (LONG)LONGFROMMP(mp1));
      pt->iSelCursor = (LONG)Clamp(pt, (LONG)LONGFROMMP(mp2));
      *pmr = MRFROMLONG(TRUE);
      return true;
    case MLM_QUERYSEL: *pmr = MRFROMLONG(std::min(pt->iSelAnchor, pt->iSelCursor)); return true;
    case MLM_CLEAR: {
      LONG iStart = std::min(pt->iSelAnchor, pt->iSelCursor);
      LONG iEnd = std::max(pt->iSelAnchor, pt->iSelCursor);
      if (iStart == 0 && (uint64_t)iEnd >= pt->cbText)
        MleTextInit(pt);
      else if (iEnd > iStart)
        MleTextReplace(pt, (uint64_t)iStart, (uint64_t)iEnd, std::string());
      pt->iSelAnchor = pt->iSelCursor = iStart;
      *pmr = MRFROMLONG(iEnd - iStart);
      return true;
    }
    case MLM_FORMAT:
      pt->ulFormat = LONGFROMMP(mp1);
      *pmr = MRFROMLONG(TRUE);
      return true;
    case MLM_SETIMPORTEXPORT:
      pt->pImport = (const char*)mp1;
      pt->cbImport = LONGFROMMP(mp2) & 0xFFFF;
      *pmr = MRFROMLONG(TRUE);
      return true;
    case MLM_IMPORT: return Import(pt, (LONG*)mp1, LONGFROMMP(mp2), pmr);
    case MLM_EXPORT: return Export(pt, (LONG*)mp1, (ULONG*)mp2, pmr);
    case MLM_QUERYLINECOUNT: *pmr = MRFROMLONG((LONG)pt->cLines); return true;
    case MLM_CHARFROMLINE: {
      uint64_t iLine =
          (uint64_t)std::clamp<int64_t>((LONG)LONGFROMMP(mp1), 0, (int64_t)pt->cLines - 1);
      *pmr = MRFROMLONG((LONG)MleTextLineStart(pt, iLine));
      return true;
    }
    case MLM_LINEFROMCHAR:
      *pmr = MRFROMLONG((LONG)MleTextLineFromChar(pt, Clamp(pt, (LONG)LONGFROMMP(mp1))));
      return true;
    case MLM_SETREADONLY:
      pt->fReadOnly = SHORT1FROMMP(mp1) != 0;
      *pmr = MRFROMLONG(TRUE);
      return true;
    case MLM_INSERT: {
      // The text replaces the selection; the cursor ends after it.
      std::string str = mp1 ? (const char*)mp1 : "";
      str.erase(std::remove(str.begin(), str.end(), '\r'), str.end());
      LONG iStart = std::min(pt->iSelAnchor, pt->iSelCursor);
      LONG iEnd = std::max(pt->iSelAnchor, pt->iSelCursor);
      MleTextReplace(pt, (uint64_t)iStart, (uint64_t)iEnd, str);
      pt->iSelAnchor = pt->iSelCursor = iStart + (LONG)str.size();
      *pmr = MRFROMLONG(TRUE);
      return true;
    }
    case MLM_SETTEXTLIMIT:
    case MLM_SETFORMATRECT: *pmr = MRFROMLONG(TRUE); return true;
  }
  return false;
}
