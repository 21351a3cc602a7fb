// The multi-line field: the shared store of lines (mletext.h) and a view
// that lays out and paints only the lines in sight. Positions count bytes
// with a line break as one; each line is shown as UTF-8 when it is valid and
// as Latin-1 otherwise, and goes back out as the bytes that came in.
//
// The view scrolls by the store's lines. While the program keeps it at the
// end it paints from the last line up, so the newest line stays at the
// bottom however the lines above it wrap. A wrapped line is laid out in
// pieces of a few thousand characters: the toolkit's line breaking costs
// the square of a piece's length, so a piece's length is bounded.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringDecoder>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "../core/mletext.h"
#include "pmint.h"

namespace pmint {

namespace {

#define MLE_PIECE 4096    // characters laid out together in a wrapped line
#define MLE_MARGIN 2      // pixels between the frame and the text
#define MLE_CACHEMIN 256  // laid-out lines kept at least
#define MLE_FRAMEMS 16    // text that keeps coming is painted at most once a frame

// A store line as shown: its text, cut into pieces that are laid out at
// the view's width as they come into sight.
struct ShownLine {
  QString str;
  bool fUtf8 = true;
  std::vector<int> aiPieceStart;                       // each piece's first character
  std::vector<std::unique_ptr<QTextLayout>> apLayout;  // null until laid out
};

// Where a piece of a line was painted, for the mouse.
struct PaintedPiece {
  uint64_t iLine;
  size_t iPiece;
  int y, cy;
};

QString DecodeLine(MleLineView lv, bool* pfUtf8) {
  QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString s = dec.decode(QByteArrayView(lv.pch, (qsizetype)lv.cb));
  *pfUtf8 = !dec.hasError();
  if (*pfUtf8) return s;
  return QString::fromLatin1(lv.pch, (qsizetype)lv.cb);
}

// UTF-16 units of the first cb bytes of a line, and the other way round.
int UnitsOfBytes(MleLineView lv, bool fUtf8, size_t cb) {
  if (!fUtf8) return (int)std::min(cb, lv.cb);
  int cUnits = 0;
  for (size_t i = 0; i < cb && i < lv.cb; i++) {
    unsigned char c = (unsigned char)lv.pch[i];
    if ((c & 0xC0) != 0x80) cUnits += (c >= 0xF0) ? 2 : 1;
  }
  return cUnits;
}

size_t BytesOfUnits(MleLineView lv, bool fUtf8, int cUnits) {
  if (!fUtf8) return std::min<size_t>((size_t)std::max(cUnits, 0), lv.cb);
  size_t i = 0;
  for (int n = 0; i < lv.cb && n < cUnits;) {
    unsigned char c = (unsigned char)lv.pch[i];
    size_t cbSeq = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    n += c >= 0xF0 ? 2 : 1;
    i += cbSeq;
  }
  return std::min(i, lv.cb);
}

class MleView : public QAbstractScrollArea {
 public:
  MleText text;
  bool fWrap = false, fWrapAnywhere = false;
  bool fAtEnd = false;  // the program last scrolled to the newest lines
  uint64_t iTop = 0;    // the top line while not at the end

  explicit MleView(QWidget* parent) : QAbstractScrollArea(parent) {
    MleTextInit(&text);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int n) {
      if (fSyncing) return;
      iTop = (uint64_t)n;
      fAtEnd = n >= verticalScrollBar()->maximum() && n > 0;
      viewport()->update();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int) { viewport()->update(); });
    tmrPaint.setSingleShot(true);
    connect(&tmrPaint, &QTimer::timeout, this, [this] { viewport()->update(); });
    tpPainted.start();
  }

  // After the store changed: lines from iFirstChanged on are laid out anew.
  void TextChanged(uint64_t nEditsBefore, uint64_t iFirstChanged) {
    if (text.nEdits != nEditsBefore) {
      cache.clear();
      iTop = std::min(iTop, text.cLines - 1);
      // The widest line may be gone: the next paint measures again.
      horizontalScrollBar()->setRange(0, 0);
    } else {
      for (auto it = cache.begin(); it != cache.end();)
        it = it->first >= iFirstChanged ? cache.erase(it) : std::next(it);
    }
    SyncScrollBar();
    UpdateSoon();
  }

