// Window manager of the platform layer: message queue, windows, dialogs from
// templates, the notebook, controls addressed by messages, message box,
// window-position storage.
//
// All window functions run on the GUI thread. From any other thread,
// WinSendMsg waits until the GUI thread has carried the message out, and
// WinPostMsg / WinPostQueueMsg only queue it.
#pragma once

#include "os2def.h"

// ---------------------------------------------------------------- messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ENABLE 0x0004
#define WM_SHOW 0x0005
#define WM_ADJUSTWINDOWPOS 0x0007
#define WM_COMMAND 0x0020
#define WM_SYSCOMMAND 0x0021
#define WM_PAINT 0x0023
#define WM_CLOSE 0x0029
#define WM_QUIT 0x002A
#define WM_CONTROL 0x0030
#define WM_INITDLG 0x003B
#define WM_MEASUREITEM 0x006D
#define WM_DRAWITEM 0x006E
// Sent by an owner-drawn list box to its owner when assistive technology
// asks whether an item is a check item, and whether it is checked (mp1 the
// list's id, mp2 the item's index). The owner answers LIC_NONE (what the
// default procedure answers), LIC_UNCHECKED or LIC_CHECKED. Lists whose
// ticks are their selection (multiple selection, WinShowSelectionAsChecks)
// do not ask.
#define WM_QUERYITEMCHECK 0x006F
#define LIC_NONE 0
#define LIC_UNCHECKED 1
#define LIC_CHECKED 2
#define WM_CHAR 0x007A
#define WM_USER 0x1000

#define SC_CLOSE 0x8004

#define DID_OK 1
#define DID_CANCEL 2
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_OTHER 0

// ---------------------------------------------------------------- handles
#define HWND_DESKTOP ((HWND)1)
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)
#define NULLHANDLE ((LHANDLE)0)

// ---------------------------------------------------------------- styles
#define WS_VISIBLE 0x80000000UL
#define WS_DISABLED 0x40000000UL
#define WS_CLIPCHILDREN 0x20000000UL
#define WS_CLIPSIBLINGS 0x10000000UL
#define WS_SAVEBITS 0x04000000UL
#define WS_GROUP 0x00010000UL
#define WS_TABSTOP 0x00020000UL

#define FS_NOBYTEALIGN 0x00000002UL
#define FS_DLGBORDER 0x00000080UL
#define FS_BORDER 0x00000100UL

#define FCF_TITLEBAR 0x00000001UL
#define FCF_SYSMENU 0x00000002UL
#define FCF_SIZEBORDER 0x00000008UL
#define FCF_MINBUTTON 0x00000010UL
#define FCF_MAXBUTTON 0x00000020UL
#define FCF_SHELLPOSITION 0x00000400UL
#define FCF_TASKLIST 0x00000800UL
#define FCF_ICON 0x00004000UL

// Window classes (numeric names, as templates spell them)
#define WC_FRAME "#1"
#define WC_BUTTON "#3"
#define WC_STATIC "#5"
#define WC_ENTRYFIELD "#6"
#define WC_LISTBOX "#7"
#define WC_MLE "#10"
#define WC_SLIDER "#38"
#define WC_NOTEBOOK "#40"

#define BS_PUSHBUTTON 0UL
#define BS_CHECKBOX 1UL
#define BS_AUTOCHECKBOX 2UL
#define BS_RADIOBUTTON 3UL
#define BS_AUTORADIOBUTTON 4UL
#define BS_BITMAP 0x0040UL
#define BS_HELP 0x0100UL
#define BS_DEFAULT 0x0400UL
#define BS_NOPOINTERFOCUS 0x0800UL
#define BS_PRIMARYSTYLES 0x000FUL

#define SS_TEXT 0x0001UL
#define SS_GROUPBOX 0x0005UL
#define SS_BITMAP 0x0004UL
#define SS_PRIMARYSTYLES 0x000FUL

#define DT_LEFT 0x0000UL
#define DT_TOP 0x0000UL
#define DT_CENTER 0x0100UL
#define DT_RIGHT 0x0200UL
#define DT_VCENTER 0x0400UL
#define DT_BOTTOM 0x0800UL
#define DT_HALFTONE 0x1000UL
#define DT_MNEMONIC 0x2000UL
#define DT_WORDBREAK 0x4000UL
#define DT_ERASERECT 0x8000UL

#define ES_LEFT 0x0000UL
#define ES_RIGHT 0x0001UL
#define ES_CENTER 0x0002UL
#define ES_AUTOSCROLL 0x0004UL
#define ES_MARGIN 0x0008UL
#define ES_READONLY 0x0040UL

