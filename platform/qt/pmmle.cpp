// The multi-line entry field. Offsets count characters with a line break as
// one; the clipboard-text transfer format writes a line break as CR LF and
// carries text as UTF-8 (text that is not valid UTF-8 comes in line by line
// as Latin-1). Lengths in transfer format are bytes of that format.
//
// The field holds logs of millions of lines: every message costs what the
// text it moves costs, plus a logarithm of the document, never the whole
// document. The one exception is the first length query after the user or a
// plain text change has edited the field.
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QAbstractTextDocumentLayout>

#include <cstring>
#include <memory>

#include "pmint.h"

namespace pmint {

namespace {

struct MleState {
  QByteArray baPending;  // bytes held back by the last import: a cut character or CR
  LONG iPendingAt = 0;   // where they belong
  quint64 nPendingGeneration = 0;
  bool fInImport = false;    // the field's own import is changing the document
  bool fBytesKnown = false;  // cbText below is up to date
  qint64 cbText = 0;         // UTF-8 bytes of the whole text, line breaks not counted
  // The block an export last read, so that a long export walks each block's
  // text once; valid while nGeneration is unchanged.
  quint64 nGeneration = 0;
  quint64 nExportGeneration = ~0ULL;
  int iExportBlockPos = -1;
  QTextBlock blkExport;
  QString strExportBlock;
  // The program last scrolled to the newest lines: they stay in sight when
  // the field is shown or resized.
  bool fAtEnd = false;
};

// The field's widget: follows the end of the text when it is shown or
// resized while the program keeps it there.
class MleEdit : public QPlainTextEdit {
 public:
  MleEdit(QWidget* parent, std::shared_ptr<MleState> sp) : QPlainTextEdit(parent), spState(sp) {}

 protected:
  void showEvent(QShowEvent* e) override {
    QPlainTextEdit::showEvent(e);
    KeepEnd();
  }
  void resizeEvent(QResizeEvent* e) override {
    QPlainTextEdit::resizeEvent(e);
    KeepEnd();
  }