  // A flood of lines costs one paint a frame, not one a transfer.
  void UpdateSoon() {
    if (tmrPaint.isActive()) return;
    qint64 ms = tpPainted.elapsed();
    if (ms >= MLE_FRAMEMS)
      viewport()->update();
    else
      tmrPaint.start((int)(MLE_FRAMEMS - ms));
  }

  // Rows of the font that fit. A hidden view's viewport keeps its old size
  // until it is shown, so the height is taken from the frame's contents.
  int RowsFit() const {
    int cy = contentsRect().height() - 2 * MLE_MARGIN;
    if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
      cy -= horizontalScrollBar()->sizeHint().height();
    return std::max(1, cy / std::max(1, fontMetrics().lineSpacing()));
  }

  void ScrollTo(uint64_t iLine) {
    iTop = std::min(iLine, text.cLines - 1);
    fAtEnd = iTop + (uint64_t)RowsFit() >= text.cLines;
    SyncScrollBar();
    viewport()->update();
  }

  // The top line when painting from the end upwards.
  uint64_t TopAtEnd() {
    std::vector<PaintedPiece> a = PiecesFromEnd(viewport()->height());
    return a.empty() ? 0 : a.front().iLine;
  }

  uint64_t TopLine() { return fAtEnd ? TopAtEnd() : iTop; }

  void SelectAll() {
    text.iSelAnchor = 0;
    text.iSelCursor = (LONG)text.cbText;
    viewport()->update();
  }

  QString SelectedText() {
    LONG iStart = std::min(text.iSelAnchor, text.iSelCursor);
    LONG iEnd = std::max(text.iSelAnchor, text.iSelCursor);
    QString s;
    uint64_t iLast = MleTextLineFromChar(&text, (uint64_t)iEnd);
    for (uint64_t i = MleTextLineFromChar(&text, (uint64_t)iStart); i <= iLast; i++) {
      MleLineView lv = MleTextLine(&text, i);
      uint64_t ichLine = MleTextLineStart(&text, i);
      size_t iFrom = (size_t)std::max<int64_t>(0, iStart - (int64_t)ichLine);
      size_t iTo = (size_t)std::min<int64_t>((int64_t)lv.cb, iEnd - (int64_t)ichLine);
      bool fUtf8;
      if (iTo > iFrom) s += DecodeLine(MleLineView{lv.pch + iFrom, iTo - iFrom}, &fUtf8);
      if (i < iLast) s += u'\n';
    }
    return s;
  }

  void Copy() {
    if (text.iSelAnchor != text.iSelCursor) QApplication::clipboard()->setText(SelectedText());
  }

  // The store line painted at a point of the viewport, or the last one.
  uint64_t LineAt(QPoint pt) const {
    for (const PaintedPiece& pp : aPainted)
      if (pt.y() < pp.y + pp.cy) return pp.iLine;
    return aPainted.empty() ? 0 : aPainted.back().iLine;
  }

