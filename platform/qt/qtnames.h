// Force-included into the Qt window system's sources (see CMakeLists.txt):
// their window-system functions take the prefix Qt, and the unprefixed names
// go to the front end chosen at start-up (platform/core/frontend.cpp). One
// line for each row of TOL_PM_FUNCTIONS (core/pmfunctions.h) and for
// WinInitialize; the functions both front ends share keep their names.
#pragma once

#define WinInitialize QtWinInitialize
#define WinTerminate QtWinTerminate
#define WinDestroyMsgQueue QtWinDestroyMsgQueue
#define WinGetMsg QtWinGetMsg
#define WinWaitMsg QtWinWaitMsg
#define WinCreateStdWindow QtWinCreateStdWindow
#define WinIsWindowVisible QtWinIsWindowVisible
#define WinEnableWindow QtWinEnableWindow
#define WinIsWindowEnabled QtWinIsWindowEnabled
#define WinSetFocus QtWinSetFocus
#define WinQueryFocus QtWinQueryFocus
#define WinSetActiveWindow QtWinSetActiveWindow
#define WinSetWindowPos QtWinSetWindowPos
#define WinQueryWindowPos QtWinQueryWindowPos
#define WinDestroyWindow QtWinDestroyWindow
#define WinStoreWindowPos QtWinStoreWindowPos
#define WinRestoreWindowPos QtWinRestoreWindowPos
#define WinSetPresParam QtWinSetPresParam
#define WinEnableWindowUpdate QtWinEnableWindowUpdate
#define WinMapDlgPoints QtWinMapDlgPoints
#define WinMessageBox QtWinMessageBox
#define WinFileDlg QtWinFileDlg
#define WinGetPS QtWinGetPS
#define WinReleasePS QtWinReleasePS
#define GpiQueryFontMetrics QtGpiQueryFontMetrics
#define GpiSetColor QtGpiSetColor
#define GpiFullArc QtGpiFullArc
#define WinFlashWindow QtWinFlashWindow
#define WinSetControlLabel QtWinSetControlLabel
#define WinShowSelectionAsChecks QtWinShowSelectionAsChecks
#define GpiQueryColor QtGpiQueryColor
#define GpiSetCurrentPosition QtGpiSetCurrentPosition
#define GpiMove QtGpiMove
#define GpiLine QtGpiLine
#define GpiBox QtGpiBox
#define WinFillRect QtWinFillRect
#define WinDrawCheckBox QtWinDrawCheckBox
#define WinDrawText QtWinDrawText
