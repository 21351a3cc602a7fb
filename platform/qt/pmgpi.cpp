// Presentation spaces: the drawing calls of owner-drawn controls carried out
// with a painter, in the lower-left-origin coordinates of the window manager.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <cstring>
#include <map>

#include "pmgpiint.h"
#include "pmint.h"

namespace pmint {

namespace {

struct PresSpace {
  QPainter* painter = nullptr;  // null: a query-only space from WinGetPS
  int cyDevice = 0;
  QFont font;
  QPalette palette;
  const QWidget* w = nullptr;  // what the space draws on, for the style
  LONG lColor = CLR_NEUTRAL;
  // Kept in the caller's coordinates and converted only when something is drawn.
  POINTL ptlCurrent{0, 0};
};

// A std::map does not move its elements, so a PresSpace pointer stays good while other spaces come
// and go.
std::map<HPS, PresSpace> mapPS;
HPS hpsNext = 0x5000;

PresSpace* FromHps(HPS hps) {
  auto it = mapPS.find(hps);
  return it == mapPS.end() ? nullptr : &it->second;
}

HPS NewPS(const PresSpace& ps) {
  // Handles count up and a released one is not handed out again until the counter wraps, so a
  // stale handle finds nothing rather than another space.
  HPS hps = hpsNext++;
  mapPS[hps] = ps;
  return hps;
}

QColor ColorOf(const PresSpace& ps, LONG lColor) {
  static const QColor aIndexed[16] = {
      QColor(255, 255, 255), QColor(0, 0, 255),   QColor(255, 0, 0),   QColor(255, 0, 255),
      QColor(0, 255, 0),     QColor(0, 255, 255), QColor(255, 255, 0), QColor(0, 0, 0),
      QColor(128, 128, 128), QColor(0, 0, 128),   QColor(128, 0, 0),   QColor(128, 0, 128),
      QColor(0, 128, 0),     QColor(0, 128, 128), QColor(128, 128, 0), QColor(204, 204, 204)};
  // The neutral colour is the text colour that goes with the entry-field
  // background, so owner-drawn text reads under any theme.
  if (lColor == CLR_NEUTRAL || lColor == CLR_DEFAULT) return ps.palette.color(QPalette::Text);
  // Blue text (a list's headings) that would not read on a dark theme's
  // field takes the theme's own link colour.
  if (lColor == CLR_BLUE) {
    QColor cBack = ps.palette.color(QPalette::Base), cLink = ps.palette.color(QPalette::Link);
    if (ContrastOf(aIndexed[lColor], cBack) < 4.5 && ContrastOf(cLink, cBack) >= 4.5) return cLink;
  }
  if (lColor >= 0 && lColor < 16) return aIndexed[lColor];
  switch (lColor) {
    case CLR_WHITE: return QColor(255, 255, 255);
    case CLR_BLACK: return QColor(0, 0, 0);
    case SYSCLR_ENTRYFIELD: return ps.palette.color(QPalette::Base);
  }
  return QColor(0, 0, 0);
}

// Lower-left-origin pixel coordinates to the painter's.
QPoint ToDevice(const PresSpace& ps, LONG x, LONG y) {
  // The bottom row is y = 0: with a height of 100, y 0 becomes 99 and y 99 becomes 0.
  return QPoint((int)x, ps.cyDevice - 1 - (int)y);
}

QRect ToDevice(const PresSpace& ps, const RECTL& rcl) {
  // The right and top edges lie outside the rectangle, hence no - 1 as for a point. With a height
  // of 100, yBottom 10 and yTop 30 give top 70 and height 20: device rows 70 to 89, which are y 29
  // down to 10.
  return QRect((int)rcl.xLeft, ps.cyDevice - (int)rcl.yTop, (int)(rcl.xRight - rcl.xLeft),
               (int)(rcl.yTop - rcl.yBottom));
}

// Needs a space with a painter; callers test for it first.
void UsePen(PresSpace& ps) {
  ps.painter->setRenderHint(QPainter::Antialiasing, false);
  QPen pen(ColorOf(ps, ps.lColor));
  pen.setWidth(0);  // one pixel, whatever the transformation
  ps.painter->setPen(pen);
  ps.painter->setBrush(Qt::NoBrush);
}

}  // namespace

HPS BeginPaintPS(QPainter* painter, int cyDevice, const QWidget* w) {
  PresSpace ps;
  ps.painter = painter;
  ps.cyDevice = cyDevice;
  ps.font = w ? w->font() : painter->font();
  ps.palette = w ? w->palette() : QPalette();
  ps.w = w;
  painter->save();
  painter->setFont(ps.font);
  return NewPS(ps);
}

void EndPaintPS(HPS hps) {
  PresSpace* ps = FromHps(hps);
  if (!ps) return;
  if (ps->painter) ps->painter->restore();
  mapPS.erase(hps);
}

}  // namespace pmint

using namespace pmint;