#define MLS_WORDWRAP 0x0001UL
#define MLS_BORDER 0x0002UL
#define MLS_VSCROLL 0x0004UL
#define MLS_HSCROLL 0x0008UL
#define MLS_READONLY 0x0010UL

#define LS_MULTIPLESEL 0x0001UL
#define LS_OWNERDRAW 0x0002UL
#define LS_NOADJUSTPOS 0x0004UL
#define LS_HORZSCROLL 0x0008UL

#define SLS_HORIZONTAL 0x0000UL
#define SLS_READONLY 0x0080UL
#define SLS_RIBBONSTRIP 0x0100UL

// ---------------------------------------------------------------- controls
#define BM_CLICK 0x0120
#define BM_QUERYCHECKINDEX 0x0121
#define BM_QUERYHILITE 0x0122
#define BM_SETHILITE 0x0123
#define BM_QUERYCHECK 0x0124
#define BM_SETCHECK 0x0125
#define BM_SETDEFAULT 0x0126

#define BN_CLICKED 1
#define BN_DBLCLICKED 2

#define EM_QUERYCHANGED 0x0140
#define EM_QUERYSEL 0x0141
#define EM_SETSEL 0x0142
#define EM_SETTEXTLIMIT 0x0143
#define EN_CHANGE 0x0004

#define LM_QUERYITEMCOUNT 0x0160
#define LM_INSERTITEM 0x0161
#define LM_SETTOPINDEX 0x0162
#define LM_DELETEITEM 0x0163
#define LM_SELECTITEM 0x0164
#define LM_QUERYSELECTION 0x0165
#define LM_SETITEMTEXT 0x0166
#define LM_QUERYITEMTEXTLENGTH 0x0167
#define LM_QUERYITEMTEXT 0x0168
#define LM_SETITEMHANDLE 0x0169
#define LM_QUERYITEMHANDLE 0x016a
#define LM_SEARCHSTRING 0x016b
#define LM_SETITEMHEIGHT 0x016c
#define LM_QUERYTOPINDEX 0x016d
#define LM_DELETEALL 0x016e

#define LIT_CURSOR (-4)
#define LIT_ERROR (-3)
#define LIT_MEMERROR (-2)
#define LIT_NONE (-1)
#define LIT_FIRST (-1)
#define LIT_END (-1)
#define LIT_SORTASCENDING (-2)
#define LIT_SORTDESCENDING (-3)

#define LSS_SUBSTRING 0x0001
#define LSS_PREFIX 0x0002
#define LSS_CASESENSITIVE 0x0004

#define LN_SELECT 1
#define LN_SETFOCUS 2
#define LN_KILLFOCUS 3
#define LN_SCROLL 4
#define LN_ENTER 5

#define MLM_SETTEXTLIMIT 0x01b0
#define MLM_QUERYTEXTLIMIT 0x01b1
#define MLM_SETFORMATRECT 0x01b2
#define MLM_SETREADONLY 0x01b8
#define MLM_QUERYLINECOUNT 0x01c4
#define MLM_SETFIRSTCHAR 0x01c6
#define MLM_QUERYFIRSTCHAR 0x01c7
#define MLM_SETSEL 0x01c8
#define MLM_QUERYSEL 0x01c9
#define MLM_QUERYTEXTLENGTH 0x01ca
#define MLM_QUERYFORMATTEXTLENGTH 0x01cb
#define MLM_CHARFROMLINE 0x01ce
#define MLM_LINEFROMCHAR 0x01cf
#define MLM_SETIMPORTEXPORT 0x01d2
#define MLM_EXPORT 0x01d3
#define MLM_IMPORT 0x01d4
#define MLM_FORMAT 0x01d5
#define MLM_CUT 0x01d6
#define MLM_COPY 0x01d7
#define MLM_PASTE 0x01d8
#define MLM_CLEAR 0x01d9
#define MLM_INSERT 0x01dc
#define MLM_DELETE 0x01dd

#define MLFIE_CFTEXT 0
#define MLFIE_NOTRANS 1

#define SLM_QUERYSLIDERINFO 0x0369
#define SLM_SETSLIDERINFO 0x036a
#define SMA_SLIDERARMPOSITION 0x0001
#define SMA_INCREMENTVALUE 0x0001
#define SMA_RANGEVALUE 0x0000
// Sent to the owner when the arm has moved (also when a program moved it).
#define SLN_CHANGE 1

// ---------------------------------------------------------------- notebook
#define BKM_CALCPAGERECT 0x0353
#define BKM_DELETEPAGE 0x0354
#define BKM_INSERTPAGE 0x0355
#define BKM_QUERYPAGECOUNT 0x0357
#define BKM_QUERYPAGEID 0x0358
#define BKM_QUERYPAGEWINDOWHWND 0x035c
#define BKM_QUERYSTATUSLINETEXT 0x035e
#define BKM_QUERYTABTEXT 0x035f
#define BKM_SETPAGEWINDOWHWND 0x0364
#define BKM_SETSTATUSLINETEXT 0x0365
#define BKM_SETTABTEXT 0x0367
#define BKM_TURNTOPAGE 0x0369

