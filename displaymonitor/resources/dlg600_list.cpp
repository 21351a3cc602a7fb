// Dialog template 600: the List page.
#include "../../platform/pm.h"
#include "../tolid.h"

// Describes a list page with a text beside the list and two buttons, then registers it during
// static initialization. Rows flow from the control table through the template to the registration
// call.
static const DLGCONTROL aControls[] = {
    {IDC_LISTDESCRIPTION, WC_STATIC, "Select an item from the list",
     SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK | WS_GROUP | WS_VISIBLE, 124, 26, 130, 76, "10.Helv",
     0},
    {IDC_LISTCLOSE, WC_BUTTON, "~Close", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 4, 2,
     40, 14, "10.Helv", 0},
    {IDC_LISTBUTTONTWO, WC_BUTTON, "~Edit", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE,
     54, 2, 40, 14, "10.Helv", 0},
    {IDC_LISTLIST, WC_LISTBOX, "", LS_HORZSCROLL | WS_TABSTOP | WS_VISIBLE, 4, 26, 120, 76,
     "10.Helv", 0},
};

// Both this template and its table are static, so the registered address stays valid until the
// program ends.
static const DLGTEMPLATE dlgList = {
    IDD_LISTPAGE, "List Page", WS_CLIPSIBLINGS | WS_SAVEBITS,         20, 46, 280, 120,
    "10.Helv",    aControls,   sizeof aControls / sizeof aControls[0]};

static const int fRegistered = (TolRegisterDialogTemplate(&dlgList), 1);