namespace {

// Runs fn on the GUI thread with the presentation space behind hps;
// lNone when there is none, else what fn says.
template <class Fn>
LONG OnPS(HPS hps, LONG lNone, Fn fn) {
  // The result is read right after RunOnGui, so fn has run by then and may capture the caller's
  // locals by reference.
  LONG l = lNone;
  RunOnGui([&] {
    if (PresSpace* ps = FromHps(hps)) l = fn(ps);
  });
  return l;
}

}  // namespace

HPS WinGetPS(HWND hwnd) {
  HPS hps = 0;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p) return;
    // Font, palette and height are taken as they are now; later changes to the window do not reach
    // this space. It stays in the table until WinReleasePS.
    PresSpace ps;
    ps.font = p->w->font();
    ps.palette = p->w->palette();
    ps.cyDevice = p->w->height();
    hps = NewPS(ps);
  });
  return hps;
}

BOOL WinReleasePS(HPS hps) {
  BOOL f = FALSE;
  RunOnGui([&] {
    PresSpace* ps = FromHps(hps);
    if (!ps || ps->painter) return;  // a painting space ends with its paint event
    mapPS.erase(hps);
    f = TRUE;
  });
  return f;
}

BOOL GpiQueryFontMetrics(HPS hps, LONG cbMetrics, FONTMETRICS* pfm) {
  BOOL f = FALSE;
  if (!pfm || cbMetrics <= 0) return FALSE;
  RunOnGui([&] {
    PresSpace* ps = FromHps(hps);
    if (!ps) return;
    QFontMetrics fm(ps->font);
    QFontInfo fi(ps->font);
    FONTMETRICS m{};
    // Cut one byte short of the field, so that the zero from m{} remains as terminator.
    QByteArray baFamily = fi.family().toUtf8().left(sizeof m.szFamilyname - 1);
    std::memcpy(m.szFamilyname, baFamily.constData(), (size_t)baFamily.size());
    std::memcpy(m.szFacename, baFamily.constData(), (size_t)baFamily.size());
    m.lMaxAscender = fm.ascent();
    m.lMaxDescender = fm.descent();
    m.lMaxBaselineExt = fm.ascent() + fm.descent();
    // Capped so that the internal leading cannot turn negative. Ascent 12 and descent 3 make 15: a
    // pixel size of 13 leaves a leading of 2, one of 16 is cut to 15 and leaves 0.
    m.lEmHeight = std::min<LONG>(fi.pixelSize(), m.lMaxBaselineExt);
    m.lInternalLeading = m.lMaxBaselineExt - m.lEmHeight;
    m.lExternalLeading = std::max(fm.leading(), 0);
    m.lXHeight = fm.xHeight();
    m.lAveCharWidth = fm.averageCharWidth();
    m.lMaxCharInc = fm.maxWidth();
    // Copies no more than the caller asks for, so a smaller cbMetrics gets just the leading
    // fields.
    std::memcpy(pfm, &m, std::min<size_t>(sizeof m, (size_t)cbMetrics));
    f = TRUE;
  });
  return f;
}

BOOL GpiSetColor(HPS hps, LONG lColor) {
  return OnPS(hps, FALSE, [&](PresSpace* ps) {
    ps->lColor = lColor;
    return TRUE;
  });
}

LONG GpiQueryColor(HPS hps) {
  // An unknown handle answers like a new space whose colour was never set.
  return OnPS(hps, CLR_NEUTRAL, [](PresSpace* ps) { return ps->lColor; });
}

BOOL GpiSetCurrentPosition(HPS hps, const POINTL* pptl) {
  if (!pptl) return FALSE;
  return OnPS(hps, FALSE, [&](PresSpace* ps) {
    ps->ptlCurrent = *pptl;
    return TRUE;
  });
}

BOOL GpiMove(HPS hps, const POINTL* pptl) { return GpiSetCurrentPosition(hps, pptl); }

LONG GpiLine(HPS hps, const POINTL* pptl) {
  if (!pptl) return GPI_ERROR;
  return OnPS(hps, GPI_ERROR, [&](PresSpace* ps) {
    if (ps->painter) {
      UsePen(*ps);
      ps->painter->drawLine(ToDevice(*ps, ps->ptlCurrent.x, ps->ptlCurrent.y),
                            ToDevice(*ps, pptl->x, pptl->y));
    }
    // Moves even when nothing is drawn, so successive calls form a connected line, each starting
    // where the last ended.
    ps->ptlCurrent = *pptl;
    return GPI_OK;
  });
}

// The box runs from the current position to *pptl and, unlike GpiLine, leaves the current position
// where it was.
LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptl, LONG, LONG) {
  if (!pptl) return GPI_ERROR;
  return OnPS(hps, GPI_ERROR, [&](PresSpace* ps) {
    if (ps->painter) {
      QPoint a = ToDevice(*ps, ps->ptlCurrent.x, ps->ptlCurrent.y);
      QPoint b = ToDevice(*ps, pptl->x, pptl->y);
      QRect rcInclusive = QRect(a, b).normalized();
      // Filled first, so that the outline is drawn over the filling.
      if (lControl & DRO_FILL) ps->painter->fillRect(rcInclusive, ColorOf(*ps, ps->lColor));
      if (lControl & DRO_OUTLINE) {
        UsePen(*ps);
        // A one-pixel outline of a w x h rectangle covers w + 1 by h + 1
        // pixels, which makes both corners part of the box.
        ps->painter->drawRect(rcInclusive.x(), rcInclusive.y(), rcInclusive.width() - 1,
                              rcInclusive.height() - 1);
      }
    }
    return GPI_OK;
  });
}