  QString LineTextAt(QPoint pt) {
    bool fUtf8;
    return DecodeLine(MleTextLine(&text, LineAt(pt)), &fUtf8);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // This paint shows whatever a deferred one was waiting to show.
    tmrPaint.stop();
    tpPainted.restart();
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Text));
    int cyView = viewport()->height();
    aPainted = fAtEnd ? PiecesFromEnd(cyView) : PiecesFromTop(iTop, cyView);
    int x = MLE_MARGIN - horizontalScrollBar()->value();
    int cxWidest = 0;
    for (const PaintedPiece& pp : aPainted) {
      QTextLayout* pl = Piece(Shown(pp.iLine), pp.iPiece);
      for (int n = 0; n < pl->lineCount(); n++)
        cxWidest = std::max(cxWidest, (int)std::ceil(pl->lineAt(n).naturalTextWidth()));
      PaintPiece(&p, pp, x);
    }
    if (hasFocus()) {
      QStyleOptionFocusRect opt;
      opt.initFrom(this);
      opt.rect = viewport()->rect().adjusted(0, 0, -1, -1);
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
    }
    int cxRange = std::max(0, cxWidest + 2 * MLE_MARGIN - viewport()->width());
    if (cxRange > horizontalScrollBar()->maximum())
      QMetaObject::invokeMethod(
          this, [this, cxRange] { horizontalScrollBar()->setRange(0, cxRange); },
          Qt::QueuedConnection);
    TrimCache();
  }

  void resizeEvent(QResizeEvent* e) override {
    QAbstractScrollArea::resizeEvent(e);
    if (fWrap && e->size().width() != e->oldSize().width()) cache.clear();
    SyncScrollBar();
  }

  void changeEvent(QEvent* e) override {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
      cache.clear();
      viewport()->update();
    }
  }

  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(e);
    LONG ich = (LONG)OffsetAt(e->position().toPoint());
    if (!(e->modifiers() & Qt::ShiftModifier)) text.iSelAnchor = ich;
    text.iSelCursor = ich;
    viewport()->update();
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    text.iSelCursor = (LONG)OffsetAt(e->position().toPoint());
    viewport()->update();
  }

  void keyPressEvent(QKeyEvent* e) override {
    if (e->matches(QKeySequence::Copy)) return Copy();
    if (e->matches(QKeySequence::SelectAll)) return SelectAll();
    bool fShift = e->modifiers() & Qt::ShiftModifier;
    bool fCtrl = e->modifiers() & Qt::ControlModifier;
    if (fShift && MoveCursor(e->key())) return;
    QScrollBar* psbV = verticalScrollBar();
    QScrollBar* psbH = horizontalScrollBar();
    switch (e->key()) {
      case Qt::Key_Up: psbV->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
      case Qt::Key_Down: psbV->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
      case Qt::Key_PageUp: psbV->triggerAction(QAbstractSlider::SliderPageStepSub); break;
      case Qt::Key_PageDown: psbV->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
      case Qt::Key_Left: psbH->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
      case Qt::Key_Right: psbH->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
      case Qt::Key_Home:
        if (fCtrl)
          ScrollTo(0);
        else
          psbH->setValue(0);
        break;
      case Qt::Key_End:
        if (fCtrl) ScrollTo(text.cLines - 1);
        break;
      default: return QAbstractScrollArea::keyPressEvent(e);
    }
  }

  void focusInEvent(QFocusEvent* e) override {
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
  }

 private:
  std::unordered_map<uint64_t, ShownLine> cache;
  std::vector<PaintedPiece> aPainted;
  bool fSyncing = false;
  QTimer tmrPaint;
  QElapsedTimer tpPainted;

  void SyncScrollBar() {
    QScrollBar* psb = verticalScrollBar();
    int nMax = (int)std::min<uint64_t>(
        INT_MAX, text.cLines > (uint64_t)RowsFit() ? text.cLines - (uint64_t)RowsFit() : 0);
    fSyncing = true;
    psb->setRange(0, nMax);
    psb->setPageStep(RowsFit());
    psb->setValue(fAtEnd ? nMax : (int)std::min<uint64_t>(iTop, (uint64_t)nMax));
    fSyncing = false;
  }

  void TrimCache() {
    if (cache.size() > MLE_CACHEMIN + 4 * aPainted.size()) {
      std::unordered_map<uint64_t, ShownLine> keep;
      for (const PaintedPiece& pp : aPainted) {
        auto it = cache.find(pp.iLine);
        if (it != cache.end()) keep.emplace(pp.iLine, std::move(it->second));
      }
      cache.swap(keep);
    }
  }

  QTextOption Option() const {
    QTextOption opt;
    opt.setWrapMode(!fWrap          ? QTextOption::NoWrap
                    : fWrapAnywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                    : QTextOption::WordWrap);
    return opt;
  }

  // Cut points of a line: pieces of at most MLE_PIECE characters, ended
  // after a space near the limit where there is one, never inside a pair.
  static std::vector<int> PieceStarts(const QString& s) {
    std::vector<int> v{0};
    int n = (int)s.size();
    while (n - v.back() > MLE_PIECE) {
      int iEnd = v.back() + MLE_PIECE;
      for (int i = iEnd; i > iEnd - MLE_PIECE / 8; i--)
        if (s[i - 1] == u' ') {
          iEnd = i;
          break;
        }
      if (s[iEnd - 1].isHighSurrogate()) iEnd--;
      v.push_back(iEnd);
    }
    return v;
  }

  ShownLine* Shown(uint64_t iLine) {
    auto it = cache.find(iLine);
    if (it != cache.end()) return &it->second;
    ShownLine& sl = cache[iLine];
    sl.str = DecodeLine(MleTextLine(&text, iLine), &sl.fUtf8);
    sl.aiPieceStart = fWrap ? PieceStarts(sl.str) : std::vector<int>{0};
    sl.apLayout.resize(sl.aiPieceStart.size());
    return &sl;
  }

  // A piece laid out at the view's width, its rows from y = 0 down.
  QTextLayout* Piece(ShownLine* psl, size_t k) {
    if (psl->apLayout[k]) return psl->apLayout[k].get();
    int iStart = psl->aiPieceStart[k];
    int iEnd = k + 1 < psl->aiPieceStart.size() ? psl->aiPieceStart[k + 1] : (int)psl->str.size();
    auto pl = std::make_unique<QTextLayout>(psl->str.mid(iStart, iEnd - iStart), font());
    pl->setTextOption(Option());
    pl->setCacheEnabled(true);
    int cxLine = std::max(1, viewport()->width() - 2 * MLE_MARGIN);
    qreal y = 0;
    pl->beginLayout();
    for (QTextLine tl = pl->createLine(); tl.isValid(); tl = pl->createLine()) {
      tl.setLineWidth(fWrap ? cxLine : 1e7);
      tl.setPosition(QPointF(0, y));
      y += std::ceil(tl.height());
    }
    pl->endLayout();
    psl->apLayout[k] = std::move(pl);
    return psl->apLayout[k].get();
  }

  int PieceHeight(ShownLine* psl, size_t k) {
    QTextLayout* pl = Piece(psl, k);
    int cy = 0;
    for (int n = 0; n < pl->lineCount(); n++) cy += (int)std::ceil(pl->lineAt(n).height());
    return std::max(cy, fontMetrics().lineSpacing());
  }

  // The pieces that fill cyView from the last line up; a text shorter than
  // the view starts at the top. Only pieces in sight are laid out.
  std::vector<PaintedPiece> PiecesFromEnd(int cyView) {
    std::vector<PaintedPiece> a;
    int y = cyView - MLE_MARGIN;
    for (uint64_t i = text.cLines; i > 0 && y > 0;) {
      i--;
      ShownLine* psl = Shown(i);
      for (size_t k = psl->aiPieceStart.size(); k > 0 && y > 0;) {
        k--;
        int cy = PieceHeight(psl, k);
        y -= cy;
        a.push_back(PaintedPiece{i, k, y, cy});
      }
    }
    std::reverse(a.begin(), a.end());
    if (!a.empty() && a.front().iLine == 0 && a.front().iPiece == 0 && y > MLE_MARGIN)
      for (PaintedPiece& pp : a) pp.y -= y - MLE_MARGIN;
    return a;
  }

  std::vector<PaintedPiece> PiecesFromTop(uint64_t iFirst, int cyView) {
    std::vector<PaintedPiece> a;
    int y = MLE_MARGIN;
    for (uint64_t i = iFirst; i < text.cLines && y < cyView; i++) {
      ShownLine* psl = Shown(i);
      for (size_t k = 0; k < psl->aiPieceStart.size() && y < cyView; k++) {
        int cy = PieceHeight(psl, k);
        a.push_back(PaintedPiece{i, k, y, cy});
        y += cy;
      }
    }
    return a;
  }

  void PaintPiece(QPainter* p, const PaintedPiece& pp, int x) {
    ShownLine* psl = Shown(pp.iLine);
    QTextLayout* pl = Piece(psl, pp.iPiece);
    LONG iSelStart = std::min(text.iSelAnchor, text.iSelCursor);
    LONG iSelEnd = std::max(text.iSelAnchor, text.iSelCursor);
    uint64_t ichLine = MleTextLineStart(&text, pp.iLine);
    MleLineView lv = MleTextLine(&text, pp.iLine);
    QList<QTextLayout::FormatRange> aSel;
    if (iSelEnd > iSelStart && (uint64_t)iSelStart <= ichLine + lv.cb &&
        (uint64_t)iSelEnd > ichLine) {
      int iPiece = psl->aiPieceStart[pp.iPiece];
      int iFrom =
          UnitsOfBytes(lv, psl->fUtf8, (size_t)std::max<int64_t>(0, iSelStart - (int64_t)ichLine)) -
          iPiece;
      int iTo = UnitsOfBytes(lv, psl->fUtf8, (size_t)(iSelEnd - (int64_t)ichLine)) - iPiece;
      iFrom = std::max(iFrom, 0);
      iTo = std::min(iTo, (int)pl->text().size());
      if (iTo > iFrom) {
        QTextLayout::FormatRange fr;
        fr.start = iFrom;
        fr.length = iTo - iFrom;
        fr.format.setBackground(palette().brush(QPalette::Highlight));
        fr.format.setForeground(palette().brush(QPalette::HighlightedText));
        aSel.push_back(fr);
      }
    }
    pl->draw(p, QPointF(x, pp.y), aSel);
  }

  // The text position under a point of the viewport.
  uint64_t OffsetAt(QPoint pt) {
    if (aPainted.empty()) return 0;
    const PaintedPiece* ppp = &aPainted.back();
    for (const PaintedPiece& pp : aPainted)
      if (pt.y() < pp.y + pp.cy) {
        ppp = &pp;
        break;
      }
    ShownLine* psl = Shown(ppp->iLine);
    MleLineView lv = MleTextLine(&text, ppp->iLine);
    uint64_t ichLine = MleTextLineStart(&text, ppp->iLine);
    if (pt.y() < ppp->y) return ichLine;
    QTextLayout* pl = Piece(psl, ppp->iPiece);
    qreal x = pt.x() - MLE_MARGIN + horizontalScrollBar()->value();
    qreal y = pt.y() - ppp->y;
    for (int n = 0; n < pl->lineCount(); n++) {
      QTextLine tl = pl->lineAt(n);
      if (y < tl.y() + tl.height() || n + 1 == pl->lineCount()) {
        int iUnit = psl->aiPieceStart[ppp->iPiece] + tl.xToCursor(x);
        return ichLine + BytesOfUnits(lv, psl->fUtf8, iUnit);
      }
    }
    return ichLine + lv.cb;
  }

  // Shift with a movement key extends the selection.
  bool MoveCursor(int key) {
    uint64_t ich = (uint64_t)text.iSelCursor;
    uint64_t iLine = MleTextLineFromChar(&text, ich);
    uint64_t ichLine = MleTextLineStart(&text, iLine);
    MleLineView lv = MleTextLine(&text, iLine);
    auto fCont = [&](uint64_t i) {
      MleLineView l = MleTextLine(&text, MleTextLineFromChar(&text, i));
      uint64_t ichL = MleTextLineStart(&text, MleTextLineFromChar(&text, i));
      return i - ichL < l.cb && ((unsigned char)l.pch[i - ichL] & 0xC0) == 0x80;
    };
    switch (key) {
      case Qt::Key_Left:
        if (ich > 0) ich--;
        while (ich > 0 && fCont(ich)) ich--;
        break;
      case Qt::Key_Right:
        if (ich < text.cbText) ich++;
        while (ich < text.cbText && fCont(ich)) ich++;
        break;
      case Qt::Key_Up:
      case Qt::Key_Down: {
        if ((key == Qt::Key_Up && iLine == 0) || (key == Qt::Key_Down && iLine + 1 >= text.cLines))
          break;
        uint64_t iTo = key == Qt::Key_Up ? iLine - 1 : iLine + 1;
        ich = MleTextLineStart(&text, iTo) +
              std::min<uint64_t>(ich - ichLine, MleTextLine(&text, iTo).cb);
        break;
      }
      case Qt::Key_Home: ich = ichLine; break;
      case Qt::Key_End: ich = ichLine + lv.cb; break;
      default: return false;
    }
    text.iSelCursor = (LONG)ich;
    uint64_t iNow = MleTextLineFromChar(&text, ich);
    if (iNow < TopLine() || iNow >= TopLine() + (uint64_t)RowsFit())
      ScrollTo(iNow < TopLine() ? iNow
                                : iNow + 1 - std::min<uint64_t>(iNow + 1, (uint64_t)RowsFit()));
    viewport()->update();
    return true;
  }
};

