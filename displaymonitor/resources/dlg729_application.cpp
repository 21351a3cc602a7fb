// Dialog template 729: the Application page.
#include "../../platform/pm.h"
#include "../tolid.h"

// Describes the application page: message and status texts, action buttons, five category boxes, a
// list and a read-only description. The macros hold the styles shared by each kind of row, and the
// finished template is registered during static initialization.
#define APP_TEXT (SS_TEXT | DT_LEFT | DT_TOP | WS_VISIBLE)
#define APP_BUTTON (BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE)
// An auto check box flips its own state when clicked, so the page procedure only has to read the
// new state and never sets it in answer to the click.
#define APP_CHECK (BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE)

// The five boxes sit in one row inside the group box and nearly touch: Local ends at 4 + 38 = 42
// and Web starts at 44. A longer caption means moving the boxes to its right.
static const DLGCONTROL aControls[] = {
    {IDC_APPMESSAGELABEL, WC_STATIC, "Message:", APP_TEXT, 2, 4, 45, 8, "10.Helv", 0},
    {IDC_APPMESSAGE, WC_STATIC, "", APP_TEXT, 48, 4, 220, 8, "10.Helv", 0},
    {IDC_APPSTATUS, WC_STATIC, "Status: Initializing", APP_TEXT, 202, 16, 76, 8, "10.Helv", 0},
    {IDC_APPCOUNT, WC_STATIC, "0 items", APP_TEXT, 152, 16, 45, 8, "10.Helv", 0},
    {IDC_APPSETTINGS, WC_BUTTON, "Settings", APP_BUTTON, 102, 16, 45, 12, "10.Helv", 0},
    {IDC_APPREFRESH, WC_BUTTON, "Refresh", APP_BUTTON, 52, 16, 45, 12, "10.Helv", 0},
    {IDC_APPINSTALL, WC_BUTTON, "Install", APP_BUTTON, 2, 16, 45, 12, "10.Helv", 0},
    {IDC_APPCATEGORIES, WC_STATIC, "Applications to include", SS_GROUPBOX | WS_VISIBLE, 2, 32, 280,
     18, "10.Helv", 0},
    {IDC_APPLOCAL, WC_BUTTON, "Local", APP_CHECK, 4, 34, 38, 8, "10.Helv", 0},
    {IDC_APPWEB, WC_BUTTON, "Web", APP_CHECK, 44, 34, 38, 8, "10.Helv", 0},
    {IDC_APPUPTODATE, WC_BUTTON, "Up to Date", APP_CHECK, 84, 34, 60, 8, "10.Helv", 0},
    {IDC_APPUPDATEAVAIL, WC_BUTTON, "Update Available", APP_CHECK, 146, 34, 74, 8, "10.Helv", 0},
    {IDC_APPNOTINSTALLED, WC_BUTTON, "Not Installed", APP_CHECK, 222, 34, 57, 8, "10.Helv", 0},
    {IDC_APPDESCRIPTION, WC_MLE, "Welcome to Tolvane Special!",
     MLS_READONLY | MLS_WORDWRAP | MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL | WS_TABSTOP | WS_VISIBLE,
     134, 52, 144, 116, "10.Helv", 0},
    {IDC_APPLIST, WC_LISTBOX, "", LS_HORZSCROLL | WS_TABSTOP | WS_VISIBLE, 4, 52, 120, 116,
     "10.Helv", 0},
};

static const DLGTEMPLATE dlgApplication = {
    IDD_APPLICATIONPAGE, "Application Page", WS_CLIPSIBLINGS | WS_SAVEBITS,         0, 0, 280, 150,
    "10.Helv",           aControls,          sizeof aControls / sizeof aControls[0]};

// Only the address is passed, which works because the template has static storage.
static const int fRegistered = (TolRegisterDialogTemplate(&dlgApplication), 1);
