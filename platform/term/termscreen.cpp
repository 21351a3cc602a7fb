// The screen: the terminal library's set-up and its undoing on every way
// out, cells and attributes, and drawing at most once a frame.
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "termint.h"

namespace tterm {

namespace {

SCREEN* pScreen = nullptr;
bool fWideLocale = false;  // the locale's character set has every character
bool fColors = false;
bool fDirty = true;
auto tLastDraw = std::chrono::steady_clock::time_point();
int rowCursor = -1, colCursor = -1;
int rowClip0 = 0, rowClip1 = 1 << 20, colClip1 = 1 << 20;

// What a crash handler writes to leave the terminal usable: the terminal's
// own strings for leaving the full-screen mode and showing the cursor,
// looked up while the screen is set up, and the modes it had before.
std::string strRestore;
struct termios tiSaved;
bool fTiSaved = false;
volatile sig_atomic_t fScreenOpen = 0;

void AddCap(const char* pszCap) {
  char* psz = tigetstr((char*)pszCap);
  if (psz && psz != (char*)-1) strRestore += psz;
}

void OnCrash(int iSig) {
  if (fScreenOpen) {
    ssize_t n = write(STDOUT_FILENO, strRestore.data(), strRestore.size());
    (void)n;
    if (fTiSaved) tcsetattr(STDIN_FILENO, TCSANOW, &tiSaved);
  }
  signal(iSig, SIG_DFL);
  raise(iSig);
}

}  // namespace

bool OpenScreen(void) {
  std::setlocale(LC_ALL, "");
  fWideLocale = MB_CUR_MAX > 1;
  if (tcgetattr(STDIN_FILENO, &tiSaved) == 0) fTiSaved = true;
  pScreen = newterm(nullptr, stdout, stdin);
  if (!pScreen) return false;
  set_term(pScreen);
  AddCap("rmcup");
  AddCap("cnorm");
  AddCap("sgr0");
  AddCap("rmkx");
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(25);
  leaveok(stdscr, FALSE);
  // Inserting and deleting characters to shift a line miscounts wide and
  // ambiguous-width characters in some terminals; lines are rewritten.
  idcok(stdscr, FALSE);
  idlok(stdscr, FALSE);
  mousemask(BUTTON1_CLICKED | BUTTON1_PRESSED, nullptr);
  if (has_colors()) {
    start_color();
    use_default_colors();
    static const short aColor[] = {COLOR_BLUE,  COLOR_RED,  COLOR_MAGENTA,
                                   COLOR_GREEN, COLOR_CYAN, COLOR_YELLOW};
    for (short i = 0; i < 6; i++) init_pair((short)(i + 1), aColor[i], -1);
    fColors = true;
  }
  fScreenOpen = 1;
  for (int iSig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(iSig, OnCrash);
  return true;
}

void CloseScreen(void) {
  if (!pScreen) return;
  endwin();
  fScreenOpen = 0;
  delscreen(pScreen);
  pScreen = nullptr;
  std::fflush(stdout);
}

void ScreenSize(int* pcRows, int* pcCols) {
  *pcRows = pScreen ? std::max(0, LINES) : 0;
  *pcCols = pScreen ? std::max(0, COLS) : 0;
}

// Characters the locale cannot show become a replacement.
static cchar_t CellOf(char32_t ch, int attr) {
  wchar_t awc[2] = {(wchar_t)ch, 0};
  if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0))
    awc[0] = L'?';
  else if (!fWideLocale && ch >= 0x80)
    awc[0] = L'?';
  cchar_t cc;
  setcchar(&cc, awc, (attr_t)(attr & ~A_COLOR), (short)PAIR_NUMBER(attr), nullptr);
  return cc;
}

void SetClip(int row0, int row1, int col1) {
  rowClip0 = row0;
  rowClip1 = row1;
  colClip1 = col1;
}

void ResetClip(void) { SetClip(0, 1 << 20, 1 << 20); }

bool WideLocale(void) { return fWideLocale; }
int DimAttr(void) { return (int)A_DIM; }
int UnderlineAttr(void) { return (int)A_UNDERLINE; }