 private:
  void KeepEnd() {
    if (spState->fAtEnd) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  }
  std::shared_ptr<MleState> spState;
};

QPlainTextEdit* Mle(Wnd* pwnd) { return qobject_cast<QPlainTextEdit*>(pwnd->w.data()); }

LONG TextLength(QPlainTextEdit* e) { return (LONG)e->document()->characterCount() - 1; }

// What a text insertion turns into a line break.
bool IsBreak(QChar ch) {
  return ch == u'\n' || ch == u'\r' || ch == QChar::ParagraphSeparator || ch.unicode() == 0xFDD0 ||
         ch.unicode() == 0xFDD1;
}

// UTF-8 bytes of one UTF-16 unit at p[i]; a pair counts at its first unit,
// a lone surrogate as the replacement character.
int Utf8Bytes(const QChar* p, qsizetype i, qsizetype n) {
  char16_t u = p[i].unicode();
  if (u < 0x80) return 1;
  if (u < 0x800) return 2;
  if (QChar::isHighSurrogate(u))
    return (i + 1 < n && QChar::isLowSurrogate(p[i + 1].unicode())) ? 4 : 3;
  if (QChar::isLowSurrogate(u))
    return (i > 0 && QChar::isHighSurrogate(p[i - 1].unicode())) ? 0 : 3;
  return 3;
}

// UTF-8 bytes of a text, its line breaks not counted.
qint64 TextBytes(const QString& s) {
  qint64 cb = 0;
  const QChar* p = s.constData();
  qsizetype n = s.size();
  for (qsizetype i = 0; i < n; i++)
    if (!IsBreak(p[i])) cb += Utf8Bytes(p, i, n);
  return cb;
}

int BreakBytes(Wnd* pwnd) { return pwnd->ulFormat == MLFIE_CFTEXT ? 2 : 1; }

qint64 WholeTextBytes(QPlainTextEdit* e, MleState* ps) {
  if (!ps->fBytesKnown) {
    qint64 cb = 0;
    for (QTextBlock b = e->document()->begin(); b.isValid(); b = b.next())
      cb += TextBytes(b.text());
    ps->cbText = cb;
    ps->fBytesKnown = true;
  }
  return ps->cbText;
}

QString TextRange(QTextDocument* doc, LONG iStart, LONG iEnd) {
  QTextCursor c(doc);
  c.setPosition((int)iStart);
  c.setPosition((int)iEnd, QTextCursor::KeepAnchor);
  return c.selectedText();  // line breaks as U+2029
}

// Length of [iStart, iStart + cch) in transfer format.
LONG FormatLength(Wnd* pwnd, QPlainTextEdit* e, MleState* ps, LONG iStart, LONG cch) {
  QTextDocument* doc = e->document();
  LONG cTotal = TextLength(e);
  iStart = std::clamp<LONG>(iStart, 0, cTotal);
  LONG iEnd = (cch < 0 || cch > cTotal - iStart) ? cTotal : iStart + cch;
  if (iStart == 0 && iEnd == cTotal)
    return (LONG)(WholeTextBytes(e, ps) + (qint64)(doc->blockCount() - 1) * BreakBytes(pwnd));
  QString s = TextRange(doc, iStart, iEnd);
  qint64 cb = TextBytes(s) + (qint64)s.count(QChar::ParagraphSeparator) * BreakBytes(pwnd);
  return (LONG)cb;
}

// Holds back what the next import completes: a trailing CR that may be the
// first half of CR LF, or the leading bytes of a UTF-8 sequence.
void HoldBackTail(Wnd* pwnd, MleState* ps, QByteArray& ba) {
  if (pwnd->ulFormat == MLFIE_CFTEXT && ba.endsWith('\r')) {
    ps->baPending = "\r";
    ba.chop(1);
    return;
  }
  qsizetype n = ba.size();
  qsizetype iLead = n - 1;
  int cCont = 0;
  while (iLead >= 0 && cCont < 3 && (uchar(ba[iLead]) & 0xC0) == 0x80) {
    iLead--;
    cCont++;
  }
  if (iLead < 0) return;
  uchar c = uchar(ba[iLead]);
  int need = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
  if (need > cCont) {
    ps->baPending = ba.mid(iLead);
    ba.truncate(iLead);
  }
}

// UTF-8 where valid; otherwise each line on its own, so that one line in
// another code page does not change how its neighbours are shown.
QString DecodeText(const QByteArray& ba) {
  QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString s = dec.decode(ba);
  if (!dec.hasError()) return s;
  s.clear();
  qsizetype iStart = 0;
  while (iStart < ba.size()) {
    qsizetype iNl = ba.indexOf('\n', iStart);
    qsizetype iEnd = iNl < 0 ? ba.size() : iNl + 1;
    s += FromBytes(ba.mid(iStart, iEnd - iStart));
    iStart = iEnd;
  }
  return s;
}

// Appends the UTF-8 form of p[i] to pchOut; returns the bytes written.
int PutUtf8(const QChar* p, qsizetype i, qsizetype n, char* pchOut) {
  char32_t u = p[i].unicode();
  if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1].unicode()))
    u = QChar::surrogateToUcs4(p[i], p[i + 1]);
  else if (QChar::isSurrogate(u))
    u = 0xFFFD;
  if (u < 0x80) {
    pchOut[0] = (char)u;
    return 1;
  }
  if (u < 0x800) {
    pchOut[0] = (char)(0xC0 | (u >> 6));
    pchOut[1] = (char)(0x80 | (u & 0x3F));
    return 2;
  }
  if (u < 0x10000) {
    pchOut[0] = (char)(0xE0 | (u >> 12));
    pchOut[1] = (char)(0x80 | ((u >> 6) & 0x3F));
    pchOut[2] = (char)(0x80 | (u & 0x3F));
    return 3;
  }
  pchOut[0] = (char)(0xF0 | (u >> 18));
  pchOut[1] = (char)(0x80 | ((u >> 12) & 0x3F));
  pchOut[2] = (char)(0x80 | ((u >> 6) & 0x3F));
  pchOut[3] = (char)(0x80 | (u & 0x3F));
  return 4;
}

