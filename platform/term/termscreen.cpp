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
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <string>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "../toltr.h"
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

// The terminal's keys and picture: standard input and output where they
// are a terminal, else the process's controlling terminal.
int fdIn = STDIN_FILENO, fdOut = STDOUT_FILENO;
FILE* pfileIn = nullptr;
FILE* pfileOut = nullptr;

const char* Cap(const char* pszCap) {
  char* psz = tigetstr((char*)pszCap);
  return (psz && psz != (char*)-1) ? psz : nullptr;
}

void AddCap(const char* pszCap) {
  if (const char* psz = Cap(pszCap)) strRestore += psz;
}

// The library switches mouse reporting on with the terminal's own XM
// string, or where the entry has none but knows the mouse, with the xterm
// protocol's; the crash handler switches it off the same way.
void AddMouseOff(void) {
  if (const char* pszXM = Cap("XM")) {
    if (const char* psz = tiparm(pszXM, 0)) strRestore += psz;
  } else if (Cap("kmous")) {
    if (const char* psz = tiparm("\033[?1000%?%p1%{1}%=%th%el%;", 0)) strRestore += psz;
  }
}

void OnCrash(int iSig) {
  if (fScreenOpen) {
    ssize_t n = write(fdOut, strRestore.data(), strRestore.size());
    (void)n;
    if (fTiSaved) tcsetattr(fdIn, TCSANOW, &tiSaved);
  }
  signal(iSig, SIG_DFL);
  raise(iSig);
}

// Opens the controlling terminal for what standard input or output cannot
// give; says why on standard error when there is none.
bool OpenTerminalFiles(void) {
  bool fIn = isatty(STDIN_FILENO), fOut = isatty(STDOUT_FILENO);
  if (fIn && fOut) {
    pfileIn = stdin;
    pfileOut = stdout;
    return true;
  }
  int fdTty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fdTty < 0) {
    std::fprintf(stderr,
                 fIn ? TolTr("Error",
                             "tolvane: standard output is not a terminal and there is no terminal "
                             "to open instead (%s); start it in a terminal, or without one as: "
                             "tolvane --headless\n")
                     : TolTr("Error",
                             "tolvane: standard input is not a terminal and there is no terminal "
                             "to open instead (%s); start it in a terminal, or without one as: "
                             "tolvane --headless\n"),
                 std::strerror(errno));
    return false;
  }
  FILE* pfileTty = fdopen(fdTty, "r+");
  if (!pfileTty) {
    close(fdTty);
    return false;
  }
  pfileIn = fIn ? stdin : pfileTty;
  pfileOut = fOut ? stdout : pfileTty;
  fdIn = fileno(pfileIn);
  fdOut = fileno(pfileOut);
  return true;
}

// A terminal that cannot put the cursor on a cell cannot show a page; its
// garbage would hide what the monitor asks.
bool CanAddressCursor(void) {
  const char* pszTerm = std::getenv("TERM");
  int iErr = 0;
  if (setupterm(nullptr, fdOut, &iErr) != OK) {
    std::fprintf(
        stderr,
        TolTr("Error",
              "tolvane: the terminal (TERM=%s) is not known here; run the monitor without a "
              "screen as: tolvane --headless\n"),
        pszTerm ? pszTerm : "");
    return false;
  }
  bool fCup = Cap("cup") != nullptr;
  del_curterm(cur_term);
  if (!fCup)
    std::fprintf(
        stderr,
        TolTr("Error",
              "tolvane: the terminal (TERM=%s) cannot move its cursor to draw the pages; run "
              "the monitor without a screen as: tolvane --headless\n"),
        pszTerm ? pszTerm : "");
  return fCup;
}

// glibc sets no category at all when one of them names a locale that is not
// installed (LC_MESSAGES=de_DE.UTF-8 without German generated), which would
// leave the screen in ASCII and draw every other character as "?". The
// characters are what the screen needs: the user's own where it exists, else
// the built-in UTF-8 one where the user asked for UTF-8.
bool AsksForUtf8(void) {
  for (const char* pszVar : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* psz = std::getenv(pszVar);
    if (!psz || !*psz) continue;
    std::string str(psz);
    for (char& c : str) c = (char)std::tolower((unsigned char)c);
    return str.find("utf-8") != std::string::npos || str.find("utf8") != std::string::npos;
  }
  return false;
}

