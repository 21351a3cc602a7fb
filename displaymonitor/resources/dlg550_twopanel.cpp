// Dialog template 550: the Two Panel page.
#include "../../platform/pm.h"
#include "../tolid.h"

// Lays out a two-panel selection page as constant data and registers it during static
// initialization. The control table feeds the template, and the template's address is what gets
// registered.
static const DLGCONTROL aControls[] = {
    {IDC_TPMESSAGE, WC_STATIC, "Double click to choose item.",
     SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK | WS_GROUP | WS_VISIBLE, 4, 100, 254, 20, "10.Helv",
     0},
    {IDC_TPDESCRIPTION, WC_STATIC, "Select an item from the list",
     SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK | WS_GROUP | WS_VISIBLE, 134, 20, 130, 76, "10.Helv",
     0},
    {IDC_TPOK, WC_BUTTON, "O~K", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 4, 2, 40, 14,
     "10.Helv", 0},
    {IDC_TPCANCEL, WC_BUTTON, "~Cancel", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 54,
     2, 40, 14, "10.Helv", 0},
    {IDC_TPLIST, WC_LISTBOX, "", LS_OWNERDRAW | LS_HORZSCROLL | WS_TABSTOP | WS_VISIBLE, 4, 20, 120,
     76, "10.Helv", 0},
};

// The count comes from the table itself, five rows giving 5, so a row added above needs no second
// edit here.
static const DLGTEMPLATE dlgTwoPanel = {
    IDD_TWOPANELPAGE, "Two Panel Page", WS_CLIPSIBLINGS | WS_SAVEBITS,         20, 46, 280, 120,
    "10.Helv",        aControls,        sizeof aControls / sizeof aControls[0]};

// The comma expression drops the call's result and yields 1, which gives the call an initializer
// to run in.
static const int fRegistered = (TolRegisterDialogTemplate(&dlgTwoPanel), 1);
