// The window-system functions of pm.h and pmgpi.h, one row each: result
// type, name, parameter list, argument list.
//
// TOL_PM_FUNCTIONS are the ones that each front end implements: the Qt window
// system defines them with the prefix Qt (qtnames.h), the terminal one with
// the prefix Term; core/frontend.cpp defines the names themselves and
// forwards every call to the front end chosen at start-up.
//
// TOL_PM_SHARED_FUNCTIONS are defined once, under their own names, in
// platform/core (the main queue and the window table), for both front ends.
//
// Every Win and Gpi function that pm.h or pmgpi.h declares is a row of one of
// the two, but for WinInitialize and WinQueryDisplay, which are called before
// a front end is chosen; the build checks it (cmake/check_pmfunctions.cmake).
#pragma once

#include "../pm.h"
#include "../pmgpi.h"

// The list expands to one call of the macro passed as X per row, so that macro decides what a row
// becomes. The parameter and argument lists keep their own parentheses because the preprocessor
// would otherwise split them at their commas, and X would no longer get four arguments. Since the
// two lists are pasted as they stand, both must use the same letters in the same order. No row has
// the result type void, so a forwarder can return the call's value. Every row but the last ends in
// a backslash; a // comment after a row would swallow the rows below it.
#define TOL_PM_FUNCTIONS(X)                                                                 \
  X(BOOL, WinTerminate, (HAB a), (a))                                                       \
  X(BOOL, WinDestroyMsgQueue, (HMQ a), (a))                                                 \
  X(BOOL, WinGetMsg, (HAB a, QMSG * b, HWND c, ULONG d, ULONG e), (a, b, c, d, e))          \
  X(BOOL, WinWaitMsg, (HAB a, QMSG * b, ULONG c), (a, b, c))                                \
  X(HWND, WinCreateStdWindow,                                                               \
    (HWND a, ULONG b, ULONG * c, const char* d, const char* e, ULONG f, HMODULE g, ULONG h, \
     HWND* i),                                                                              \
    (a, b, c, d, e, f, g, h, i))                                                            \
  X(BOOL, WinIsWindowVisible, (HWND a), (a))                                                \
  X(BOOL, WinEnableWindow, (HWND a, BOOL b), (a, b))                                        \
  X(BOOL, WinIsWindowEnabled, (HWND a), (a))                                                \
  X(BOOL, WinSetFocus, (HWND a, HWND b), (a, b))                                            \
  X(HWND, WinQueryFocus, (HWND a), (a))                                                     \
  X(BOOL, WinSetActiveWindow, (HWND a, HWND b), (a, b))                                     \
  X(BOOL, WinSetWindowPos, (HWND a, HWND b, LONG c, LONG d, LONG e, LONG f, ULONG g),       \
    (a, b, c, d, e, f, g))                                                                  \
  X(BOOL, WinQueryWindowPos, (HWND a, SWP * b), (a, b))                                     \
  X(BOOL, WinDestroyWindow, (HWND a), (a))                                                  \
  X(BOOL, WinStoreWindowPos, (const char* a, const char* b, HWND c), (a, b, c))             \
  X(BOOL, WinRestoreWindowPos, (const char* a, const char* b, HWND c), (a, b, c))           \
  X(BOOL, WinSetPresParam, (HWND a, ULONG b, ULONG c, PVOID d), (a, b, c, d))               \
  X(BOOL, WinEnableWindowUpdate, (HWND a, BOOL b), (a, b))                                  \
  X(BOOL, WinMapDlgPoints, (HWND a, POINTL * b, ULONG c, BOOL d), (a, b, c, d))             \
  X(ULONG, WinMessageBox, (HWND a, HWND b, const char* c, const char* d, ULONG e, ULONG f), \
    (a, b, c, d, e, f))                                                                     \
  X(HWND, WinFileDlg, (HWND a, HWND b, FILEDLG * c), (a, b, c))                             \
  X(HPS, WinGetPS, (HWND a), (a))                                                           \
  X(BOOL, WinReleasePS, (HPS a), (a))                                                       \
  X(BOOL, GpiQueryFontMetrics, (HPS a, LONG b, FONTMETRICS * c), (a, b, c))                 \
  X(BOOL, GpiSetColor, (HPS a, LONG b), (a, b))                                             \
  X(LONG, GpiQueryColor, (HPS a), (a))                                                      \
  X(BOOL, GpiSetCurrentPosition, (HPS a, const POINTL* b), (a, b))                          \
  X(BOOL, GpiMove, (HPS a, const POINTL* b), (a, b))                                        \
  X(LONG, GpiLine, (HPS a, const POINTL* b), (a, b))                                        \
  X(LONG, GpiBox, (HPS a, LONG b, const POINTL* c, LONG d, LONG e), (a, b, c, d, e))        \
  X(LONG, GpiFullArc, (HPS a, LONG b, FIXED c), (a, b, c))                                  \
  X(BOOL, WinFlashWindow, (HWND a, BOOL b), (a, b))                                         \
  X(BOOL, WinSetControlLabel, (HWND a, HWND b), (a, b))                                     \
  X(BOOL, WinShowSelectionAsChecks, (HWND a, BOOL b), (a, b))                               \
  X(BOOL, WinFillRect, (HPS a, const RECTL* b, LONG c), (a, b, c))                          \
  X(BOOL, WinDrawCheckBox, (HPS a, const RECTL* b, BOOL c), (a, b, c))                      \
  X(LONG, WinDrawText, (HPS a, LONG b, const char* c, RECTL* d, LONG e, LONG f, ULONG g),   \
    (a, b, c, d, e, f, g))