// Screen readers see a text field named as the page names it, with the
// lines in sight as its text.
class MleAccessible : public QAccessibleWidget {
 public:
  explicit MleAccessible(MleView* w) : QAccessibleWidget(w, QAccessible::EditableText) {}
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Value) return QAccessibleWidget::text(t);
    auto* pv = static_cast<MleView*>(widget());
    uint64_t iTopNow = pv->TopLine();
    uint64_t iEnd = MleTextLineStart(&pv->text, iTopNow + (uint64_t)pv->RowsFit());
    std::string str = MleTextBytes(&pv->text, MleTextLineStart(&pv->text, iTopNow), iEnd);
    return FromBytes(QByteArray(str.data(), (qsizetype)str.size()));
  }
  QAccessible::State state() const override {
    QAccessible::State st = QAccessibleWidget::state();
    st.multiLine = true;
    st.readOnly = static_cast<MleView*>(widget())->text.fReadOnly;
    return st;
  }
};

QAccessibleInterface* MleAccessibleFactory(const QString&, QObject* pobj) {
  if (auto* pv = dynamic_cast<MleView*>(pobj)) return new MleAccessible(pv);
  return nullptr;
}

MleView* Mle(Wnd* pwnd) { return dynamic_cast<MleView*>(pwnd->w.data()); }