void SetScreenLocale(void) {
  if (std::setlocale(LC_ALL, "")) return;
  if (std::setlocale(LC_CTYPE, "")) return;
  if (AsksForUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

int InputFd(void) { return fdIn; }

bool OpenScreen(void) {
  SetScreenLocale();
  fWideLocale = MB_CUR_MAX > 1;
  if (!OpenTerminalFiles() || !CanAddressCursor()) return false;
  if (tcgetattr(fdIn, &tiSaved) == 0) fTiSaved = true;
  pScreen = newterm(nullptr, pfileOut, pfileIn);
  if (!pScreen) {
    const char* pszTerm = std::getenv("TERM");
    std::fprintf(stderr, TolTr("Error", "tolvane: the terminal (TERM=%s) cannot be used\n"),
                 pszTerm ? pszTerm : "");
    return false;
  }
  set_term(pScreen);
  AddCap("rmcup");
  AddCap("cnorm");
  AddCap("sgr0");
  AddCap("rmkx");
  AddMouseOff();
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
  // The wheel scrolls the text under the pointer.
  mousemask(BUTTON1_CLICKED | BUTTON1_PRESSED | BUTTON4_PRESSED | BUTTON5_PRESSED, nullptr);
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
  std::fflush(pfileOut ? pfileOut : stdout);
}

void ScreenSize(int* pcRows, int* pcCols) {
  *pcRows = pScreen ? std::max(0, LINES) : 0;
  *pcCols = pScreen ? std::max(0, COLS) : 0;
}

// Characters the locale cannot show become a replacement. The marks that
// follow a character without a cell of their own (combining accents,
// joiners, variation selectors) go into its cell, as many as a cell holds.
static cchar_t CellOf(const char32_t* pch, size_t cch, int attr) {
  wchar_t awc[CCHARW_MAX + 1] = {};
  char32_t ch = pch[0];
  awc[0] = (wchar_t)ch;
  if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0))
    awc[0] = L'?';
  else if (!fWideLocale && ch >= 0x80)
    awc[0] = L'?';
  size_t n = 1;
  if (awc[0] == (wchar_t)ch)
    for (size_t i = 1; i < cch && n < CCHARW_MAX; i++) awc[n++] = (wchar_t)pch[i];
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
  for (size_t i = 0; i < ustr.size();) {
    int w = CharWidth(ustr[i]);
    size_t iEnd = i + 1;
    while (iEnd < ustr.size() && CharWidth(ustr[iEnd]) == 0) iEnd++;
    if (w == 0) {  // a mark with no character before it in this text
      i = iEnd;
      continue;
    }
    if (col + w > colEnd) break;
    if (col >= 0) {
      cchar_t cc = CellOf(ustr.data() + i, iEnd - i, attr);
      mvadd_wch(row, col, &cc);
    }
    col += w;
    i = iEnd;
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

namespace {

// The function keys of the VT220 family as numbers in "CSI n ~".
int TildeKey(int n, int iMod) {
  static const struct {
    int n, key;
  } aKeys[] = {{1, KEY_HOME},  {2, KEY_IC},    {3, KEY_DC},     {4, KEY_END},    {5, KEY_PPAGE},
               {6, KEY_NPAGE}, {7, KEY_HOME},  {8, KEY_END},    {11, KEY_F(1)},  {12, KEY_F(2)},
               {13, KEY_F(3)}, {14, KEY_F(4)}, {15, KEY_F(5)},  {17, KEY_F(6)},  {18, KEY_F(7)},
               {19, KEY_F(8)}, {20, KEY_F(9)}, {21, KEY_F(10)}, {23, KEY_F(11)}, {24, KEY_F(12)}};
  for (const auto& k : aKeys)
    if (k.n == n) {
      // Shift makes F1 to F12 the terminal library's F13 to F24.
      bool fShiftF = iMod == 2 && k.key >= KEY_F(1) && k.key <= KEY_F(12);
      return TERM_FKEY + (fShiftF ? k.key + 12 : k.key);
    }
  return -1;
}

int LetterKey(wint_t wch) {
  switch (wch) {
    case 'A': return TERM_FKEY + KEY_UP;
    case 'B': return TERM_FKEY + KEY_DOWN;
    case 'C': return TERM_FKEY + KEY_RIGHT;
    case 'D': return TERM_FKEY + KEY_LEFT;
    case 'H': return TERM_FKEY + KEY_HOME;
    case 'F': return TERM_FKEY + KEY_END;
    case 'Z': return TERM_FKEY + KEY_BTAB;
    case 'P': return TERM_FKEY + KEY_F(1);
    case 'Q': return TERM_FKEY + KEY_F(2);
    case 'R': return TERM_FKEY + KEY_F(3);
    case 'S': return TERM_FKEY + KEY_F(4);
  }
  return -1;
}

// A key sequence that the terminal's entry does not list (a terminal
// set to TERM=vt100 sends its F6 as the VT220 does) arrives byte by byte
// after its Escape. The common ones are read as the keys they are; any
// other is dropped whole, so that its bytes never become typed text.
int ReadSequence(wint_t wchIntro) {
  std::string strParams;
  wint_t wch = 0;
  for (int i = 0; i < 32; i++) {
    if (get_wch(&wch) != OK) return -1;
    if (wchIntro == 'O' || (wch >= 0x40 && wch <= 0x7E)) break;
    if (wch < 0x20 || wch > 0x3F) return -1;
    strParams.push_back((char)wch);
  }
  if (wch == '~') {
    int n = std::atoi(strParams.c_str());
    size_t iSemi = strParams.find(';');
    int iMod = iSemi == std::string::npos ? 1 : std::atoi(strParams.c_str() + iSemi + 1);
    return TildeKey(n, iMod);
  }
  return LetterKey(wch);
}

}  // namespace

int ReadKey(void) {
  if (!pScreen) return -1;
  for (;;) {
    wint_t wch;
    int rc = get_wch(&wch);
    if (rc == ERR) return -1;
    if (rc == KEY_CODE_YES) {
      if (wch == KEY_RESIZE) Invalidate();
      return (int)wch + TERM_FKEY;
    }
    if (wch != 27) return (int)wch;
    // Alt and a key arrive as Escape followed by the key.
    wint_t wchNext;
    int rcNext = get_wch(&wchNext);
    if (rcNext == KEY_CODE_YES) return (int)wchNext + TERM_FKEY;
    if (rcNext != OK) return 27;
    if (wchNext == 27) return 27 | TERM_ALT;
    if (wchNext == '[' || wchNext == 'O') {
      int key = ReadSequence(wchNext);
      if (key >= 0) return key;
      continue;
    }
    return (int)wchNext | TERM_ALT;
  }
}

int MouseEvent(int* prow, int* pcol) {
  MEVENT ev;
  if (getmouse(&ev) != OK) return 0;
  *prow = ev.y;
  *pcol = ev.x;
  if (ev.bstate & BUTTON4_PRESSED) return -1;
  if (ev.bstate & BUTTON5_PRESSED) return 1;
  return 2;
}

// The page keys by their names where the terminal has them (its entry
// lists them outside the keypad's application mode, which is all a VT100
// has under those names), else by the Escape and digit that stand for them.
std::string KeysHint(void) {
  auto fKey = [](const char* pszCap) {
    const char* psz = pScreen ? Cap(pszCap) : nullptr;
    return psz && std::strncmp(psz, "\033O", 2) != 0;
  };
  std::string str =
      fKey("kf6") ? TolTr("Terminal", "F6 next page") : TolTr("Terminal", "Esc 6 next page");
  str += "  ";
  str += fKey("kf10") ? TolTr("Terminal", "F10 quit") : TolTr("Terminal", "Esc 0 quit");
  return str;
}

}  // namespace tterm