#define BKA_MAJOR 0x0040
#define BKA_MINOR 0x0080
#define BKA_AUTOPAGESIZE 0x0100
#define BKA_STATUSTEXTON 0x0001
#define BKA_FIRST 0x0004
#define BKA_LAST 0x0002
#define BKA_NEXT 0x0008
#define BKA_PREV 0x0010
#define BKA_TOP 0x0020
#define BKA_SINGLE 0x0002
#define BKA_ALL 0x0001

#define BKS_MAJORTABTOP 0x0040
#define BKS_TABBEDDIALOG 0x0800

// ---------------------------------------------------------------- presentation
#define PP_FOREGROUNDCOLOR 1L
#define PP_BACKGROUNDCOLOR 3L
#define PP_FONTNAMESIZE 15L

struct RGB2 {
  UCHAR bBlue;
  UCHAR bGreen;
  UCHAR bRed;
  UCHAR fcOptions;
};

#define CLR_WHITE (-2L)
#define CLR_BLACK (-1L)
#define CLR_BACKGROUND 0L
#define CLR_BLUE 1L
#define CLR_RED 2L
#define CLR_NEUTRAL 7L

// ---------------------------------------------------------------- positions
#define SWP_SIZE 0x0001
#define SWP_MOVE 0x0002
#define SWP_ZORDER 0x0004
#define SWP_SHOW 0x0008
#define SWP_HIDE 0x0010
#define SWP_ACTIVATE 0x0080
#define SWP_MAXIMIZE 0x0800
#define SWP_MINIMIZE 0x0400
#define SWP_RESTORE 0x1000

// ---------------------------------------------------------------- message box
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ERROR 0x0040
#define MB_APPLMODAL 0x0000
#define MBID_OK 1
#define MBID_CANCEL 2

// ---------------------------------------------------------------- resources
#define RT_DIALOG 4
#define RT_BITMAP 2

// A control of a dialog template, in dialog units with the origin at the
// lower-left corner of the dialog and y growing upwards.
struct DLGCONTROL {
  ULONG id;
  const char* pszClass;
  const char* pszText;
  ULONG flStyle;
  SHORT x, y, cx, cy;
  const char* pszFont;  // presentation font such as "10.Helv", or null
  LONG lForeground;     // colour index, or 0 for the default
};

struct DLGTEMPLATE {
  ULONG id;
  const char* pszText;
  ULONG flStyle;
  SHORT x, y, cx, cy;
  const char* pszFont;
  const DLGCONTROL* aControls;
  ULONG nControls;
};

// ---------------------------------------------------------------- queue
// Whether the window system has a display to start on, asked before
// WinInitialize (which cannot fail softly without one). FALSE with the
// reason in pszWhy when the X display is not set or cannot be opened; a
// platform chosen through QT_QPA_PLATFORM other than X, or a Wayland session
// with the toolkit's Wayland platform installed, is taken as it is.
BOOL WinQueryDisplay(char* pszWhy, ULONG cbWhy);
HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);
BOOL WinGetMsg(HAB hab, QMSG* pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast);
// As WinGetMsg, but gives up after ulTimeout milliseconds with FALSE and the
// message number WM_NULL. Used by tests and tools that pump the loop.
BOOL WinWaitMsg(HAB hab, QMSG* pqmsg, ULONG ulTimeout);
MRESULT WinDispatchMsg(HAB hab, QMSG* pqmsg);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
// As WinPostQueueMsg, for a post that carries cbCarried bytes on the heap:
// they count against the main queue's bound in bytes. The main queue holds
// at most the posts given to WinCreateMsgQueue on the GUI thread, and a
// bounded number of bytes; a thread other than the GUI thread that finds
// it full waits until the main loop has made room.
BOOL WinPostQueueMsgCarrying(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG cbCarried);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
// Number of posts waiting in the main queue.
ULONG WinQueryQueueCount(void);
// Bytes the posts waiting in the main queue carry.
ULONG WinQueryQueueBytes(void);
BOOL WinIsGuiThread(void);

