// Internals of the window manager, shared by the layer's own files only.
// This is the one place (with the other platform sources) where Qt appears.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

#include "../core/winsys.h"
#include "../pm.h"

namespace pmint {

// Messages the layer sends to its own control classes: set the text (mp1 a
// NUL-terminated text) and query it (mp1 a QByteArray* to fill).
#define PMI_SETTEXT (WM_USER - 1)
#define PMI_QUERYTEXT (WM_USER - 2)

using Kind = pmcore::Kind;

// A control class: how to build the widget from a template entry and how to
// carry out the messages addressed to it.
struct ControlClass;

struct Wnd : pmcore::WndCore {
  QPointer<QWidget> w;
  const ControlClass* cls = nullptr;
  // Position in the units of the window manager: lower-left origin, y up,
  // relative to the parent. Re-applied whenever the parent changes size.
  QRect rcPm;
  bool fPlaced = false;
  QFont fontDlg;  // dialogs: the font that defines dialog units
  // The template's rectangle in dialog units (lower-left origin); a
  // dialog's controls in the template's order.
  QRect rcDu;
  std::vector<HWND> aTemplateOrder;
  std::vector<HWND> aReadingOrder;  // as the last layout placed them
  QSize szNeed;  // dialogs: the least room their layout keeps its controls whole in
  // Text as the script sent it, and what it was decoded to. Queries return
  // the original bytes while the text is unchanged.
  QByteArray baText;
  QString strTextShown;
  // Buttons: where the layer put a mnemonic of its own into the shown
  // text (the index of its "&"), -1 where it did not.
  int iAutoMnemonic = -1;
  // Controls: off the screen while the program fills it, its room kept.
  bool fUpdatesOff = false;
  // Control-specific state.
};

struct ControlClass {
  const char* pszClass;
  QWidget* (*create)(Wnd* pwnd, const DLGCONTROL* pctl, QWidget* parent);
  // Returns true when the message was handled, with the result in *pmr.
  bool (*message)(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr);
};

void RegisterControlClass(const ControlClass* pcls);
const ControlClass* FindControlClass(const char* pszClass);

Wnd* FromHwnd(HWND hwnd);
Wnd* FromWidget(const QWidget* w);
HWND NewHwnd(Kind kind, QWidget* w);
void ForgetHwnd(HWND hwnd);
// Deletes a widget once the main loop is back in the queue: the widget may
// be the one whose message is being handled.
void DeleteLater(QObject* o);
Wnd* RawFromHwnd(HWND hwnd);  // also entries whose widget is not attached yet
void AttachWidget(Wnd* pwnd, QWidget* w);

// Texts: shown as UTF-8 when valid, else byte for byte as Latin-1.
QString FromBytes(const char* psz);
QString FromBytes(const QByteArray& ba);
QString MnemonicText(const char* psz);  // "~" marks become "&"
QByteArray TextOf(Wnd* pwnd, const QString& strNow);
void SetTextOf(Wnd* pwnd, const char* psz);
QFont FontFromPresParam(const char* psz);  // "10.Helv"

// What a static text or a button shows at its present size, as the user
// reads it: its whole text, or where there is no room for it, the text cut
// with "..." after it; and that whole text (pmctls.cpp).
QString ShownText(const QWidget* w);
QString WholeText(const QWidget* w);

// Lays a dialog's shown controls out from the top left at its present
// size (pmlayout.cpp) and returns them in the order the eye reads them;
// sets the dialog's szNeed.
std::vector<Wnd*> FlowDialog(Wnd* pwndDlg);
// The first shown, enabled control in reading order that takes the
// keyboard from Tab; with fInputOnly, only one the user enters something
// in (no push button). Null when there is none.
QWidget* FirstControlOf(Wnd* pwndDlg, bool fInputOnly);
// Gives every button, check box and radio button of a dialog without a
// mnemonic one that no other control of the dialog uses (pmctls.cpp).
void AssignMnemonics(Wnd* pwndDlg);
// Asks for that layout once the main loop is back (many changes, one
// layout).
void RequestFlow(Wnd* pwndDlg);

// Places a control from its stored rectangle within its parent.
void ApplyPmRect(Wnd* pwnd);

// The main queue and the window table of platform/core.
using pmcore::OnWindow;
using pmcore::PostQueue;
using pmcore::RunOnGui;
using pmcore::SendOnGui;
// What the window table asks of the Qt window system (pmwin.cpp); the
// queue's part is filled in by WinInitialize.
pmcore::WindowSystem WindowHooks(void);

// The picture registered under a resource id, null when there is none
// (pmctls.cpp). The program icon is registered under its resource id too.
QPixmap ResourcePixmap(ULONG id);

// Colours (pmwin.cpp): a dark palette when the desktop asks for a dark
// theme that the toolkit does not give by itself; the palette of either
// scheme, for tests that look at both.
void FollowDesktopColorScheme();
// The contrast ratio of two colours, 1 to 21 (WCAG's relative luminance).
double ContrastOf(const QColor& a, const QColor& b);
void UseColorScheme(bool fDark);

// Keeps a top-level window within the available area of its screen: never
// larger, and moved back onto it where it stands off it (pmwin.cpp).
void FitToScreen(QWidget* top);

// The text of the store line that a multi-line field shows at a point of
// its viewport (pmmle.cpp); for tests that look at what is in sight.
QString MleLineTextAt(Wnd* pwnd, QPoint pt);

// Notebook (pmnotebook.cpp)
QWidget* CreateNotebook(Wnd* pwnd, QWidget* parent);
bool NotebookMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr);

}  // namespace pmint
