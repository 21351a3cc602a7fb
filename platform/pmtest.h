// Test support of the window manager: acts on the real widgets as a user
// would (clicks, keys, typing), and observes what a user would see. Linked
// into test programs only.
#pragma once

#include <string>

#include "pm.h"

// Clicks a control with the mouse (buttons, check boxes, radio buttons).
BOOL WinTestClick(HWND hwndDlg, ULONG id);
// Presses a key on a window, by its name as in "Return", "Escape", "Space",
// "Down", "Ctrl+C".
BOOL WinTestKey(HWND hwnd, const char* pszKey);
// Types text into the focused part of a window, character by character.
BOOL WinTestType(HWND hwnd, const char* pszText);
// Clicks / double-clicks item i of a list box.
BOOL WinTestClickItem(HWND hwndList, LONG i);
BOOL WinTestDoubleClickItem(HWND hwndList, LONG i);
// Asks the frame to close, as its title bar's close button does.
BOOL WinTestCloseWindow(HWND hwnd);
// Whether a window is really on screen (it and all its parents shown).
BOOL WinTestIsShown(HWND hwnd);
// Geometry of a window in pixels relative to its top-level window, y down.
BOOL WinTestGeometry(HWND hwnd, RECTL* prcl);
// Whether a control shows its whole text: it is as wide as its text needs
// in its font (a word-wrapped text: as high as its lines need there).
BOOL WinTestTextFits(HWND hwnd);
// The letter a control's mnemonic is on, in lower case, as the user sees
// it underlined (a button's, a check box's, a group box's); 0 for none.
ULONG WinTestMnemonic(HWND hwnd);
// Saves a picture of a window to a PNG file.
BOOL WinTestGrab(HWND hwnd, const char* pszPngPath);
// The colour (0xRRGGBB) of the pixel at (x, y), in pixels from the window's
// top-left corner, as the window draws itself now; -1 when there is none.
LONG WinTestPixelColor(HWND hwnd, LONG x, LONG y);
// What a static text or a button shows of its text now, as the user reads
// it (UTF-8), and whether that is its text elided for want of room: cut,
// with "..." after it.
std::string WinTestShownText(HWND hwnd);
BOOL WinTestElided(HWND hwnd);
// A window's tool tip, and its name as assistive technology reads it (UTF-8).
std::string WinTestToolTip(HWND hwnd);
std::string WinTestAccessibleName(HWND hwnd);
// How many paint events a window and the widgets within it have had since
// counting began; counting begins at the first call (any hwnd, 0 too).
LONG WinTestPaintCount(HWND hwnd);
// The font's pixel height a control is drawn with.
LONG WinTestFontHeight(HWND hwnd);
// The size in pixels of the icon a frame window carries; FALSE when it has
// none.
BOOL WinTestIconSize(HWND hwndFrame, LONG* pcx, LONG* pcy);

// Message boxes: when answering is on, a box is not shown but recorded and
// answered with OK at once. Returns the number recorded so far and copies the
// last text.
void WinTestAnswerMessageBoxes(BOOL fAnswer);
ULONG WinTestLastMessageBox(char* pszText, ULONG cbText);

// File dialogs: when answering is on, a dialog is not shown; it ends with OK
// and pszPath as the chosen name, or with Cancel when pszPath is null or
// empty. WinTestLastFileDialog tells the last dialog's title and initial
// name, and returns how many were answered.
void WinTestAnswerFileDialogs(BOOL fAnswer, const char* pszPath);
ULONG WinTestLastFileDialog(char* pszTitle, ULONG cbTitle, char* pszStart, ULONG cbStart);
// The directory the last answered dialog would have opened in.
std::string WinTestLastFileDialogDir();

// Rectangle of item i of a list box in pixels relative to the list box, y
// down (as WinTestGeometry gives them); FALSE when there is no such item.
BOOL WinTestItemRect(HWND hwndList, LONG i, RECTL* prcl);

// Calls pfnHook (null: nothing) on the posting thread right after each post
// to the main queue, before the poster goes on: stands for a main thread and
// a user quicker than the thread that posted.
void WinTestOnPost(void (*pfnHook)(ULONG msg));

// Gives the whole program the dark colour scheme (or back the light one it
// started with), as a desktop's dark theme does.
void WinTestUseDarkPalette(BOOL fDark);
// The contrast ratio (WCAG, times 100) between the text drawn in a part of
// a window (prcl in pixels from its top-left corner, y down, as
// WinTestItemRect gives them; null: all of it) and the background there, with
// both colours as 0xRRGGBB; 0 when no text is drawn there.
LONG WinTestContrast(HWND hwnd, const RECTL* prcl, ULONG* pulText, ULONG* pulBack);
