// Internals of the terminal window system, shared by its own files only.
// Windows live in dialog units (x = a quarter of a cell, y = an eighth of a
// row, origin at the lower-left corner of the parent); only drawing turns
// them into cells.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../core/mletext.h"
#include "../core/pmfunctions.h"
#include "../core/winsys.h"

TOL_DECLARE_PREFIXED(Term)

namespace tterm {

#define TERM_UNITS_X 4  // dialog units per cell
#define TERM_UNITS_Y 8  // dialog units per row

using Kind = pmcore::Kind;
enum class Ctl { None, Push, Check, Radio, Static, Group, Bitmap, Entry, List, Mle, Slider };

struct ListItem {
  std::string strText;  // the bytes as inserted
  ULONG hItem = 0;
  bool fSel = false;
};

struct Wnd : pmcore::WndCore {
  Ctl ctl = Ctl::None;
  LONG x = 0, y = 0, cx = 0, cy = 0;  // dialog units, relative to the parent
  LONG cxMin = 0, cyMin = 0;          // dialogs: the template's size
  bool fVisible = true;
  bool fEnabled = true;
  bool fUpdates = true;
  std::string strText;       // bytes; a dialog's or frame's title
  std::vector<HWND> order;   // dialogs: controls in template order
  HWND hwndFocus = 0;        // dialogs: the control with the focus
  LONG lColor = 0;           // foreground colour index, 0 for the default
  bool fGroupStart = false;  // radio buttons: first of a group
  bool fChecked = false;     // check and radio buttons
  // Entry fields: the text being edited (code points) and the cursor.
  std::u32string ustrEdit;
  size_t cchLimit = 32;
  size_t iCaret = 0;
  // List boxes.
  std::vector<ListItem> items;
  LONG iCursor = 0;
  LONG iTop = 0;
  int cRowsShown = 1;  // lists and multi-line fields: rows at the last drawing
  // Multi-line fields: the text, its selection and transfers (mletext.h).
  MleText mletext;
  LONG iTopLine = 0;    // the first line in sight, and of its wrapped rows
  LONG iTopRow = 0;     // the first in sight
  int cColsShown = 0;   // columns of text at the last drawing, 0 before it
  bool fAtEnd = false;  // the view follows the newest lines
  // Sliders: the arm, 0 to 99.
  LONG iArm = 0;
  // Dialogs: the first row and column in sight when the page is larger
  // than the terminal.
  int rowScroll = 0, colScroll = 0;
  // Dialogs: the page has just been put into the notebook and the user has
  // not acted on it yet (ResolveOpeningFocus).
  bool fFocusPending = false;
};

// ---------------------------------------------------------------- windows (termwin.cpp)
extern HWND hwndTermFrame;
extern HWND hwndTermNotebook;
inline Wnd* FromHwnd(HWND hwnd) { return pmcore::RawWndOf<Wnd>(hwnd); }
inline HWND NewWnd(Kind kind) { return pmcore::AddWndOf<Wnd>(kind); }
inline void ForgetWnd(HWND hwnd) { pmcore::RemoveWnd(hwnd); }
inline Wnd* DialogOf(Wnd* pwnd) { return pmcore::DialogOfWnd(pwnd); }
using pmcore::OnWindow;
using pmcore::SendOnGui;
// What the window table asks of the terminal window system; the queue's
// part is filled in by WinInitialize.
pmcore::WindowSystem WindowHooks(void);
void NotifyOwner(Wnd* pwnd, USHORT usCode, MPARAM mp2);
// Whether a control takes the focus, and moving it along the dialog.
bool IsFocusable(Wnd* pwnd);
void FocusNext(Wnd* pwndDlg, int iStep);
Wnd* FocusedControl(Wnd* pwndDlg);
void ResolveOpeningFocus(Wnd* pd);
// The chosen button of a radio button's group, else the button itself.
Wnd* CheckedRadioOf(Wnd* pwnd);

// ---------------------------------------------------------------- controls (termctls.cpp,
// termlist.cpp, termmle.cpp)
void CreateControl(Wnd* pwnd, const DLGCONTROL* pc, Wnd* pwndDlg);
bool ControlMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr);
bool ListMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr);
bool MleMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr);
void SetControlText(Wnd* pwnd, const char* psz);
std::string ControlText(Wnd* pwnd);
// Acts on a control as a click does.
void ClickControl(Wnd* pwnd);
// Keys given to the focused control; false when it does not use the key.
bool ControlKey(Wnd* pwnd, int key);
bool ListKey(Wnd* pwnd, int key);
bool MleKey(Wnd* pwnd, int key);
void DrawControl(Wnd* pwnd, int row, int col, int cRows, int cCols, bool fFocus);
void DrawList(Wnd* pwnd, int row, int col, int cRows, int cCols, bool fFocus);
void DrawMle(Wnd* pwnd, int row, int col, int cRows, int cCols, bool fFocus);
LONG MleLineCount(Wnd* pwnd);
std::string MleLine(Wnd* pwnd, LONG iLine);
void SetMleText(Wnd* pwnd, const char* psz);
// The mnemonic letter of a text ("~" before it), lowered; 0 when none.
// What a push button shows: its text, or for a picture, which has no
// cells, a word that says what it is.
std::string PushButtonText(const Wnd* pwnd);
char32_t MnemonicOf(const std::string& str);