int PutText(int row, int col, int colEnd, const std::u32string& ustr, int attr) {
  if (!pScreen || row < 0 || row >= LINES || row < rowClip0 || row >= rowClip1) return col;
  colEnd = std::min({colEnd, COLS, colClip1});
  for (char32_t ch : ustr) {
    int w = CharWidth(ch);
    if (w == 0) continue;  // combining marks are left out rather than misplaced
    if (col + w > colEnd) break;
    if (col >= 0) {
      cchar_t cc = CellOf(ch, attr);
      mvadd_wch(row, col, &cc);
    }
    col += w;
  }
  return col;
}

int PutText(int row, int col, int colEnd, const std::string& str, int attr) {
  return PutText(row, col, colEnd, Decode(str), attr);
}

void FillCells(int row, int col, int cCols, char32_t ch, int attr) {
  if (!pScreen || row < 0 || row >= LINES) return;
  if (col < 0) {
    cCols += col;
    col = 0;
  }
  std::u32string ustr((size_t)std::max(0, cCols), ch);
  PutText(row, col, col + cCols, ustr, attr);
}

int ColorAttr(LONG lColor) {
  if (!fColors) return lColor == CLR_BLUE || lColor == CLR_DARKBLUE ? (int)A_BOLD : 0;
  switch (lColor) {
    case CLR_BLUE:
    case CLR_DARKBLUE: return (int)(COLOR_PAIR(1) | A_BOLD);
    case CLR_RED:
    case CLR_DARKRED: return (int)COLOR_PAIR(2);
    case CLR_PINK:
    case CLR_DARKPINK: return (int)COLOR_PAIR(3);
    case CLR_GREEN:
    case CLR_DARKGREEN: return (int)COLOR_PAIR(4);
    case CLR_CYAN:
    case CLR_DARKCYAN: return (int)COLOR_PAIR(5);
    case CLR_YELLOW:
    case CLR_BROWN: return (int)COLOR_PAIR(6);
  }
  return 0;
}

int ReverseAttr(void) { return (int)A_REVERSE; }
int BoldAttr(void) { return (int)A_BOLD; }

void PlaceCursor(int row, int col) {
  rowCursor = row;
  colCursor = col;
}

void Invalidate(void) { fDirty = true; }

bool NeedsDraw(void) { return fDirty; }

// At most one picture a frame: a flood of changes costs one drawing each
// sixtieth of a second, not one each.
void RedrawIfDue(bool fForce) {
  if (!pScreen || !fDirty) return;
  auto tNow = std::chrono::steady_clock::now();
  if (!fForce && tNow - tLastDraw < std::chrono::milliseconds(16)) return;
  tLastDraw = tNow;
  fDirty = false;
  rowCursor = colCursor = -1;
  erase();
  DrawAll();
  if (Modal* pm = TopModal()) pm->draw();
  if (rowCursor >= 0 && rowCursor < LINES && colCursor >= 0 && colCursor < COLS) {
    curs_set(1);
    move(rowCursor, colCursor);
  } else {
    curs_set(0);
  }
  refresh();
}

int ReadKey(void) {
  if (!pScreen) return -1;
  wint_t wch;
  int rc = get_wch(&wch);
  if (rc == ERR) return -1;
  if (rc == KEY_CODE_YES) {
    if (wch == KEY_RESIZE) Invalidate();
    return (int)wch + TERM_FKEY;
  }
  if (wch == 27) {
    // Alt and a key arrive as Escape followed by the key.
    wint_t wchNext;
    int rcNext = get_wch(&wchNext);
    if (rcNext == OK && wchNext != 27) return (int)wchNext | TERM_ALT;
    if (rcNext == KEY_CODE_YES) return (int)wchNext + TERM_FKEY;
    return 27;
  }
  return (int)wch;
}

bool MouseClick(int* prow, int* pcol) {
  MEVENT ev;
  if (getmouse(&ev) != OK) return false;
  *prow = ev.y;
  *pcol = ev.x;
  return true;
}

}  // namespace tterm
