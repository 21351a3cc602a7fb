// Buttons, static texts and entry fields.
#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QCheckBox>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPainter>
#include <QResizeEvent>
#include <QShortcutEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "pmint.h"

namespace pmint {

namespace {

// Implements push buttons, check boxes, radio buttons, static texts and entry fields with Qt
// widgets. For each class a create function builds the widget and connects its signals, and a
// message function sets and reads its text and state. The signal handlers keep the window handle
// and look it up when they fire, so a window that is gone is passed over. Check boxes, radio
// buttons and entry fields send WM_CONTROL to the parent, while push buttons post WM_COMMAND.
// Pictures come from a process-wide table that has to be filled before the controls naming them
// are created.
void NotifyControl(Wnd* pwnd, USHORT usCode) {
  SendOnGui(pwnd->hwndParent, WM_CONTROL, MPFROM2SHORT(pwnd->id, usCode), MPFROMHWND(pwnd->hwnd));
}

// ---------------------------------------------------------------- bitmaps

// The format of a bitmap's data, named for the toolkit's own decoder: a
// reader left to guess loads every image plugin there is to ask each one
// first, which cost the window about a millisecond before it could be shown
// (its icon is decoded then).
static const char* BitmapFormat(const void* pb, ULONG cb) {
  static const unsigned char abPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (cb >= sizeof abPng && std::memcmp(pb, abPng, sizeof abPng) == 0) return "png";
  if (cb >= 2 && std::memcmp(pb, "BM", 2) == 0) return "bmp";
  return nullptr;
}

// The bitmap a control's text "#id" names; null when there is none.
QPixmap BitmapOf(const char* pszText) {
  QPixmap pm;
  if (!pszText || pszText[0] != '#') return pm;
  const void* pb = nullptr;
  ULONG cb = 0;
  if (!pmcore::BitmapResource((ULONG)std::strtoul(pszText + 1, nullptr, 10), &pb, &cb)) return pm;
  if (const char* pszFormat = BitmapFormat(pb, cb)) {
    QByteArray ab = QByteArray::fromRawData((const char*)pb, (qsizetype)cb);
    QBuffer buf(&ab);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, pszFormat);
    reader.setAutoDetectImageFormat(false);
    QImage img = reader.read();
    if (!img.isNull()) return QPixmap::fromImage(std::move(img));
  }
  pm.loadFromData((const uchar*)pb, (uint)cb);
  return pm;
}

// A push button showing a picture at its own size, smaller only where the
// button has no room for it, never distorted.
class BitmapButton : public QPushButton {
 public:
  BitmapButton(const QPixmap& pm, QWidget* parent) : QPushButton(parent), pmBitmap(pm) {
    setIcon(QIcon(pm));
    if (!pm.isNull()) setIconSize(pm.deviceIndependentSize().toSize());
  }

  // Room for the whole picture, whatever it is drawn at now.
  QSize sizeHint() const override {
    if (pmBitmap.isNull()) return QPushButton::sizeHint();
    return pmBitmap.deviceIndependentSize().toSize() + QSize(8, 8);
  }
  QSize minimumSizeHint() const override { return QSize(16, 16); }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QPushButton::resizeEvent(e);
    QSize szRoom = e->size() - QSize(8, 8);
    if (pmBitmap.isNull() || !szRoom.isValid()) return;
    QSize szFull = pmBitmap.deviceIndependentSize().toSize();
    setIconSize(szFull.boundedTo(szRoom) == szFull ? szFull
                                                   : szFull.scaled(szRoom, Qt::KeepAspectRatio));
  }

 private:
  QPixmap pmBitmap;
};