// These rows have the same four-part shape, so a macro written for one list also works on the
// other. A function without parameters still fills all four places: WinQueryQueueCount gives
// (void) for a declaration and () for a call, so name followed by args becomes
// WinQueryQueueCount(). TOL_DECLARE_PREFIXED does not walk this list, so its functions get no Qt
// or Term declarations. Moving a row to TOL_PM_FUNCTIONS therefore declares a prefixed version for
// both front ends, and each then has to define it; a name belongs in one list only.
#define TOL_PM_SHARED_FUNCTIONS(X)                                                                 \
  X(HMQ, WinCreateMsgQueue, (HAB a, LONG b), (a, b))                                               \
  X(MRESULT, WinDispatchMsg, (HAB a, QMSG * b), (a, b))                                            \
  X(BOOL, WinPostQueueMsg, (HMQ a, ULONG b, MPARAM c, MPARAM d), (a, b, c, d))                     \
  X(BOOL, WinPostQueueMsgCarrying, (HMQ a, ULONG b, MPARAM c, MPARAM d, ULONG e), (a, b, c, d, e)) \
  X(BOOL, WinPostMsg, (HWND a, ULONG b, MPARAM c, MPARAM d), (a, b, c, d))                         \
  X(MRESULT, WinSendMsg, (HWND a, ULONG b, MPARAM c, MPARAM d), (a, b, c, d))                      \
  X(MRESULT, WinSendDlgItemMsg, (HWND a, ULONG b, ULONG c, MPARAM d, MPARAM e), (a, b, c, d, e))   \
  X(ULONG, WinQueryQueueCount, (void), ())                                                         \
  X(ULONG, WinQueryQueueBytes, (void), ())                                                         \
  X(BOOL, WinIsGuiThread, (void), ())                                                              \
  X(PFNWP, WinSubclassWindow, (HWND a, PFNWP b), (a, b))                                           \
  X(BOOL, WinIsWindow, (HAB a, HWND b), (a, b))                                                    \
  X(HWND, WinWindowFromID, (HWND a, ULONG b), (a, b))                                              \
  X(ULONG, WinQueryWindowUShortId, (HWND a), (a))                                                  \
  X(BOOL, WinSetWindowText, (HWND a, const char* b), (a, b))                                       \
  X(LONG, WinQueryWindowText, (HWND a, LONG b, char* c), (a, b, c))                                \
  X(LONG, WinQueryWindowTextLength, (HWND a), (a))                                                 \
  X(BOOL, WinSetDlgItemText, (HWND a, ULONG b, const char* c), (a, b, c))                          \
  X(ULONG, WinQueryDlgItemText, (HWND a, ULONG b, LONG c, char* d), (a, b, c, d))                  \
  X(BOOL, WinShowWindow, (HWND a, BOOL b), (a, b))                                                 \
  X(BOOL, WinEnableControl, (HWND a, ULONG b, BOOL c), (a, b, c))                                  \
  X(HWND, WinCreateDlg, (HWND a, HWND b, PFNWP c, PVOID d, PVOID e), (a, b, c, d, e))              \
  X(BOOL, WinDismissDlg, (HWND a, ULONG b), (a, b))                                                \
  X(MRESULT, WinDefDlgProc, (HWND a, ULONG b, MPARAM c, MPARAM d), (a, b, c, d))                   \
  X(MRESULT, WinDefWindowProc, (HWND a, ULONG b, MPARAM c, MPARAM d), (a, b, c, d))

// WinInitialize is not a row: it is where the front end is chosen.
#define TOL_DECLARE_ONE_Qt(ret, name, params, args) ret Qt##name params;
// A row passes only its own four parts to X, with no place for a prefix, so each prefix needs a
// macro with the prefix written into it. The row for GpiFullArc becomes LONG TermGpiFullArc(HPS a,
// LONG b, FIXED c); here. The args part goes unused in a declaration but must be accepted, because
// the rows always pass it. The semicolon belongs here, as the rows have no separator between them.
// Pasting with ## takes the name as the row spells it, even where a macro of that name is defined.
#define TOL_DECLARE_ONE_Term(ret, name, params, args) ret Term##name params;
// The prefix is pasted twice: onto WinInitialize, and onto TOL_DECLARE_ONE_ to pick the macro that
// handles the rows. With Qt this gives HAB QtWinInitialize(ULONG flOptions); and then BOOL
// QtWinTerminate(HAB a); and so on down the list. The chosen macro's name is handed over without
// parentheses, so it is expanded only once a row supplies them. Only Qt and Term work as
// arguments, spelled exactly so; another front end first needs its own TOL_DECLARE_ONE_ macro. The
// expansion already ends in a semicolon, so the line that uses it needs none.
#define TOL_DECLARE_PREFIXED(prefix)          \
  HAB prefix##WinInitialize(ULONG flOptions); \
  TOL_PM_FUNCTIONS(TOL_DECLARE_ONE_##prefix)
