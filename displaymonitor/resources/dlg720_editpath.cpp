// Dialog template 720: the Edit Path page.
#include "../../platform/pm.h"
#include "../tolid.h"

// Describes the page for editing a path: a list, a column of six buttons beside it and a text
// above. The template refers to the control table, and a static initializer registers the
// template.
#define EP_BUTTON (BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE)

// The list ends at x = 4 + 200 = 204, four units short of the buttons at 208; widening it further
// would run into them.
static const DLGCONTROL aControls[] = {
    {IDC_EPPROMOTE, WC_BUTTON, "Promote", EP_BUTTON, 208, 69, 40, 12, "10.Helv", 0},
    {IDC_EPDEMOTE, WC_BUTTON, "Demote", EP_BUTTON, 208, 56, 40, 12, "10.Helv", 0},
    {IDC_EPNEW, WC_BUTTON, "New", EP_BUTTON, 208, 43, 40, 12, "10.Helv", 0},
    {IDC_EPDELETE, WC_BUTTON, "Delete", EP_BUTTON, 208, 30, 40, 12, "10.Helv", 0},
    {IDC_EPSAVE, WC_BUTTON, "Save", EP_BUTTON, 208, 17, 40, 12, "10.Helv", 0},
    {IDC_EPDISCARD, WC_BUTTON, "Discard", EP_BUTTON, 208, 4, 40, 12, "10.Helv", 0},
    {IDC_EPLIST, WC_LISTBOX, "", LS_HORZSCROLL | WS_TABSTOP | WS_VISIBLE, 4, 4, 200, 100, "10.Helv",
     0},
    {IDC_EPTEXT, WC_STATIC, "Edit PATH", SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK | WS_VISIBLE, 4,
     108, 272, 38, "10.Helv", 0},
};

static const DLGTEMPLATE dlgEditPath = {
    IDD_EDITPATHPAGE, "Edit Path", WS_CLIPSIBLINGS | WS_SAVEBITS,         0, 0, 280, 150,
    "10.Helv",        aControls,   sizeof aControls / sizeof aControls[0]};

// The variable exists only so that its initializer makes the registration call.
static const int fRegistered = (TolRegisterDialogTemplate(&dlgEditPath), 1);