// A static picture, centred and scaled to the label with its proportions kept. Each resize scales
// from the stored original, not from the pixmap shown, so shrinking and growing again costs no
// detail.
class BitmapLabel : public QLabel {
 public:
  BitmapLabel(const QPixmap& pm, QWidget* parent) : QLabel(parent), pmBitmap(pm) {
    setAlignment(Qt::AlignCenter);
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QLabel::resizeEvent(e);
    if (!pmBitmap.isNull() && e->size().isValid())
      setPixmap(pmBitmap.scaled(e->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }

 private:
  QPixmap pmBitmap;
};

// ---------------------------------------------------------------- elided texts

// A text as the user reads it: mnemonic marks ("&" before a letter) gone,
// "&&" an ampersand.
QString ReadText(const QString& str, bool fMnemonics) {
  if (!fMnemonics) return str;
  QString s;
  for (qsizetype i = 0; i < str.size(); i++) {
    if (str.at(i) == '&' && i + 1 < str.size()) i++;
    s += str.at(i);
  }
  return s;
}

// The longest beginning of str that fits cx pixels with "..." after it,
// never parting a mnemonic mark from its letter or the halves of a
// character; str itself when it fits.
QString ElideText(const QFontMetrics& fm, const QString& str, int cx, bool fMnemonics) {
  auto width = [&](const QString& s) { return fm.horizontalAdvance(ReadText(s, fMnemonics)); };
  // The beginnings measured grow until one is too wide, so that a text of
  // a script (tens of thousands of characters) costs what is shown of it.
  qsizetype nTooWide = 64;
  while (nTooWide < str.size() && width(str.left(nTooWide)) <= cx) nTooWide *= 2;
  if (nTooWide >= str.size()) {
    if (width(str) <= cx) return str;
    nTooWide = str.size();
  }
  // A clean place to cut at or before n.
  auto cut = [&](qsizetype n) {
    while (n > 0 && ((fMnemonics && str.at(n - 1) == '&') || str.at(n).isLowSurrogate())) n--;
    return n;
  };
  auto shown = [&](qsizetype n) { return str.left(n).trimmed() + "..."; };
  auto fits = [&](qsizetype n) { return width(shown(n)) <= cx; };
  // The longer the beginning, the wider: the longest that fits, halving.
  qsizetype nFits = 0;
  while (nTooWide - nFits > 1) {
    qsizetype n = nFits + (nTooWide - nFits) / 2;
    (fits(n) ? nFits : nTooWide) = n;
  }
  return shown(cut(nFits));
}

// The room a button's text has within it at its present size.
int ButtonTextRoom(const QAbstractButton* ab, const QStyleOptionButton& opt) {
  QStyle* style = ab->style();
  if (qobject_cast<const QCheckBox*>(ab))
    return style->subElementRect(QStyle::SE_CheckBoxContents, &opt, ab).width();
  if (qobject_cast<const QRadioButton*>(ab))
    return style->subElementRect(QStyle::SE_RadioButtonContents, &opt, ab).width();
  return style->subElementRect(QStyle::SE_PushButtonContents, &opt, ab).width() -
         style->pixelMetric(QStyle::PM_ButtonMargin, &opt, ab);
}

// The room of a one-line static text.
int LabelTextRoom(const QLabel* lbl) {
  return lbl->contentsRect().width() - 2 * lbl->margin() - std::max(lbl->indent(), 0);
}

bool ElidesText(const QLabel* lbl) {
  return !lbl->wordWrap() && lbl->textFormat() == Qt::PlainText && !lbl->text().contains('\n') &&
         lbl->pixmap().isNull();
}

// A button that shows its text elided where it has no room for the whole.
template <class Base, QStyle::ControlElement ce>
class ElidingButton : public Base {
 public:
  using Base::Base;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton opt;
    this->initStyleOption(&opt);
    opt.text = ElideText(this->fontMetrics(), opt.text, ButtonTextRoom(this, opt), true);
    p.drawControl(ce, opt);
  }
};

// A static text that shows its one line elided where it has no room.
class TextLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* e) override {
    QString strShown = ShownText(this);
    if (!ElidesText(this) || strShown == text()) return QLabel::paintEvent(e);
    QPainter p(this);
    drawFrame(&p);
    int m = margin();
    QRect rc = contentsRect().adjusted(m, m, -m, -m);
    Qt::Alignment al = (alignment() & Qt::AlignVertical_Mask) | Qt::AlignLeft;
    style()->drawItemText(&p, rc, (int)QStyle::visualAlignment(layoutDirection(), al), palette(),
                          isEnabled(), strShown, foregroundRole());
  }
};

}  // namespace

QString ShownText(const QWidget* w) {
  if (auto* lbl = qobject_cast<const QLabel*>(w)) {
    if (!ElidesText(lbl)) return lbl->text();
    return ElideText(lbl->fontMetrics(), lbl->text(), LabelTextRoom(lbl), false);
  }
  auto* ab = qobject_cast<const QAbstractButton*>(w);
  if (!ab || ab->text().isEmpty()) return ab ? ab->text() : QString();
  QStyleOptionButton opt;
  opt.initFrom(ab);
  opt.text = ab->text();
  opt.icon = ab->icon();
  opt.iconSize = ab->iconSize();
  return ReadText(ElideText(ab->fontMetrics(), ab->text(), ButtonTextRoom(ab, opt), true), true);
}