// ---------------------------------------------------------------- notebook (termnotebook.cpp)
bool NotebookMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr);
HWND TopPageDialog(void);
void TurnPage(int iStep);
void ClickTab(int col);
bool TabMnemonic(char32_t ch);
void DrawNotebook(int cRows, int cCols);

// ---------------------------------------------------------------- text (termtext.cpp)
// Bytes as UTF-8 when valid, else byte for byte as Latin-1.
std::u32string Decode(const std::string& str);
std::string EncodeUtf8(const std::u32string& ustr);
int CharWidth(char32_t ch);
int TextWidth(const std::u32string& ustr);
// Lines of at most cCols columns, broken at spaces where possible.
std::vector<std::u32string> WrapText(const std::u32string& ustr, int cCols);

// ---------------------------------------------------------------- screen (termscreen.cpp)
bool OpenScreen(void);
void CloseScreen(void);
void ScreenSize(int* pcRows, int* pcCols);
// Draws text at a cell, clipped to the columns before colEnd and to the
// screen; returns the column after the last one drawn.
int PutText(int row, int col, int colEnd, const std::u32string& ustr, int attr);
int PutText(int row, int col, int colEnd, const std::string& str, int attr);
void FillCells(int row, int col, int cCols, char32_t ch, int attr);
// Rows [row0, row1) and columns before col1 are all that drawing may touch.
void SetClip(int row0, int row1, int col1);
void ResetClip(void);
bool WideLocale(void);
int DimAttr(void);
int UnderlineAttr(void);
int ColorAttr(LONG lColor);
int ReverseAttr(void);
int BoldAttr(void);
void PlaceCursor(int row, int col);  // -1: hidden
// Marks the screen as changed; it is drawn at most once a frame.
void Invalidate(void);
void RedrawIfDue(bool fForce);
bool NeedsDraw(void);
// The mouse's last event: 2 a click, -1 and 1 the wheel up and down, 0 none.
int MouseEvent(int* prow, int* pcol);
// The file descriptor the keys come from.
int InputFd(void);
// The keys that turn pages and end the monitor, as this terminal has them.
std::string KeysHint(void);
void DrawAll(void);
// Where a dialog is on the screen: its top-left cell and the scroll offset.
struct Placement {
  int row0 = 1, col0 = 0;                        // the dialog's top-left cell on the screen
  int rowClip0 = 1, rowClip1 = 1, colClip1 = 0;  // the area it may draw in
};
void DrawDialog(Wnd* pd, const Placement& pl, bool fActive);
void CellRect(Wnd* pd, Wnd* pwnd, int* prow, int* pcol, int* pcRows, int* pcCols);
// Keys: < 0x110000 characters, above that function keys (KEY_* + TERM_FKEY).
#define TERM_FKEY 0x200000
#define TERM_ALT 0x400000
int ReadKey(void);  // -1 when none waits
// Escape and a digit within a second stand for a function key (Escape 6 is
// F6, Escape 0 F10) on terminals whose keyboard lacks them; Escape alone is
// Escape once the second has passed or another key follows.
std::vector<int> TranslateKey(int key, ULONG ulNowMs);
bool EscapeDue(ULONG ulNowMs);        // a pending Escape whose second has passed
int MsUntilEscapeDue(ULONG ulNowMs);  // -1 when none is pending

// ---------------------------------------------------------------- queue (termqueue.cpp)
using pmcore::PostQueue;
using pmcore::RunOnGui;
// Waits for input, a post, a blocking send or a signal, at most msTimeout
// milliseconds (-1: no limit); serves keys, sends and the screen, never the
// queue, so modal loops use it too.
void ServeOnce(int msTimeout);
bool QuitRequested(void);

// ---------------------------------------------------------------- keys and modal dialogs
void HandleKey(int key);
// A modal box on top of the notebook: it draws itself, takes the keys, and
// says when it is done.
struct Modal {
  std::function<void()> draw;
  std::function<void(int key)> key;
  bool fDone = false;
};
void RunModal(Modal* pm);
Modal* TopModal(void);

// A file shown as text in a pager (termpager.cpp), outside the namespace.
}  // namespace tterm
BOOL TermShowFile(const char* pszPath);
namespace tterm {

// Owner drawing into the cells of a list item (termlist.cpp).
struct PaintTarget {
  int row = 0, col = 0, cCols = 0;  // the item's cells
  LONG xOrigin = 0;                 // presentation-space x of the item's left cell
  int attrBase = 0;
};

}  // namespace tterm
