// The window-system functions of pm.h and pmgpi.h, one row each: result
// type, name, parameter list, argument list.
//
// TOL_PM_FUNCTIONS are the ones that each front end implements: the Qt window
// system defines them with the prefix Qt (qtnames.h), the terminal one with
// the prefix Term; core/frontend.cpp defines the names themselves and
// forwards every call to the front end chosen at start-up.
//
// TOL_PM_SHARED_FUNCTIONS are defined once, under their own names, in
// platform/core (the main queue and its loops, and the window table), for
// both front ends.
//
// Every Win and Gpi function that pm.h or pmgpi.h declares is a row of one of
// the two, but for WinInitialize and WinQueryDisplay, which are called before
// a front end is chosen; the build checks it (cmake/check_pmfunctions.cmake).
#pragma once

#include "../pm.h"
#include "../pmgpi.h"

#define TOL_PM_FUNCTIONS(X)                                                                        \
  X(BOOL, WinTerminate, (HAB hab), (hab))                                                          \
  X(HWND, WinCreateStdWindow,                                                                      \
    (HWND hwndParent, ULONG flStyle, ULONG * pflCreateFlags, const char* pszClientClass,           \
     const char* pszTitle, ULONG flStyleClient, HMODULE hmod, ULONG idResources,                   \
     HWND* phwndClient),                                                                           \
    (hwndParent, flStyle, pflCreateFlags, pszClientClass, pszTitle, flStyleClient, hmod,           \
     idResources, phwndClient))                                                                    \
  X(BOOL, WinIsWindowVisible, (HWND hwnd), (hwnd))                                                 \
  X(BOOL, WinEnableWindow, (HWND hwnd, BOOL fEnable), (hwnd, fEnable))                             \
  X(BOOL, WinIsWindowEnabled, (HWND hwnd), (hwnd))                                                 \
  X(BOOL, WinSetFocus, (HWND hwndDesktop, HWND hwndFocus), (hwndDesktop, hwndFocus))               \
  X(HWND, WinQueryFocus, (HWND hwndDesktop), (hwndDesktop))                                        \
  X(BOOL, WinSetActiveWindow, (HWND hwndDesktop, HWND hwnd), (hwndDesktop, hwnd))                  \
  X(BOOL, WinSetWindowPos,                                                                         \
    (HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl),                \
    (hwnd, hwndInsertBehind, x, y, cx, cy, fl))                                                    \
  X(BOOL, WinQueryWindowPos, (HWND hwnd, SWP * pswp), (hwnd, pswp))                                \
  X(BOOL, WinDestroyWindow, (HWND hwnd), (hwnd))                                                   \
  X(BOOL, WinStoreWindowPos, (const char* pszAppName, const char* pszKeyName, HWND hwnd),          \
    (pszAppName, pszKeyName, hwnd))                                                                \
  X(BOOL, WinRestoreWindowPos, (const char* pszAppName, const char* pszKeyName, HWND hwnd),        \
    (pszAppName, pszKeyName, hwnd))                                                                \
  X(BOOL, WinSetPresParam, (HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam),                    \
    (hwnd, id, cbParam, pbParam))                                                                  \
  X(BOOL, WinEnableWindowUpdate, (HWND hwnd, BOOL fEnable), (hwnd, fEnable))                       \
  X(BOOL, WinMapDlgPoints, (HWND hwndDlg, POINTL * prgwptl, ULONG cwpt, BOOL fCalcWindowCoords),   \
    (hwndDlg, prgwptl, cwpt, fCalcWindowCoords))                                                   \
  X(ULONG, WinMessageBox,                                                                          \
    (HWND hwndParent, HWND hwndOwner, const char* pszText, const char* pszCaption, ULONG idWindow, \
     ULONG flStyle),                                                                               \
    (hwndParent, hwndOwner, pszText, pszCaption, idWindow, flStyle))                               \
  X(HWND, WinFileDlg, (HWND hwndParent, HWND hwndOwner, FILEDLG * pfild),                          \
    (hwndParent, hwndOwner, pfild))                                                                \
  X(HPS, WinGetPS, (HWND hwnd), (hwnd))                                                            \
  X(BOOL, WinReleasePS, (HPS hps), (hps))                                                          \
  X(BOOL, GpiQueryFontMetrics, (HPS hps, LONG cbMetrics, FONTMETRICS * pfm),                       \
    (hps, cbMetrics, pfm))                                                                         \
  X(BOOL, GpiSetColor, (HPS hps, LONG lColor), (hps, lColor))                                      \
  X(LONG, GpiQueryColor, (HPS hps), (hps))                                                         \
  X(BOOL, GpiSetCurrentPosition, (HPS hps, const POINTL* pptl), (hps, pptl))                       \
  X(BOOL, GpiMove, (HPS hps, const POINTL* pptl), (hps, pptl))                                     \
  X(LONG, GpiLine, (HPS hps, const POINTL* pptl), (hps, pptl))                                     \
  X(LONG, GpiBox, (HPS hps, LONG lControl, const POINTL* pptl, LONG lHRound, LONG lVRound),        \
    (hps, lControl, pptl, lHRound, lVRound))                                                       \
  X(LONG, GpiFullArc, (HPS hps, LONG lControl, FIXED fxMultiplier), (hps, lControl, fxMultiplier)) \
  X(BOOL, WinFlashWindow, (HWND hwnd, BOOL fFlash), (hwnd, fFlash))                                \
  X(BOOL, WinSetControlLabel, (HWND hwndControl, HWND hwndLabel), (hwndControl, hwndLabel))        \
  X(BOOL, WinShowSelectionAsChecks, (HWND hwndList, BOOL fChecks), (hwndList, fChecks))            \
  X(BOOL, WinFillRect, (HPS hps, const RECTL* prcl, LONG lColor), (hps, prcl, lColor))             \
  X(BOOL, WinDrawCheckBox, (HPS hps, const RECTL* prcl, BOOL fChecked), (hps, prcl, fChecked))     \
  X(LONG, WinDrawText,                                                                             \
    (HPS hps, LONG cchText, const char* pchText, RECTL* prcl, LONG clrFore, LONG clrBack,          \
     ULONG flCmd),                                                                                 \
    (hps, cchText, pchText, prcl, clrFore, clrBack, flCmd))