LONG GpiFullArc(HPS hps, LONG lControl, FIXED fxMultiplier) {
  return OnPS(hps, GPI_ERROR, [&](PresSpace* ps) {
    if (ps->painter) {
      // FIXED has 16 fraction bits: 0x00058000 is 360448, and divided by 65536 that is a radius of
      // 5.5 pixels.
      double r = fxMultiplier / 65536.0;
      // Through the pixels' centres, so that a one-pixel outline is sharp.
      QPointF ptCentre =
          QPointF(ToDevice(*ps, ps->ptlCurrent.x, ps->ptlCurrent.y)) + QPointF(0.5, 0.5);
      // Keeps the antialiasing, pen and brush set for the circle from reaching later calls.
      ps->painter->save();
      ps->painter->setRenderHint(QPainter::Antialiasing, true);
      QColor c = ColorOf(*ps, ps->lColor);
      ps->painter->setPen((lControl & DRO_OUTLINE) ? QPen(c, 1.0) : QPen(Qt::NoPen));
      ps->painter->setBrush((lControl & DRO_FILL) ? QBrush(c) : QBrush(Qt::NoBrush));
      ps->painter->drawEllipse(ptCentre, r, r);
      ps->painter->restore();
    }
    return GPI_OK;
  });
}

BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor) {
  if (!prcl) return FALSE;
  return OnPS(hps, FALSE, [&](PresSpace* ps) {
    // Uses the colour passed in and leaves the one set with GpiSetColor alone.
    if (ps->painter) ps->painter->fillRect(ToDevice(*ps, *prcl), ColorOf(*ps, lColor));
    return TRUE;
  });
}

BOOL WinDrawCheckBox(HPS hps, const RECTL* prcl, BOOL fChecked) {
  if (!prcl) return FALSE;
  return OnPS(hps, FALSE, [&](PresSpace* ps) {
    if (!ps->painter) return TRUE;
    const QWidget* w = ps->w;
    QStyle* style = w ? w->style() : QApplication::style();
    // What a check box control tells the style about itself, but for the
    // keyboard and the mouse: the item that holds the mark shows those.
    QStyleOptionButton opt;
    if (w) opt.initFrom(w);
    opt.palette = ps->palette;
    opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    opt.state |= fChecked ? QStyle::State_On : QStyle::State_Off;
    int cx = style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, w);
    int cy = style->pixelMetric(QStyle::PM_IndicatorHeight, &opt, w);
    QRect rc = ToDevice(*ps, *prcl);
    opt.rect = QRect(rc.x() + (rc.width() - cx) / 2, rc.y() + (rc.height() - cy) / 2, cx, cy);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, ps->painter, w);
    return TRUE;
  });
}

LONG WinDrawText(HPS hps, LONG cchText, const char* pchText, RECTL* prcl, LONG clrFore,
                 LONG clrBack, ULONG flCmd) {
  LONG n = 0;
  if (!pchText || !prcl) return 0;
  RunOnGui([&] {
    PresSpace* ps = FromHps(hps);
    if (!ps) return;
    // A negative count means a zero-terminated text; otherwise it counts bytes, not characters.
    QByteArray ba = cchText < 0 ? QByteArray(pchText) : QByteArray(pchText, (int)cchText);
    // Set before the painter is checked, so a query-only space returns the byte count as well. It
    // is the length of the text given, not of the part that fits the rectangle.
    n = (LONG)ba.size();
    if (!ps->painter) return;
    QRect rc = ToDevice(*ps, *prcl);
    // Clears the whole rectangle, not only the area behind the text.
    if (flCmd & DT_ERASERECT) ps->painter->fillRect(rc, ColorOf(*ps, clrBack));
    int fl = Qt::AlignLeft;
    if (flCmd & DT_CENTER)
      fl = Qt::AlignHCenter;
    else if (flCmd & DT_RIGHT)
      fl = Qt::AlignRight;
    // DT_VCENTER wins over DT_BOTTOM, and top is the fallback.
    if (flCmd & DT_VCENTER)
      fl |= Qt::AlignVCenter;
    else if (flCmd & DT_BOTTOM)
      fl |= Qt::AlignBottom;
    else
      fl |= Qt::AlignTop;
    if (flCmd & DT_WORDBREAK) fl |= Qt::TextWordWrap;
    // Set on the painter only; the space's own colour is unchanged, and UsePen puts it back for
    // the next line or outline.
    ps->painter->setPen(ColorOf(*ps, clrFore));
    ps->painter->drawText(rc, fl, FromBytes(ba));
  });
  return n;
}