QString WholeText(const QWidget* w) {
  if (auto* lbl = qobject_cast<const QLabel*>(w)) return lbl->text();
  if (auto* ab = qobject_cast<const QAbstractButton*>(w)) return ReadText(ab->text(), true);
  return QString();
}

namespace {

// ---------------------------------------------------------------- buttons

// A mnemonic presses its button at once, as Return and Space do, not
// after the toolkit's animated click; the keyboard goes to the button.
bool ClickOnShortcut(QAbstractButton* ab, QEvent* e) {
  if (e->type() != QEvent::Shortcut) return false;
  auto* se = static_cast<QShortcutEvent*>(e);
  if (se->isAmbiguous()) return false;  // the toolkit moves between the buttons
  if (ab->focusPolicy() & Qt::TabFocus) ab->setFocus(Qt::ShortcutFocusReason);
  ab->click();
  return true;
}

// The one entry field of a dialog that the user can type into; null when
// there is none or more than one.
QLineEdit* SoleEntryOf(Wnd* pwndDlg) {
  QLineEdit* leFound = nullptr;
  for (auto& [id, hwnd] : pwndDlg->children) {
    Wnd* p = FromHwnd(hwnd);
    auto* le = p ? qobject_cast<QLineEdit*>(p->w.data()) : nullptr;
    // Fields the user cannot type into do not count, so one editable field beside several
    // read-only ones is still the sole entry.
    if (!le || le->isReadOnly() || !le->isVisible() || !le->isEnabled()) continue;
    if (leFound) return nullptr;
    leFound = le;
  }
  return leFound;
}

// A dialog's default button that has the focus passes typed text on to the
// dialog's entry field: the user who starts typing at once means the
// field, not the button. Space still presses the button.
class PushButton : public ElidingButton<QPushButton, QStyle::CE_PushButton> {
 public:
  using ElidingButton::ElidingButton;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    Wnd* pwnd = FromWidget(this);
    Wnd* pwndDlg = pwnd ? FromHwnd(pwnd->hwndParent) : nullptr;
    // Return and Escape carry no printable text and stay with the button, as do key combinations
    // with Ctrl, Alt or Meta. Shift is not excluded, so capitals are passed on.
    bool fTyped = !e->text().isEmpty() && e->text().at(0).isPrint() && e->key() != Qt::Key_Space &&
                  !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (fTyped && pwndDlg && (pwnd->flStyle & BS_DEFAULT))
      if (QLineEdit* le = SoleEntryOf(pwndDlg)) {
        le->setFocus(Qt::OtherFocusReason);
        // Without a selection and with the cursor at the end, the character is added to the
        // field's text instead of replacing it.
        le->deselect();
        le->end(false);
        // The key press was delivered to the button, and moving the focus does not redirect it;
        // the field gets a copy, so the first character is not lost. sendEvent returns after
        // delivery, which lets the copy live on the stack.
        QKeyEvent eCopy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(),
                        (ushort)e->count());
        QApplication::sendEvent(le, &eCopy);
        return;
      }
    QPushButton::keyPressEvent(e);
  }

  bool event(QEvent* e) override { return ClickOnShortcut(this, e) || QPushButton::event(e); }
};

// A radio button answers clicks anywhere in its window, as the window
// manager's do, not only on its circle and text.
class RadioButton : public ElidingButton<QRadioButton, QStyle::CE_RadioButton> {
 public:
  using ElidingButton::ElidingButton;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  bool event(QEvent* e) override { return ClickOnShortcut(this, e) || QRadioButton::event(e); }
};

class CheckBox : public ElidingButton<QCheckBox, QStyle::CE_CheckBox> {
 public:
  using ElidingButton::ElidingButton;

 protected:
  bool event(QEvent* e) override { return ClickOnShortcut(this, e) || QCheckBox::event(e); }
};