QWidget* CreateMle(Wnd* pwnd, const DLGCONTROL* pc, QWidget* parent) {
  // The state lives as long as the widget, which may outlive its handle.
  auto sp = std::make_shared<MleState>();
  auto* e = new MleEdit(parent, sp);
  e->setReadOnly(pc->flStyle & MLS_READONLY);
  e->setLineWrapMode((pc->flStyle & MLS_WORDWRAP) ? QPlainTextEdit::WidgetWidth
                                                  : QPlainTextEdit::NoWrap);
  // With a horizontal scroll bar to reach it, a run without a place to break
  // that is longer than the field is wide stays on its line: breaking it
  // anywhere costs the toolkit its length squared (a line of 60,000 bytes
  // takes half a second), which a flood of such lines cannot afford.
  if ((pc->flStyle & MLS_WORDWRAP) && (pc->flStyle & MLS_HSCROLL))
    e->setWordWrapMode(QTextOption::WordWrap);
  e->setVerticalScrollBarPolicy((pc->flStyle & MLS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
  e->setHorizontalScrollBarPolicy((pc->flStyle & MLS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                              : Qt::ScrollBarAlwaysOff);
  if (!(pc->flStyle & MLS_BORDER)) e->setFrameShape(QFrame::NoFrame);
  e->setUndoRedoEnabled(false);
  if (pc->pszText && *pc->pszText) e->setPlainText(FromBytes(pc->pszText));
  pwnd->pExtra = sp.get();
  sp->fBytesKnown = e->document()->isEmpty();
  QTextDocument* doc = e->document();
  QObject::connect(doc, &QTextDocument::contentsChange, e, [sp, doc](int, int, int) {
    sp->nGeneration++;
    if (sp->fInImport) return;
    // An emptied field is known again at once: a log that is cleared and
    // loaded anew never has its bytes counted from the start.
    sp->fBytesKnown = doc->isEmpty();
    sp->cbText = 0;
  });
  return e;
}

bool MleImport(Wnd* pwnd, QPlainTextEdit* e, MleState* ps, LONG* piptOffset, ULONG cbAsked,
               MRESULT* pmr) {
  ULONG cb = std::min<ULONG>(cbAsked, pwnd->cbImport);
  if (!pwnd->pImport || !piptOffset) return true;
  QTextDocument* doc = e->document();
  LONG cTotal = TextLength(e);
  LONG iAt = (*piptOffset < 0 || *piptOffset >= cTotal) ? cTotal : *piptOffset;
  // Held-back bytes belong to the import that continues where the last one
  // ended; any other change of the text makes them meaningless.
  if (ps->nGeneration != ps->nPendingGeneration || iAt != ps->iPendingAt) ps->baPending.clear();
  QByteArray ba = ps->baPending + QByteArray(pwnd->pImport, (qsizetype)cb);
  ps->baPending.clear();
  HoldBackTail(pwnd, ps, ba);
  *pmr = MRFROMLONG(cb);
  if (!ba.isEmpty()) {
    QString s = DecodeText(ba);
    QTextCursor c(doc);
    // Inside an edit block the cursor does not lay out the line it lands on.
    c.beginEditBlock();
    c.setPosition((int)iAt);
    ps->fInImport = true;
    c.insertText(s);
    c.endEditBlock();
    ps->fInImport = false;
    if (ps->fBytesKnown) ps->cbText += TextBytes(s);
    iAt = c.position();
  }
  *piptOffset = iAt;
  ps->iPendingAt = iAt;
  ps->nPendingGeneration = ps->nGeneration;
  return true;
}

// Copies from *piptOffset into the transfer buffer, at most its size and
// at most *pcb bytes, whole characters only; advances the offset and lowers
// the count. Reads block texts directly: a cursor would lay the text out.
bool MleExport(Wnd* pwnd, QPlainTextEdit* e, MleState* ps, LONG* piptOffset, ULONG* pcb,
               MRESULT* pmr) {
  if (!pwnd->pImport || !piptOffset || !pcb) return true;
  QTextDocument* doc = e->document();
  LONG cTotal = TextLength(e);
  LONG i = std::clamp<LONG>(*piptOffset, 0, cTotal);
  ULONG cbRoom = std::min<ULONG>(pwnd->cbImport, *pcb);
  QTextBlock b;
  if (ps->nExportGeneration == ps->nGeneration && ps->iExportBlockPos >= 0 &&
      i >= ps->iExportBlockPos && i <= ps->iExportBlockPos + ps->strExportBlock.size()) {
    b = ps->blkExport;
  } else {
    b = doc->findBlock((int)i);
    ps->blkExport = b;
    ps->strExportBlock = b.text();
    ps->iExportBlockPos = b.position();
    ps->nExportGeneration = ps->nGeneration;
  }
  char* pchOut = (char*)pwnd->pImport;
  ULONG cbOut = 0;
  while (b.isValid()) {
    const QChar* p = ps->strExportBlock.constData();
    qsizetype n = ps->strExportBlock.size();
    qsizetype iIn = i - ps->iExportBlockPos;
    bool fFull = false;
    while (iIn < n) {
      char ach[4];
      int cbChar = PutUtf8(p, iIn, n, ach);
      if (cbOut + (ULONG)cbChar > cbRoom) {
        fFull = true;
        break;
      }
      std::memcpy(pchOut + cbOut, ach, (size_t)cbChar);
      cbOut += (ULONG)cbChar;
      qsizetype cUnits = (cbChar == 4) ? 2 : 1;
      iIn += cUnits;
      i += (LONG)cUnits;
    }
    QTextBlock bNext = b.next();
    if (fFull || !bNext.isValid()) break;
    ULONG cbBreak = (ULONG)BreakBytes(pwnd);
    if (cbOut + cbBreak > cbRoom) break;
    std::memcpy(pchOut + cbOut, &"\r\n"[cbBreak == 2 ? 0 : 1], cbBreak);
    cbOut += cbBreak;
    i++;
    b = bNext;
    ps->blkExport = b;
    ps->strExportBlock = b.text();
    ps->iExportBlockPos = b.position();
  }
  *piptOffset = i;
  *pcb -= cbOut;
  *pmr = MRFROMLONG(cbOut);
  return true;
}

// Lines are what the field shows: with word wrap a long paragraph takes
// several. Paragraphs the field has not laid out yet count as one line each,
// so the lines near the end, where the field is usually looked at, are laid
// out first while the field is on screen.
bool Wraps(QPlainTextEdit* e) { return e->lineWrapMode() != QPlainTextEdit::NoWrap; }

void LayOutTail(QPlainTextEdit* e) {
  if (!Wraps(e) || !e->isVisible()) return;
  QTextDocument* doc = e->document();
  QAbstractTextDocumentLayout* pl = doc->documentLayout();
  int nLineHeight = std::max(1, e->fontMetrics().lineSpacing());
  int nWanted = e->viewport()->height() / nLineHeight + 2;
  int nSeen = 0;
  for (QTextBlock b = doc->lastBlock(); b.isValid() && nSeen < nWanted; b = b.previous()) {
    pl->blockBoundingRect(b);
    nSeen += std::max(1, b.lineCount());
  }
}

LONG LineCount(QPlainTextEdit* e) {
  LayOutTail(e);
  return Wraps(e) ? e->document()->lineCount() : e->document()->blockCount();
}

// The line within its paragraph that holds position ich.
int LineInBlock(const QTextBlock& b, int ich) {
  QTextLayout* pl = b.layout();
  if (!pl || pl->lineCount() == 0) return 0;
  QTextLine line = pl->lineForTextPosition(ich - b.position());
  return line.isValid() ? line.lineNumber() : 0;
}

LONG CharFromLine(QPlainTextEdit* e, LONG nLine) {
  QTextDocument* doc = e->document();
  nLine = std::max<LONG>(nLine, 0);
  if (!Wraps(e)) {
    QTextBlock b = doc->findBlockByNumber((int)nLine);
    return b.isValid() ? b.position() : TextLength(e);
  }
  QTextBlock b = doc->findBlockByLineNumber((int)nLine);
  if (!b.isValid()) return TextLength(e);
  int nIn = (int)nLine - b.firstLineNumber();
  QTextLayout* pl = b.layout();
  if (nIn > 0 && pl && nIn < pl->lineCount()) return b.position() + pl->lineAt(nIn).textStart();
  return b.position();
}

LONG LineFromChar(QPlainTextEdit* e, LONG ich) {
  QTextBlock b = e->document()->findBlock((int)std::clamp<LONG>(ich, 0, TextLength(e)));
  if (!Wraps(e)) return b.blockNumber();
  return b.firstLineNumber() + LineInBlock(b, (int)ich);
}

void SetFirstChar(QPlainTextEdit* e, MleState* ps, LONG ich) {
  // The scroll bar counts the lines the field shows.
  int nLine = (int)LineFromChar(e, ich);
  QScrollBar* psb = e->verticalScrollBar();
  psb->setValue(nLine);
  // Asked for a top line from which the rest fits: the end is in sight, and
  // stays so when the field is shown or resized before the next request.
  int nLineHeight = std::max(1, e->fontMetrics().lineSpacing());
  int nFit = e->viewport()->height() / nLineHeight;
  ps->fAtEnd = nLine + nFit >= LineCount(e) || psb->value() >= psb->maximum();
}

bool MleMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr) {
  QPlainTextEdit* e = Mle(pwnd);
  if (!e) return false;
  MleState* ps = (MleState*)pwnd->pExtra;
  QTextDocument* doc = e->document();
  switch (msg) {
    case PMI_SETTEXT:
      ps->baPending.clear();
      e->setPlainText(FromBytes((const char*)mp1));
      return true;
    case PMI_QUERYTEXT: *(QByteArray*)mp1 = e->toPlainText().toUtf8(); return true;
    case MLM_QUERYTEXTLENGTH: *pmr = MRFROMLONG(TextLength(e)); return true;
    case MLM_QUERYFORMATTEXTLENGTH:
      *pmr = MRFROMLONG(FormatLength(pwnd, e, ps, (LONG)LONGFROMMP(mp1), (LONG)LONGFROMMP(mp2)));
      return true;
    case MLM_SETSEL: {
      LONG cTotal = TextLength(e);
      QTextCursor c(doc);
      c.setPosition((int)std::clamp<LONG>((LONG)LONGFROMMP(mp1), 0, cTotal));
      c.setPosition((int)std::clamp<LONG>((LONG)LONGFROMMP(mp2), 0, cTotal),
                    QTextCursor::KeepAnchor);
      e->setTextCursor(c);
      *pmr = MRFROMLONG(TRUE);
      return true;
    }
    case MLM_CLEAR: {
      QTextCursor c = e->textCursor();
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
      pwnd->pImport = (const char*)mp1;
      pwnd->cbImport = LONGFROMMP(mp2) & 0xFFFF;
      *pmr = MRFROMLONG(TRUE);
      return true;
    case MLM_IMPORT: return MleImport(pwnd, e, ps, (LONG*)mp1, LONGFROMMP(mp2), pmr);
    case MLM_EXPORT: return MleExport(pwnd, e, ps, (LONG*)mp1, (ULONG*)mp2, pmr);
    case MLM_QUERYLINECOUNT: *pmr = MRFROMLONG(LineCount(e)); return true;
    case MLM_CHARFROMLINE: *pmr = MRFROMLONG(CharFromLine(e, (LONG)LONGFROMMP(mp1))); return true;
    case MLM_LINEFROMCHAR: *pmr = MRFROMLONG(LineFromChar(e, (LONG)LONGFROMMP(mp1))); return true;
    case MLM_SETFIRSTCHAR:
      SetFirstChar(e, ps, (LONG)LONGFROMMP(mp1));
      *pmr = MRFROMLONG(TRUE);
      return true;
    case MLM_QUERYFIRSTCHAR:
      *pmr = MRFROMLONG(e->cursorForPosition(QPoint(0, 0)).position());
      return true;
    case MLM_COPY: {
      QTextCursor c = e->textCursor();
      if (c.hasSelection())
        QApplication::clipboard()->setText(
            c.selectedText().replace(QChar::ParagraphSeparator, '\n'));
      *pmr = MRFROMLONG(c.selectionEnd() - c.selectionStart());
      return true;
    }
    case MLM_SETREADONLY: e->setReadOnly(SHORT1FROMMP(mp1)); return true;
    case MLM_INSERT: e->textCursor().insertText(FromBytes((const char*)mp1)); return true;
  }
  return false;
}

const ControlClass clsMle{WC_MLE, CreateMle, MleMessage};

struct Registrar {
  Registrar() { RegisterControlClass(&clsMle); }
} registrar;

}  // namespace

}  // namespace pmint
