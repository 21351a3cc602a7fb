// Dialog template 400: the Message page.
#include "../../platform/pm.h"
#include "../tolid.h"

// Describes a page that shows a message with OK and Cancel, and registers it during static
// initialization. The text is a read-only multi-line field, so long lines wrap and the user cannot
// edit them.
static const DLGCONTROL aControls[] = {
    {IDC_MESSAGETEXT, WC_MLE, "",
     MLS_READONLY | MLS_BORDER | MLS_WORDWRAP | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 4, 26, 58, 8,
     "8.Helv", CLR_BLACK},
    {IDC_OK, WC_BUTTON, "O~K", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 4, 2, 40, 14,
     "10.Helv", 0},
    {IDC_CANCEL, WC_BUTTON, "~Cancel", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 54, 2,
     40, 14, "10.Helv", 0},
};

static const DLGTEMPLATE dlgMessage = {
    IDD_MESSAGEPAGE, "Message Page", WS_CLIPSIBLINGS | WS_SAVEBITS,         20, 46, 280, 120,
    "10.Helv",       aControls,      sizeof aControls / sizeof aControls[0]};

// Template and controls are static, so the address passed here stays valid for the whole run.
static const int fRegistered = (TolRegisterDialogTemplate(&dlgMessage), 1);
