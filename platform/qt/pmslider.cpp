// The slider, in the one form the monitor uses: a horizontal, read-only
// progress ribbon. Scale 1 has 100 increments spaced to fit the control, so
// the arm stands at a position from 0 to 99; a strip is drawn from the home
// (left) end to the arm.
#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "pmint.h"

namespace pmint {

namespace {

// Positions run from 0 to 99, so there are only 99 gaps between them; that is why the conversions
// below divide by cIncrements - 1.
constexpr LONG cIncrements = 100;

class SliderWidget : public QWidget {
 public:
  SliderWidget(QWidget* parent, bool fRibbonStyle) : QWidget(parent), fRibbon(fRibbonStyle) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  LONG Arm() const { return iArm; }
  void SetArm(LONG i) {
    iArm = i;
    update();
  }

  // Half the control's height but at least 4 pixels, so a very flat slider still shows an arm.
  int ArmWidth() const { return std::max(4, height() / 2); }
  // Pixel offset of the arm's left edge for an increment.
  int ArmOffset(LONG i) const {
    int cxTravel = std::max(0, width() - ArmWidth());
    // Adding half the divisor rounds to the nearest pixel. With 198 pixels of travel, increment 50
    // gives (9900 + 49) / 99 = 100 and increment 99 gives 198, the far end.
    return (int)((i * cxTravel + (cIncrements - 1) / 2) / (cIncrements - 1));
  }
  // Inverse of ArmOffset, also rounded: offset 100 over 198 pixels gives increment 50. The travel
  // is at least 1 to avoid a division by zero. The result may lie outside 0 to 99, so the caller
  // clamps it.
  LONG IncrementFromOffset(LONG x) const {
    int cxTravel = std::max(1, width() - ArmWidth());
    return (x * (cIncrements - 1) + cxTravel / 2) / cxTravel;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QPalette& pal = palette();
    QRect rcTrack = rect().adjusted(0, height() / 4, -1, -height() / 4);
    p.fillRect(rcTrack, pal.color(QPalette::Base));
    int xArm = ArmOffset(iArm);
    int cxArm = ArmWidth();
    // The ribbon ends under the middle of the arm, which is painted afterwards and covers its
    // edge.
    if (fRibbon) {
      QRect rcRibbon(rcTrack.left(), rcTrack.top(), xArm + cxArm / 2 - rcTrack.left(),
                     rcTrack.height());
      p.fillRect(rcRibbon, pal.color(QPalette::Highlight));
    }
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(rcTrack);
    QRect rcArm(xArm, 0, cxArm - 1, height() - 1);
    p.fillRect(rcArm, pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(rcArm);
  }

 private:
  bool fRibbon;
  LONG iArm = 0;
};

SliderWidget* Slider(Wnd* pwnd) { return dynamic_cast<SliderWidget*>(pwnd->w.data()); }

QWidget* CreateSlider(Wnd*, const DLGCONTROL* pc, QWidget* parent) {
  return new SliderWidget(parent, pc->flStyle & SLS_RIBBONSTRIP);
}

bool SliderMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr) {
  SliderWidget* sl = Slider(pwnd);
  if (!sl) return false;
  USHORT usAttr = SHORT1FROMMP(mp1);
  USHORT usType = SHORT2FROMMP(mp1);
  switch (msg) {
    case SLM_SETSLIDERINFO: {
      if (usAttr != SMA_SLIDERARMPOSITION) {
        *pmr = MRFROMLONG(FALSE);
        return true;
      }
      // The SHORT cast keeps the sign: 0xFFFB is read as -5 and clamps to 0, where 65531 would
      // clamp to 99.
      LONG i = (LONG)(SHORT)SHORT1FROMMP(mp2);
      if (usType == SMA_RANGEVALUE) i = sl->IncrementFromOffset(i);
      i = std::clamp<LONG>(i, 0, cIncrements - 1);
      // Compared before SetArm overwrites the old position; setting the same position again
      // repaints but tells the parent nothing.
      bool fMoved = i != sl->Arm();
      sl->SetArm(i);
      *pmr = MRFROMLONG(TRUE);
      // Sent once the new position is stored, so a parent that queries the slider from its handler
      // reads the new value. The message carries the pixel offset, not the increment.
      if (fMoved)
        SendOnGui(pwnd->hwndParent, WM_CONTROL, MPFROM2SHORT(pwnd->id, SLN_CHANGE),
                  MPFROMLONG(sl->ArmOffset(i)));
      return true;
    }
    case SLM_QUERYSLIDERINFO:
      if (usAttr != SMA_SLIDERARMPOSITION)
        *pmr = 0;
      else if (usType == SMA_RANGEVALUE)
        *pmr = MRFROMLONG(sl->ArmOffset(sl->Arm()));
      else
        *pmr = MRFROMLONG(sl->Arm());
      return true;
    case PMI_SETTEXT: SetTextOf(pwnd, (const char*)mp1); return true;
    case PMI_QUERYTEXT: *(QByteArray*)mp1 = pwnd->baText; return true;
  }
  return false;
}

const ControlClass clsSlider{WC_SLIDER, CreateSlider, SliderMessage};

struct Registrar {
  Registrar() { RegisterControlClass(&clsSlider); }
} registrar;

}  // namespace

}  // namespace pmint
