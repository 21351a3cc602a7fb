// Dialog template 300: the Query page.
#include "../../platform/pm.h"
#include "../tolid.h"

// Describes a page that asks for one line of text, with a prompt, an entry field, OK and Browse,
// and registers it during static initialization. Entry field and Browse share the bottom row: the
// field spans 60 to 220, Browse 230 to 270.
static const DLGCONTROL aControls[] = {
    {IDC_QUERYTEXT, WC_STATIC, "",
     SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK | WS_GROUP | WS_VISIBLE, 4, 26, 58, 8, "10.Helv",
     CLR_BLACK},
    {IDC_QUERYENTRY, WC_ENTRYFIELD, "", ES_AUTOSCROLL | ES_MARGIN | WS_TABSTOP | WS_VISIBLE, 60, 4,
     160, 11, "10.Helv", 0},
    {IDC_OK, WC_BUTTON, "O~K", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 4, 2, 40, 14,
     "10.Helv", 0},
    {IDC_QUERYBROWSE, WC_BUTTON, "~Browse", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 230, 2, 40, 14,
     "10.Helv", 0},
};

// Takes its count from the array, here 4, so rows can be added without touching it.
static const DLGTEMPLATE dlgQuery = {
    IDD_QUERYPAGE, "Query Page", WS_CLIPSIBLINGS | WS_SAVEBITS,         20, 46, 280, 120,
    "10.Helv",     aControls,    sizeof aControls / sizeof aControls[0]};

static const int fRegistered = (TolRegisterDialogTemplate(&dlgQuery), 1);
