// Dialog template 500: the Radiolist page.
#include "../../platform/pm.h"
#include "../tolid.h"

// Describes a page for picking one item from a list and registers it during static initialization.
// Without LS_MULTIPLESEL the list box keeps at most one item selected; with LS_OWNERDRAW its owner
// window paints the items.
static const DLGCONTROL aControls[] = {
    {IDC_RADIOPROMPT, WC_STATIC, "Standard Catalog",
     SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE, 50, 4, 210, 10, "10.Helv", 0},
    {IDC_RADIOINSTRUCTIONS, WC_STATIC, "Choose one item from this list.",
     SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK | WS_GROUP | WS_VISIBLE, 4, 94, 270, 20, "10.Helv",
     0},
    {IDC_RADIOOK, WC_BUTTON, "O~K", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 4, 2, 40,
     14, "10.Helv", 0},
    {IDC_RADIOLIST, WC_LISTBOX, "", LS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE, 4, 26, 270, 76,
     "10.Helv", 0},
};

static const DLGTEMPLATE dlgRadiolist = {
    IDD_RADIOLISTPAGE, "Radiolist Page", WS_CLIPSIBLINGS | WS_SAVEBITS,         20, 46, 280, 120,
    "10.Helv",         aControls,        sizeof aControls / sizeof aControls[0]};

// No other file can refer to these static names, so the object file must be linked directly; a
// linker may skip it inside a static library.
static const int fRegistered = (TolRegisterDialogTemplate(&dlgRadiolist), 1);
