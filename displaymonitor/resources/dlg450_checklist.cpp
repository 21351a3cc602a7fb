// Dialog template 450: the Checklist page.
#include "../../platform/pm.h"
#include "../tolid.h"

// Describes a page for picking several items from a list, with OK, All and None, and registers it
// during static initialization. LS_MULTIPLESEL lets items be selected independently; LS_OWNERDRAW
// leaves painting them to the list's owner window, so the owner must handle the drawing messages.
// The buttons are 30 wide and 5 apart, ending at 104, just before the prompt at 110.
static const DLGCONTROL aControls[] = {
    {IDC_CHECKPROMPT, WC_STATIC, "Standard Catalog",
     SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE, 110, 4, 210, 10, "10.Helv", 0},
    {IDC_CHECKINSTRUCTIONS, WC_STATIC, "Choose one or more items from this list.",
     SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK | WS_GROUP | WS_VISIBLE, 4, 94, 270, 20, nullptr, 0},
    {IDC_CHECKOK, WC_BUTTON, "O~K", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 4, 2, 30,
     14, "10.Helv", 0},
    {IDC_CHECKALL, WC_BUTTON, "~All", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 39, 2,
     30, 14, "10.Helv", 0},
    {IDC_CHECKNONE, WC_BUTTON, "~None", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 74, 2,
     30, 14, "10.Helv", 0},
    {IDC_CHECKLIST, WC_LISTBOX, "", LS_MULTIPLESEL | LS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE, 4, 26,
     270, 76, "10.Helv", 0},
};

static const DLGTEMPLATE dlgChecklist = {
    IDD_CHECKLISTPAGE, "Checklist Page", WS_CLIPSIBLINGS | WS_SAVEBITS,         20, 46, 280, 120,
    "10.Helv",         aControls,        sizeof aControls / sizeof aControls[0]};

static const int fRegistered = (TolRegisterDialogTemplate(&dlgChecklist), 1);