QWidget* CreateMle(Wnd*, const DLGCONTROL* pc, QWidget* parent) {
  auto* pv = new MleView(parent);
  pv->text.fReadOnly = pc->flStyle & MLS_READONLY;
  pv->fWrap = pc->flStyle & MLS_WORDWRAP;
  // Without a horizontal scroll bar to reach it, a run longer than the
  // field is wide is broken anywhere; with one it stays on its line.
  pv->fWrapAnywhere = !(pc->flStyle & MLS_HSCROLL);
  pv->setVerticalScrollBarPolicy((pc->flStyle & MLS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                             : Qt::ScrollBarAlwaysOff);
  pv->setHorizontalScrollBarPolicy((pc->flStyle & MLS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                               : Qt::ScrollBarAlwaysOff);
  if (!(pc->flStyle & MLS_BORDER)) pv->setFrameShape(QFrame::NoFrame);
  if (pc->pszText && *pc->pszText) MleTextSet(&pv->text, pc->pszText);
  return pv;
}

bool MleMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr) {
  MleView* pv = Mle(pwnd);
  if (!pv) return false;
  MleText* pt = &pv->text;
  uint64_t nEditsBefore = pt->nEdits, iLastBefore = pt->cLines - 1;
  switch (msg) {
    case PMI_SETTEXT:
      MleTextSet(pt, (const char*)mp1);
      pv->iTop = 0;
      pv->TextChanged(nEditsBefore, 0);
      return true;
    case PMI_QUERYTEXT: {
      std::string str = MleTextBytes(pt, 0, pt->cbText);
      *(QByteArray*)mp1 = QByteArray(str.data(), (qsizetype)str.size());
      return true;
    }
    case MLM_SETFIRSTCHAR:
      pv->ScrollTo(MleTextLineFromChar(pt, (uint64_t)std::max<LONG>(0, (LONG)LONGFROMMP(mp1))));
      *pmr = MRFROMLONG(TRUE);
      return true;
    case MLM_QUERYFIRSTCHAR:
      *pmr = MRFROMLONG((LONG)MleTextLineStart(pt, pv->TopLine()));
      return true;
    case MLM_COPY:
      pv->Copy();
      *pmr = MRFROMLONG(std::abs(pt->iSelCursor - pt->iSelAnchor));
      return true;
  }
  if (!MleTextMessage(pt, msg, mp1, mp2, pmr)) return false;
  if (msg == MLM_IMPORT || msg == MLM_CLEAR || msg == MLM_INSERT)
    pv->TextChanged(nEditsBefore, iLastBefore);
  else if (msg == MLM_SETSEL)
    pv->viewport()->update();
  return true;
}

const ControlClass clsMle{WC_MLE, CreateMle, MleMessage};

struct Registrar {
  Registrar() {
    RegisterControlClass(&clsMle);
    QAccessible::installFactory(MleAccessibleFactory);
  }
} registrar;

}  // namespace

QString MleLineTextAt(Wnd* pwnd, QPoint pt) {
  MleView* pv = Mle(pwnd);
  return pv ? pv->LineTextAt(pt) : QString();
}

}  // namespace pmint
