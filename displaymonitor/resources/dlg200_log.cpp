// Dialog template 200: the Log page.
#include "../../platform/pm.h"
#include "../tolid.h"

// Lays out a read-only log text above two buttons and registers the page during static
// initialization, with no call from elsewhere.
static const DLGCONTROL aControls[] = {
    {IDC_LOGTEXT, WC_MLE, "",
     MLS_READONLY | MLS_WORDWRAP | MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL | WS_GROUP | WS_TABSTOP |
         WS_VISIBLE,
     5, 18, 273, 94, "10.Helv", 0},
    {IDC_LOGCOPY, WC_BUTTON, "~Copy", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 5, 2, 40, 14,
     "10.Helv", 0},
    {IDC_LOGSAVEAS, WC_BUTTON, "Save ~As", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 50, 2, 40, 14,
     "10.Helv", 0},
};

// The control count comes from the array's size, here 3, so a new row needs no change here.
static const DLGTEMPLATE dlgLog = {
    IDD_LOGPAGE, "Log Page", WS_CLIPSIBLINGS | WS_SAVEBITS,         0, 0, 280, 120,
    "10.Helv",   aControls,  sizeof aControls / sizeof aControls[0]};

// The comma expression drops the call's result and yields 1, which gives the initializer a value.
static const int fRegistered = (TolRegisterDialogTemplate(&dlgLog), 1);