QWidget* CreateButton(Wnd* pwnd, const DLGCONTROL* pc, QWidget* parent) {
  ULONG ulPrimary = pc->flStyle & BS_PRIMARYSTYLES;
  HWND hwnd = pwnd->hwnd;
  SetTextOf(pwnd, pc->pszText);
  if (ulPrimary == BS_AUTORADIOBUTTON || ulPrimary == BS_RADIOBUTTON) {
    auto* rb = new RadioButton(MnemonicText(pc->pszText), parent);
    // A group starts at a button with WS_GROUP; the ones after it join it.
    QButtonGroup* grp = parent->property("tolRadioGroup").value<QButtonGroup*>();
    if (!grp || (pc->flStyle & WS_GROUP)) {
      grp = new QButtonGroup(parent);
      parent->setProperty("tolRadioGroup", QVariant::fromValue(grp));
    }
    grp->addButton(rb);
    QObject::connect(rb, &QRadioButton::clicked, rb, [hwnd] {
      if (Wnd* p = FromHwnd(hwnd)) NotifyControl(p, BN_CLICKED);
    });
    return rb;
  }
  parent->setProperty("tolRadioGroup", QVariant());
  if (ulPrimary == BS_AUTOCHECKBOX || ulPrimary == BS_CHECKBOX) {
    auto* cb = new CheckBox(MnemonicText(pc->pszText), parent);
    QObject::connect(cb, &QCheckBox::clicked, cb, [hwnd] {
      if (Wnd* p = FromHwnd(hwnd)) NotifyControl(p, BN_CLICKED);
    });
    return cb;
  }
  QPushButton* pb = nullptr;
  if (pc->flStyle & BS_BITMAP)
    pb = new BitmapButton(BitmapOf(pc->pszText), parent);
  else
    pb = new PushButton(MnemonicText(pc->pszText), parent);
  pb->setAutoDefault(false);
  if (pc->flStyle & BS_NOPOINTERFOCUS) pb->setFocusPolicy(Qt::TabFocus);
  QObject::connect(pb, &QPushButton::clicked, pb, [hwnd] {
    // Push buttons post their command, as the window manager does, so the
    // page's procedure runs from the main loop and may destroy the page.
    if (Wnd* p = FromHwnd(hwnd))
      PostQueue(p->hwndParent, WM_COMMAND, MPFROMSHORT(p->id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
  });
  return pb;
}

// The button's text in the window manager's form ("~" marks the
// mnemonic), without a mnemonic the layer added.
QString ButtonText(Wnd* pwnd, const QAbstractButton* ab) {
  QString str = ab->text();
  if (pwnd->iAutoMnemonic >= 0 && pwnd->iAutoMnemonic < str.size() &&
      str.at(pwnd->iAutoMnemonic) == '&')
    str.remove(pwnd->iAutoMnemonic, 1);
  return str.replace("&&", "\x01").replace('&', '~').replace('\x01', '&');
}

bool ButtonMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM, MRESULT* pmr) {
  auto* ab = qobject_cast<QAbstractButton*>(pwnd->w.data());
  if (!ab) return false;
  switch (msg) {
    case PMI_SETTEXT:
      SetTextOf(pwnd, (const char*)mp1);
      pwnd->iAutoMnemonic = -1;
      if (pwnd->flStyle & BS_BITMAP)
        ab->setIcon(QIcon(BitmapOf((const char*)mp1)));
      else
        ab->setText(MnemonicText((const char*)mp1));
      return true;
    case PMI_QUERYTEXT:
      if (pwnd->flStyle & BS_BITMAP) {
        *(QByteArray*)mp1 = pwnd->baText;
        return true;
      }
      *(QByteArray*)mp1 = TextOf(pwnd, ButtonText(pwnd, ab));
      return true;
    case BM_SETCHECK: {
      bool fWas = ab->isChecked();
      ab->setChecked(SHORT1FROMMP(mp1) != 0);
      *pmr = MRFROMLONG(fWas);
      return true;
    }
    case BM_QUERYCHECK: *pmr = MRFROMLONG(ab->isChecked() ? 1 : 0); return true;
    case BM_QUERYCHECKINDEX: {
      LONG n = -1;
      if (QButtonGroup* g = ab->group()) {
        QList<QAbstractButton*> list = g->buttons();
        for (int i = 0; i < list.size(); i++)
          if (list[i]->isChecked()) n = i;
      }
      *pmr = MRFROMLONG(n);
      return true;
    }
    case BM_CLICK: ab->click(); return true;
    case BM_SETDEFAULT:
      pwnd->flStyle =
          SHORT1FROMMP(mp1) ? (pwnd->flStyle | BS_DEFAULT) : (pwnd->flStyle & ~BS_DEFAULT);
      return true;
  }
  return false;
}

const ControlClass clsButton{WC_BUTTON, CreateButton, ButtonMessage};

// ---------------------------------------------------------------- static

QWidget* CreateStatic(Wnd* pwnd, const DLGCONTROL* pc, QWidget* parent) {
  SetTextOf(pwnd, pc->pszText);
  if ((pc->flStyle & SS_PRIMARYSTYLES) == SS_GROUPBOX) {
    auto* gb = new QGroupBox(MnemonicText(pc->pszText), parent);
    gb->lower();
    return gb;
  }
  if ((pc->flStyle & SS_PRIMARYSTYLES) == SS_BITMAP)
    return new BitmapLabel(BitmapOf(pc->pszText), parent);
  auto* lbl = new TextLabel(parent);
  lbl->setText(FromBytes(pc->pszText));
  lbl->setTextFormat(Qt::PlainText);
  Qt::Alignment al = Qt::AlignLeft;
  if (pc->flStyle & DT_CENTER) al = Qt::AlignHCenter;
  if (pc->flStyle & DT_RIGHT) al = Qt::AlignRight;
  if (pc->flStyle & DT_VCENTER)
    al |= Qt::AlignVCenter;
  else if (pc->flStyle & DT_BOTTOM)
    al |= Qt::AlignBottom;
  else
    al |= Qt::AlignTop;
  lbl->setAlignment(al);
  lbl->setWordWrap(pc->flStyle & DT_WORDBREAK);
  return lbl;
}

bool StaticMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM, MRESULT*) {
  switch (msg) {
    case PMI_SETTEXT:
      SetTextOf(pwnd, (const char*)mp1);
      if ((pwnd->flStyle & SS_PRIMARYSTYLES) == SS_BITMAP) return true;
      if (auto* lbl = qobject_cast<QLabel*>(pwnd->w.data())) {
        lbl->setText(pwnd->strTextShown);
        // Keeps the accessible name that WinSetControlLabel gave the control in step with the
        // label.
        if (QWidget* wLabelled = lbl->buddy()) wLabelled->setAccessibleName(lbl->text());
      }
      if (auto* gb = qobject_cast<QGroupBox*>(pwnd->w.data()))
        gb->setTitle(MnemonicText((const char*)mp1));
      return true;
    case PMI_QUERYTEXT: *(QByteArray*)mp1 = pwnd->baText; return true;
  }
  return false;
}

