// Dialog template 250: the Help page.
#include "../../platform/pm.h"
#include "../tolid.h"

// Describes a page with a button for opening the manual, two lines of build information and a
// picture button, and registers it during static initialization. The version is a literal of its
// own, apart from TOLC_VERSION in client/tolclient.h, so a new version means changing both.
static const DLGCONTROL aControls[] = {
    {IDC_HELPOPEN, WC_BUTTON, "~Open", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 7, 40, 14,
     "10.Helv", 0},
    {IDC_HELPMANUAL, WC_STATIC, "User Manual", SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE,
     61, 9, 91, 8, "10.Helv", 0},
    {IDC_HELPBUILDDATE, WC_STATIC, "Build Date", SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE,
     7, 41, 165, 8, "10.Helv", 0},
    {IDC_HELPVERSION, WC_STATIC, "Tolvane Special version 0.67",
     SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE, 7, 53, 165, 8, "10.Helv", 0},
    {IDC_HELPPICTURE, WC_BUTTON, "#251", BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP | WS_VISIBLE, 7, 65,
     210, 60, nullptr, 0},
};

static const DLGTEMPLATE dlgHelp = {
    IDD_HELPPAGE, "Help Page", WS_CLIPSIBLINGS | WS_SAVEBITS,         0, 0, 280, 120,
    "10.Helv",    aControls,   sizeof aControls / sizeof aControls[0]};

// Stands last because initialization within a file follows definition order, so dlgHelp is
// complete when its address is passed.
static const int fRegistered = (TolRegisterDialogTemplate(&dlgHelp), 1);
