// Dialog template 350: the Choice page.
#include "../../platform/pm.h"
#include "../tolid.h"

// Describes a page offering up to five exclusive choices and registers it during static
// initialization. Only the first radio button has WS_GROUP, so all five form one group and picking
// one clears the others; WS_GROUP on a later one would split them. Presentation Manager measures y
// from the bottom, so the first choice, at 60, is the top one and each next sits 14 lower, down to
// 4.
static const DLGCONTROL aControls[] = {
    {IDC_CHOICETEXT, WC_STATIC, "",
     SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK | WS_GROUP | WS_VISIBLE, 4, 74, 58, 8, "10.Helv",
     CLR_BLACK},
    {IDC_CHOICE1, WC_BUTTON, "", BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE, 60, 60, 300, 11,
     "10.Helv", 0},
    {IDC_CHOICE1 + 1, WC_BUTTON, "", BS_AUTORADIOBUTTON | WS_VISIBLE, 60, 46, 300, 11, "10.Helv",
     0},
    {IDC_CHOICE1 + 2, WC_BUTTON, "", BS_AUTORADIOBUTTON | WS_VISIBLE, 60, 32, 300, 11, "10.Helv",
     0},
    {IDC_CHOICE1 + 3, WC_BUTTON, "", BS_AUTORADIOBUTTON | WS_VISIBLE, 60, 18, 300, 11, "10.Helv",
     0},
    {IDC_CHOICE5, WC_BUTTON, "", BS_AUTORADIOBUTTON | WS_VISIBLE, 60, 4, 300, 11, "10.Helv", 0},
    {IDC_OK, WC_BUTTON, "O~K", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 4, 2, 40, 14,
     "10.Helv", 0},
};

static const DLGTEMPLATE dlgChoice = {
    IDD_CHOICEPAGE, "Choice Page", WS_CLIPSIBLINGS | WS_SAVEBITS,         20, 46, 280, 120,
    "10.Helv",      aControls,     sizeof aControls / sizeof aControls[0]};

static const int fRegistered = (TolRegisterDialogTemplate(&dlgChoice), 1);