const ControlClass clsStatic{WC_STATIC, CreateStatic, StaticMessage};

// ---------------------------------------------------------------- entry field

QWidget* CreateEntry(Wnd* pwnd, const DLGCONTROL* pc, QWidget* parent) {
  auto* le = new QLineEdit(parent);
  SetTextOf(pwnd, pc->pszText);
  le->setText(pwnd->strTextShown);
  le->setReadOnly(pc->flStyle & ES_READONLY);
  le->setMaxLength(32);  // the window manager's default limit
  if (pc->flStyle & ES_RIGHT) le->setAlignment(Qt::AlignRight);
  if (pc->flStyle & ES_CENTER) le->setAlignment(Qt::AlignHCenter);
  HWND hwnd = pwnd->hwnd;
  // Connected after the initial text is set, so creating the field sends no EN_CHANGE. The signal
  // also fires for changes by program, so a PMI_SETTEXT with a different text does notify the
  // parent.
  QObject::connect(le, &QLineEdit::textChanged, le, [hwnd] {
    if (Wnd* p = FromHwnd(hwnd)) NotifyControl(p, EN_CHANGE);
  });
  return le;
}

bool EntryMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM, MRESULT* pmr) {
  auto* le = qobject_cast<QLineEdit*>(pwnd->w.data());
  if (!le) return false;
  switch (msg) {
    case PMI_SETTEXT: {
      SetTextOf(pwnd, (const char*)mp1);
      // A text longer than the limit is cut, as the window manager does.
      QString s = pwnd->strTextShown.left(le->maxLength());
      // Once the text is cut, the stored bytes no longer match what the field shows, so they are
      // dropped. With a limit of 4, "abcdef" shows "abcd".
      if (s != pwnd->strTextShown) pwnd->baText = QByteArray();
      le->setText(s);
      return true;
    }
    case PMI_QUERYTEXT: *(QByteArray*)mp1 = TextOf(pwnd, le->text()); return true;
    case EM_SETTEXTLIMIT:
      // Qt also cuts the text already in the field when it exceeds the new limit.
      le->setMaxLength(SHORT1FROMMP(mp1));
      *pmr = MRFROMLONG(TRUE);
      return true;
    case EM_SETSEL:
      // The message gives start and end, Qt wants start and length: 2 and 5 become 2 and 3.
      le->setSelection(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) - SHORT1FROMMP(mp1));
      return true;
  }
  return false;
}

