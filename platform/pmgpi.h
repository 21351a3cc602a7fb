// Presentation spaces and the drawing calls of owner-drawn controls.
//
// A presentation space has its origin at the lower-left corner of the window
// it draws on, y growing upwards, one unit per pixel. Points given to the
// line and box calls are inclusive; the rectangles of WinFillRect and
// WinDrawText include their left and bottom edges and exclude their right and
// top edges, as the item rectangles of OWNERITEM do.
#pragma once

#include "pm.h"

// ---------------------------------------------------------------- colours
// Colour indexes beyond those of pm.h, and the system colours.
#define CLR_DEFAULT (-3L)
#define CLR_PINK 3L
#define CLR_GREEN 4L
#define CLR_CYAN 5L
#define CLR_YELLOW 6L
#define CLR_DARKGRAY 8L
#define CLR_DARKBLUE 9L
#define CLR_DARKRED 10L
#define CLR_DARKPINK 11L
#define CLR_DARKGREEN 12L
#define CLR_DARKCYAN 13L
#define CLR_BROWN 14L
#define CLR_PALEGRAY 15L

#define SYSCLR_ENTRYFIELD (-47L)

// ---------------------------------------------------------------- drawing
#define DRO_FILL 1L
#define DRO_OUTLINE 2L
#define DRO_OUTLINEFILL 3L

#define GPI_ERROR 0L
#define GPI_OK 1L

// Font metrics of a presentation space's current font, in pixels.
struct FONTMETRICS {
  char szFamilyname[32];
  char szFacename[32];
  LONG lEmHeight;
  LONG lXHeight;
  LONG lMaxAscender;
  LONG lMaxDescender;
  LONG lInternalLeading;
  LONG lExternalLeading;
  LONG lAveCharWidth;
  LONG lMaxCharInc;
  LONG lMaxBaselineExt;  // maximum ascender plus maximum descender
};

// What an owner-drawn list box tells its owner. WM_MEASUREITEM: mp1 = control
// id, mp2 = item index; the answer is MRFROM2SHORT(height, width), a width
// of 0 leaving it to the list box. WM_DRAWITEM: mp1 = control id, mp2 = the
// OWNERITEM*; the answer is TRUE when the owner has drawn the item, FALSE to
// have the list box draw it. When fsState and fsStateOld differ after a
// drawn item, the list box inverts the item to show the selection.
struct OWNERITEM {
  HWND hwnd;      // the list box
  HPS hps;        // presentation space of the list box, valid during the call
  ULONG fsState;  // TRUE when the item is selected
  ULONG fsAttribute;
  ULONG fsStateOld;  // the selection state the item is shown with now
  ULONG fsAttributeOld;
  RECTL rclItem;  // the item's rectangle in list box coordinates
  LONG idItem;    // the item's index
  ULONG hItem;    // the item's handle (LM_SETITEMHANDLE)
};
typedef OWNERITEM* POWNERITEM;

#ifndef MRFROM2SHORT
#define MRFROM2SHORT(s1, s2) \
  ((MRESULT)(uintptr_t)(((ULONG)(USHORT)(s1)) | (((ULONG)(USHORT)(s2)) << 16)))
#endif
#ifndef SHORT2FROMMR
#define SHORT2FROMMR(mr) ((USHORT)(((uintptr_t)(mr)) >> 16))
#endif

// A presentation space for a window, for queries such as the font metrics;
// release it with WinReleasePS. Drawing on it has no effect.
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);

BOOL GpiQueryFontMetrics(HPS hps, LONG cbMetrics, FONTMETRICS* pfm);
BOOL GpiSetColor(HPS hps, LONG lColor);
LONG GpiQueryColor(HPS hps);
BOOL GpiSetCurrentPosition(HPS hps, const POINTL* pptl);
BOOL GpiMove(HPS hps, const POINTL* pptl);
// A line from the current position to pptl, which becomes the current position.
LONG GpiLine(HPS hps, const POINTL* pptl);
// A box with the current position and pptl as opposite corners; rounding is
// not supported (square corners are drawn whatever lHRound and lVRound say).
LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptl, LONG lHRound, LONG lVRound);
// Fixed-point numbers: 16 bits of integer, 16 of fraction.
typedef LONG FIXED;
#define MAKEFIXED(intpart, fractpart) ((FIXED)(((LONG)(intpart) << 16) + (USHORT)(fractpart)))
// A full circle around the current position with the default arc
// parameters, its radius fxMultiplier pixels; outlined and/or filled.
LONG GpiFullArc(HPS hps, LONG lControl, FIXED fxMultiplier);
BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor);
// The mark of a check box as the desktop's own check boxes show it, at the
// size they show it, centred in prcl; ticked when fChecked. Owner-drawn
// check items use it so that they look like the check box controls beside
// them. A text front end draws its check box look, "[X]" or "[ ]", with
// the tick in the cell at prcl's middle.
BOOL WinDrawCheckBox(HPS hps, const RECTL* prcl, BOOL fChecked);
// Draws cchText bytes of pchText (all up to the NUL when cchText is -1) in
// prcl; DT_LEFT/DT_CENTER/DT_RIGHT, DT_TOP/DT_VCENTER/DT_BOTTOM, DT_ERASERECT
// (fill prcl with clrBack first). Returns the number of bytes drawn.
LONG WinDrawText(HPS hps, LONG cchText, const char* pchText, RECTL* prcl, LONG clrFore,
                 LONG clrBack, ULONG flCmd);