// ---------------------------------------------------------------- windows
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, ULONG* pflCreateFlags,
                        const char* pszClientClass, const char* pszTitle, ULONG flStyleClient,
                        HMODULE hmod, ULONG idResources, HWND* phwndClient);
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp);
BOOL WinIsWindow(HAB hab, HWND hwnd);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
ULONG WinQueryWindowUShortId(HWND hwnd);
BOOL WinSetWindowText(HWND hwnd, const char* pszText);
LONG WinQueryWindowText(HWND hwnd, LONG cchBuf, char* pchBuf);
LONG WinQueryWindowTextLength(HWND hwnd);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, const char* pszText);
ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, char* pchBuffer);
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinEnableControl(HWND hwndDlg, ULONG id, BOOL fEnable);
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndFocus);
HWND WinQueryFocus(HWND hwndDesktop);
BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
// Asks the user to look at a window without taking the focus from the
// program in front: the window manager marks it (urgency hint, a blinking
// task-bar entry) until the user activates it. Nothing while it is active.
BOOL WinFlashWindow(HWND hwnd, BOOL fFlash);
// Makes a static text the label of a control of the same dialog: assistive
// technology names the control by the label's text, whatever it becomes.
BOOL WinSetControlLabel(HWND hwndControl, HWND hwndLabel);
// Tells assistive technology that the selected items of an owner-drawn list
// box are its checked ones (a list whose owner draws the selection as
// ticks or radio marks). Items of owner-drawn multiple-selection lists are
// so without being told. Applies to the items inserted afterwards.
BOOL WinShowSelectionAsChecks(HWND hwndList, BOOL fChecks);
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinQueryWindowPos(HWND hwnd, SWP* pswp);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinStoreWindowPos(const char* pszAppName, const char* pszKeyName, HWND hwnd);
BOOL WinRestoreWindowPos(const char* pszAppName, const char* pszKeyName, HWND hwnd);
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam);
BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable);

// ---------------------------------------------------------------- dialogs
APIRET DosGetResource(HMODULE hmod, ULONG idType, ULONG idName, PVOID* ppb);
APIRET DosFreeResource(PVOID pb);
// Dialog templates register themselves by id (see resources/).
void TolRegisterDialogTemplate(const DLGTEMPLATE* pTemplate);
// Bitmap resources register themselves by id as picture data (PNG); a
// button or static of style BS_BITMAP / SS_BITMAP with the text "#id"
// shows that bitmap.
void TolRegisterBitmapResource(ULONG id, const void* pbData, ULONG cbData);
HWND WinCreateDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, PVOID pdlgt,
                  PVOID pCreateParams);
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinMapDlgPoints(HWND hwndDlg, POINTL* prgwptl, ULONG cwpt, BOOL fCalcWindowCoords);

// Shows a modal message box on the GUI thread; a caller on another thread
// waits until it has been closed. Returns MBID_OK or MBID_CANCEL.
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, const char* pszText, const char* pszCaption,
                    ULONG idWindow, ULONG flStyle);

// Text of a notebook tab or status line, for BKM_QUERYTABTEXT and
// BKM_QUERYSTATUSLINETEXT (mp2); the result is the text's length.
struct BOOKTEXT {
  char* pString;
  ULONG textLen;
};

// ---------------------------------------------------------------- file dialog
#define FDS_CENTER 0x00000001UL
#define FDS_CUSTOM 0x00000002UL
#define FDS_FILTERUNION 0x00000004UL
#define FDS_HELPBUTTON 0x00000008UL
#define FDS_APPLYBUTTON 0x00000010UL
#define FDS_PRELOAD_VOLINFO 0x00000020UL
#define FDS_MODELESS 0x00000040UL
#define FDS_INCLUDE_EAS 0x00000080UL
#define FDS_OPEN_DIALOG 0x00000100UL
#define FDS_SAVEAS_DIALOG 0x00000200UL
#define FDS_MULTIPLESEL 0x00000400UL
#define FDS_ENABLEFILELB 0x00000800UL
// Not of the original set: the dialog picks a directory instead of a file
// (the layer's stand-in for a custom directory template).
#define FDS_DIRECTORY_DIALOG 0x00010000UL

#define TOL_FILEDLG_MAXPATH 260

struct FILEDLG {
  ULONG cbSize;
  ULONG fl;
  ULONG ulUser;
  LONG lReturn;  // DID_OK or DID_CANCEL once the dialog has ended
  LONG lSRC;
  const char* pszTitle;
  const char* pszOKButton;
  PFNWP pfnDlgProc;
  const char* pszIType;
  const char* pszIDrive;  // initial drive (unused on this platform) or directory
  HMODULE hMod;
  char szFullFile[TOL_FILEDLG_MAXPATH];  // in: initial name; out: the chosen one
  ULONG usDlgId;
};

// Runs the file dialog modally on the GUI thread; returns a non-zero handle
// when the dialog could be shown, with the outcome in pfild->lReturn.
HWND WinFileDlg(HWND hwndParent, HWND hwndOwner, FILEDLG* pfild);