const ControlClass clsEntry{WC_ENTRYFIELD, CreateEntry, EntryMessage};

// The three class descriptions must stay above this object, since its constructor hands out their
// addresses during static initialization.
struct Registrar {
  Registrar() {
    RegisterControlClass(&clsButton);
    RegisterControlClass(&clsStatic);
    RegisterControlClass(&clsEntry);
  }
} registrar;

}  // namespace

namespace {

// The letter a text's "&" marks, null where it has none.
QChar MnemonicOf(const QString& str) {
  for (qsizetype i = 0; i + 1 < str.size(); i++) {
    if (str.at(i) != '&') continue;
    if (str.at(i + 1) != '&') return str.at(i + 1).toLower();
    i++;
  }
  return QChar();
}

// Where a new mnemonic goes: the first word's first letter, else another
// word's, else any letter or digit, that is not taken yet; -1 for none.
qsizetype MnemonicPlace(const QString& str, const QString& strTaken) {
  auto free = [&](qsizetype i) {
    QChar c = str.at(i);
    return c.isLetterOrNumber() && !strTaken.contains(c.toLower());
  };
  for (qsizetype i = 0; i < str.size(); i++)
    if ((i == 0 || str.at(i - 1).isSpace()) && free(i)) return i;
  for (qsizetype i = 0; i < str.size(); i++)
    if (free(i)) return i;
  return -1;
}

}  // namespace

void AssignMnemonics(Wnd* pwndDlg) {
  std::vector<std::pair<Wnd*, QAbstractButton*>> aNeed;
  QString strTaken;
  for (HWND hwnd : pwndDlg->aReadingOrder) {
    Wnd* p = FromHwnd(hwnd);
    if (!p || !p->w) continue;
    QString str;
    auto* ab = qobject_cast<QAbstractButton*>(p->w.data());
    if (ab)
      str = ab->text();
    else if (auto* gb = qobject_cast<QGroupBox*>(p->w.data()))
      str = gb->title();
    QChar c = MnemonicOf(str);
    if (!c.isNull())
      strTaken += c;
    else if (ab && !str.isEmpty() && !(p->flStyle & BS_BITMAP))
      aNeed.push_back({p, ab});
  }
  for (auto& [p, ab] : aNeed) {
    QString str = ab->text();
    qsizetype i = MnemonicPlace(str, strTaken);
    if (i < 0) continue;
    strTaken += str.at(i).toLower();
    str.insert(i, '&');
    p->iAutoMnemonic = (int)i;
    ab->setText(str);
  }
}

QPixmap ResourcePixmap(ULONG id) {
  char szText[16];
  // Takes the same "#id" route as a control's text, so an unknown id gives a null pixmap here too.
  std::snprintf(szText, sizeof szText, "#%lu", (unsigned long)id);
  return BitmapOf(szText);
}

}  // namespace pmint

// FALSE when either handle names no window or the label is not a QLabel, as with a group box. A
// return inside the lambda ends only the lambda, so the outcome travels through f.
BOOL WinSetControlLabel(HWND hwndControl, HWND hwndLabel) {
  BOOL f = FALSE;
  pmint::RunOnGui([&] {
    pmint::Wnd* pCtl = pmint::FromHwnd(hwndControl);
    pmint::Wnd* pLabel = pmint::FromHwnd(hwndLabel);
    auto* lbl = pLabel ? qobject_cast<QLabel*>(pLabel->w.data()) : nullptr;
    if (!pCtl || !lbl) return;
    // An entry field finds its name through its buddy; other controls are
    // given the label's text, and again whenever it changes.
    lbl->setBuddy(pCtl->w);
    pCtl->w->setAccessibleName(lbl->text());
    f = TRUE;
  });
  return f;
}

BOOL WinShowSelectionAsChecks(HWND hwndList, BOOL fChecks) {
  BOOL f = FALSE;
  pmint::RunOnGui([&] {
    pmint::Wnd* p = pmint::FromHwnd(hwndList);
    if (!p || std::strcmp(p->cls->pszClass, WC_LISTBOX) != 0) return;
    // Only records the choice on the widget, for whoever draws the list to read.
    p->w->setProperty("tolSelectionChecks", fChecks != FALSE);
    f = TRUE;
  });
  return f;
}