#define TOL_PM_SHARED_FUNCTIONS(X)                                                                \
  X(BOOL, WinDestroyMsgQueue, (HMQ hmq), (hmq))                                                   \
  X(BOOL, WinGetMsg, (HAB hab, QMSG * pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast),     \
    (hab, pqmsg, hwndFilter, msgFirst, msgLast))                                                  \
  X(BOOL, WinWaitMsg, (HAB hab, QMSG * pqmsg, ULONG ulTimeout), (hab, pqmsg, ulTimeout))          \
  X(HMQ, WinCreateMsgQueue, (HAB hab, LONG cmsg), (hab, cmsg))                                    \
  X(MRESULT, WinDispatchMsg, (HAB hab, QMSG * pqmsg), (hab, pqmsg))                               \
  X(BOOL, WinPostQueueMsg, (HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2), (hmq, msg, mp1, mp2))    \
  X(BOOL, WinPostQueueMsgCarrying, (HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG cbCarried), \
    (hmq, msg, mp1, mp2, cbCarried))                                                              \
  X(BOOL, WinPostMsg, (HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2), (hwnd, msg, mp1, mp2))      \
  X(MRESULT, WinSendMsg, (HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2), (hwnd, msg, mp1, mp2))   \
  X(MRESULT, WinSendDlgItemMsg, (HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2),  \
    (hwndDlg, idItem, msg, mp1, mp2))                                                             \
  X(ULONG, WinQueryQueueCount, (void), ())                                                        \
  X(ULONG, WinQueryQueueBytes, (void), ())                                                        \
  X(BOOL, WinIsGuiThread, (void), ())                                                             \
  X(PFNWP, WinSubclassWindow, (HWND hwnd, PFNWP pfnwp), (hwnd, pfnwp))                            \
  X(BOOL, WinIsWindow, (HAB hab, HWND hwnd), (hab, hwnd))                                         \
  X(HWND, WinWindowFromID, (HWND hwndParent, ULONG id), (hwndParent, id))                         \
  X(ULONG, WinQueryWindowUShortId, (HWND hwnd), (hwnd))                                           \
  X(BOOL, WinSetWindowText, (HWND hwnd, const char* pszText), (hwnd, pszText))                    \
  X(LONG, WinQueryWindowText, (HWND hwnd, LONG cchBuf, char* pchBuf), (hwnd, cchBuf, pchBuf))     \
  X(LONG, WinQueryWindowTextLength, (HWND hwnd), (hwnd))                                          \
  X(BOOL, WinSetDlgItemText, (HWND hwndDlg, ULONG idItem, const char* pszText),                   \
    (hwndDlg, idItem, pszText))                                                                   \
  X(ULONG, WinQueryDlgItemText, (HWND hwndDlg, ULONG idItem, LONG cchBufferMax, char* pchBuffer), \
    (hwndDlg, idItem, cchBufferMax, pchBuffer))                                                   \
  X(BOOL, WinShowWindow, (HWND hwnd, BOOL fShow), (hwnd, fShow))                                  \
  X(BOOL, WinEnableControl, (HWND hwndDlg, ULONG id, BOOL fEnable), (hwndDlg, id, fEnable))       \
  X(HWND, WinCreateDlg,                                                                           \
    (HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, PVOID pdlgt, PVOID pCreateParams),        \
    (hwndParent, hwndOwner, pfnDlgProc, pdlgt, pCreateParams))                                    \
  X(BOOL, WinDismissDlg, (HWND hwndDlg, ULONG usResult), (hwndDlg, usResult))                     \
  X(MRESULT, WinDefDlgProc, (HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2),                    \
    (hwndDlg, msg, mp1, mp2))                                                                     \
  X(MRESULT, WinDefWindowProc, (HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2),                    \
    (hwnd, msg, mp1, mp2))

// WinInitialize is not a row: it is where the front end is chosen.
#define TOL_DECLARE_ONE_Qt(ret, name, params, args) ret Qt##name params;
#define TOL_DECLARE_ONE_Term(ret, name, params, args) ret Term##name params;
#define TOL_DECLARE_PREFIXED(prefix)          \
  HAB prefix##WinInitialize(ULONG flOptions); \
  TOL_PM_FUNCTIONS(TOL_DECLARE_ONE_##prefix)
