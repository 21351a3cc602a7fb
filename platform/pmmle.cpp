// The multi-line entry field. Offsets count characters with a line break as
// one; the clipboard-text transfer format writes a line break as CR LF.
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstring>

#include "pmint.h"

namespace pmint {

namespace {

// Serves the multi-line entry field with a QPlainTextEdit: CreateMle builds the widget from the
// dialog template, MleMessage answers messages on its document, and a static registrar announces
// the class. Bulk text passes through a buffer of the caller's, named by MLM_SETIMPORTEXPORT and
// read or written in the line-break format set with MLM_FORMAT, so both messages belong before
// MLM_IMPORT and MLM_EXPORT. Text in that buffer is UTF-8 bytes, while offsets are positions in
// the document. What an import cannot decode yet waits in the per-window state for the next one.
struct MleState {
  QByteArray baPending;  // an incomplete UTF-8 sequence left by the last import
};

// Null when the widget is gone or is no plain text edit; MleMessage then reports the message as
// unhandled.
QPlainTextEdit* Mle(Wnd* pwnd) { return qobject_cast<QPlainTextEdit*>(pwnd->w.data()); }

// Qt counts the final paragraph separator too, so an empty document has characterCount 1 and
// length 0.
LONG TextLength(QPlainTextEdit* e) { return (LONG)e->document()->characterCount() - 1; }

// Length of [iStart, end) in transfer format: a line break counts twice.
LONG FormatLength(QPlainTextEdit* e, LONG iStart, LONG cch) {
  QTextDocument* doc = e->document();
  LONG cTotal = TextLength(e);
  if (iStart < 0) iStart = 0;
  if (iStart > cTotal) iStart = cTotal;
  // A negative count means up to the end of the text, and so does one that reaches past it.
  LONG iEnd = (cch < 0 || iStart + cch > cTotal) ? cTotal : iStart + cch;
  int nFirst = doc->findBlock((int)iStart).blockNumber();
  int nLast = doc->findBlock((int)iEnd).blockNumber();
  // Each line break inside the range puts the end one block further down, so the block difference
  // is the number of extra characters. In "ab\ncd", start 1 and count 3 end at 4, in block 1: 3 +
  // 1 = 4.
  return (iEnd - iStart) + (nLast - nFirst);
}

// Splits off a trailing incomplete UTF-8 sequence so that a multi-byte
// character cut by a chunk boundary is decoded whole with the next chunk.
QByteArray TakeComplete(MleState* ps, const char* pch, ULONG cb) {
  QByteArray ba = ps->baPending + QByteArray(pch, (int)cb);
  ps->baPending.clear();
  int n = ba.size();
  // Steps back over at most three continuation bytes (10xxxxxx) to the byte that should lead them.
  // For a chunk ending in E2 82 it stops at E2 with cCont 1.
  int iLead = n - 1;
  int cCont = 0;
  while (iLead >= 0 && cCont < 3 && (uchar(ba[iLead]) & 0xC0) == 0x80) {
    iLead--;
    cCont++;
  }
  if (iLead >= 0) {
    uchar c = uchar(ba[iLead]);
    // How many continuation bytes the lead byte announces. ASCII gives 0 and is thus never held
    // back; E2 gives 2, so with only 82 behind it both bytes wait for the next chunk.
    int need = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    if (need > cCont) {
      ps->baPending = ba.mid(iLead);
      ba.truncate(iLead);
    }
  }
  return ba;
}

QWidget* CreateMle(Wnd* pwnd, const DLGCONTROL* pc, QWidget* parent) {
  auto* e = new QPlainTextEdit(parent);
  e->setReadOnly(pc->flStyle & MLS_READONLY);
  e->setLineWrapMode((pc->flStyle & MLS_WORDWRAP) ? QPlainTextEdit::WidgetWidth
                                                  : QPlainTextEdit::NoWrap);
  e->setVerticalScrollBarPolicy((pc->flStyle & MLS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
  e->setHorizontalScrollBarPolicy((pc->flStyle & MLS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                              : Qt::ScrollBarAlwaysOff);
  if (!(pc->flStyle & MLS_BORDER)) e->setFrameShape(QFrame::NoFrame);
  e->setUndoRedoEnabled(false);
  if (pc->pszText && *pc->pszText) e->setPlainText(FromBytes(pc->pszText));
  auto* ps = new MleState;
  pwnd->pExtra = ps;
  // The state belongs to the window and is freed through this callback; the lambda holds the
  // pointer itself and so does not need pwnd any more.
  pwnd->onDestroy = [ps] { delete ps; };
  return e;
}

// Returns true when the message was handled, false to leave it to the caller. Changes made here
// through a text cursor also work in a read-only field, since read-only stops only the user's
// editing.
bool MleMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr) {
  QPlainTextEdit* e = Mle(pwnd);
  if (!e) return false;
  MleState* ps = (MleState*)pwnd->pExtra;
  QTextDocument* doc = e->document();
  switch (msg) {
    case PMI_SETTEXT:
      e->setPlainText(FromBytes((const char*)mp1));
      return true;
    case PMI_QUERYTEXT:
      *(QByteArray*)mp1 = e->toPlainText().toUtf8();
      return true;
    case MLM_QUERYTEXTLENGTH:
      *pmr = MRFROMLONG(TextLength(e));
      return true;
    case MLM_QUERYFORMATTEXTLENGTH:
      *pmr = MRFROMLONG(FormatLength(e, LONGFROMMP(mp1), (LONG)LONGFROMMP(mp2)));
      return true;
    case MLM_SETSEL: {
      LONG cTotal = TextLength(e);
      QTextCursor c(doc);
      // The first position becomes the anchor and the second the cursor; either is pulled back to
      // the text's length when it lies beyond.
      c.setPosition((int)std::min<LONG>((LONG)LONGFROMMP(mp1), cTotal));
      c.setPosition((int)std::min<LONG>((LONG)LONGFROMMP(mp2), cTotal), QTextCursor::KeepAnchor);
      e->setTextCursor(c);
      *pmr = MRFROMLONG(TRUE);
      return true;
    }
    case MLM_CLEAR: {
      QTextCursor c = e->textCursor();
      // Counted before the removal, which collapses the selection.
      LONG n = c.selectionEnd() - c.selectionStart();
      c.removeSelectedText();
      *pmr = MRFROMLONG(n);
      return true;
    }
    case MLM_FORMAT:
      pwnd->ulFormat = LONGFROMMP(mp1);
      *pmr = MRFROMLONG(TRUE);
      return true;
    case MLM_SETIMPORTEXPORT:
      // Only the pointer is kept, so the caller's buffer must stay alive until the last import or
      // export that uses it. The size is the low 16 bits of mp2, at most 65535 bytes.
      pwnd->pImport = (const char*)mp1;
      pwnd->cbImport = LONGFROMMP(mp2) & 0xFFFF;
      *pmr = MRFROMLONG(TRUE);
      return true;
    case MLM_IMPORT: {
      LONG* piptOffset = (LONG*)mp1;
      ULONG cb = std::min<ULONG>(LONGFROMMP(mp2), pwnd->cbImport);
      if (!pwnd->pImport || !piptOffset) return true;
      QByteArray ba = TakeComplete(ps, pwnd->pImport, cb);
      QString s = FromBytes(ba);
      if (pwnd->ulFormat == MLFIE_CFTEXT) s.replace("\r\n", "\n");
      LONG cTotal = TextLength(e);
      QTextCursor c(doc);
      // An offset that is negative or not before the end appends.
      if (*piptOffset < 0 || *piptOffset >= cTotal) c.movePosition(QTextCursor::End);
      else c.setPosition((int)*piptOffset);
      // The cursor moves behind the inserted text and its position goes back to the caller as the
      // next offset, so chunks can follow one another. The result counts all bytes taken from the
      // buffer, including those held back as incomplete.
      c.insertText(s);
      *piptOffset = c.position();
      *pmr = MRFROMLONG(cb);
      return true;
    }
    case MLM_EXPORT: {
      // Copies from *mp1 into the transfer buffer, at most its size and at
      // most *mp2 characters; advances the offset, lowers the count.
      LONG* piptOffset = (LONG*)mp1;
      ULONG* pcb = (ULONG*)mp2;
      if (!pwnd->pImport || !piptOffset || !pcb) return true;
      LONG cTotal = TextLength(e);
      LONG iStart = std::clamp<LONG>(*piptOffset, 0, cTotal);
      QTextCursor c(doc);
      c.setPosition((int)iStart);
      // The room is measured in encoded bytes, and the count handed back is lowered by the bytes
      // written.
      ULONG cbRoom = std::min<ULONG>(pwnd->cbImport, *pcb);
      QByteArray out;
      LONG i = iStart;
      // Walk blocks so a large export costs its own size, not the document's.
      QTextBlock blk = doc->findBlock((int)iStart);
      while (blk.isValid() && (ULONG)out.size() < cbRoom) {
        QString strBlk = blk.text();
        // Here i is the document position of the next character to write. In the first block this
        // may point into the middle; later blocks begin exactly at i, which gives 0.
        int iIn = (int)(i - blk.position());
        for (; iIn < strBlk.size() && (ULONG)out.size() < cbRoom; iIn++, i++) {
          QByteArray bc = QString(strBlk[iIn]).toUtf8();
          // A character goes out whole or waits for the next export. With room for 4 bytes, "ab€"
          // yields "ab", since the euro sign needs 3 more, and the offset advances by 2.
          if ((ULONG)(out.size() + bc.size()) > cbRoom) break;
          out += bc;
        }
        if (iIn < strBlk.size()) break;
        // The last block has no line break after it.
        if (!blk.next().isValid()) break;
        QByteArray nl = pwnd->ulFormat == MLFIE_CFTEXT ? QByteArray("\r\n") : QByteArray("\n");
        // CR LF is not split either: i stays on the break, and the next export begins with it.
        if ((ULONG)(out.size() + nl.size()) > cbRoom) break;
        out += nl;
        i++;
        blk = blk.next();
      }
      // No terminating zero is written; the caller relies on the returned byte count.
      std::memcpy((void*)pwnd->pImport, out.constData(), (size_t)out.size());
      *piptOffset = i;
      *pcb -= (ULONG)out.size();
      *pmr = MRFROMLONG(out.size());
      return true;
    }
    case MLM_QUERYLINECOUNT:
      *pmr = MRFROMLONG(doc->blockCount());
      return true;
    case MLM_CHARFROMLINE: {
      LONG n = (LONG)LONGFROMMP(mp1);
      // A negative line number means the first line; one past the last yields the text's length.
      QTextBlock b = doc->findBlockByNumber((int)std::max<LONG>(n, 0));
      *pmr = MRFROMLONG(b.isValid() ? b.position() : TextLength(e));
      return true;
    }
    case MLM_LINEFROMCHAR:
      *pmr = MRFROMLONG(doc->findBlock((int)LONGFROMMP(mp1)).blockNumber());
      return true;
    case MLM_SETFIRSTCHAR: {
      int nLine = doc->findBlock((int)LONGFROMMP(mp1)).blockNumber();
      // With no wrapping, one scroll step is one block.
      e->verticalScrollBar()->setValue(nLine);
      *pmr = MRFROMLONG(TRUE);
      return true;
    }
    case MLM_QUERYFIRSTCHAR:
      *pmr = MRFROMLONG(e->cursorForPosition(QPoint(0, 0)).position());
      return true;
    case MLM_COPY: {
      QTextCursor c = e->textCursor();
      // Qt separates the lines of a selection with U+2029, which other programs would not take for
      // a line break. Without a selection the clipboard keeps its content and the result is 0.
      if (c.hasSelection()) QApplication::clipboard()->setText(c.selectedText().replace(QChar(0x2029), '\n'));
      *pmr = MRFROMLONG(c.selectionEnd() - c.selectionStart());
      return true;
    }
    case MLM_SETREADONLY:
      e->setReadOnly(SHORT1FROMMP(mp1));
      return true;
    case MLM_INSERT:
      // Goes in at the cursor and replaces a selection.
      e->textCursor().insertText(FromBytes((const char*)mp1));
      return true;
  }
  return false;
}

const ControlClass clsMle{WC_MLE, CreateMle, MleMessage};

// Runs during static initialization in order of declaration, so clsMle has to stay above it.
struct Registrar {
  Registrar() { RegisterControlClass(&clsMle); }
} registrar;

}  // namespace

}  // namespace pmint
