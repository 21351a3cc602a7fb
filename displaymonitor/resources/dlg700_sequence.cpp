// Dialog template 700: the Sequence page.
#include "../../platform/pm.h"
#include "../tolid.h"

// Describes the page that shows a running sequence, its progress and the buttons that act on it.
// The two style macros keep the rows uniform, the table feeds the template, and a static
// initializer registers the template.
#define SEQ_TEXT (SS_TEXT | DT_LEFT | DT_VCENTER | WS_VISIBLE)
#define SEQ_BUTTON (BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE)

// PM measures y upwards from the bottom edge, so Delete at 53 is the lowest button of its column
// and Start at 131 the highest. The column steps by 13, a 12-unit button and a gap of 1; a new
// button must keep that step or overlap its neighbour.
static const DLGCONTROL aControls[] = {
    {IDC_SEQMESSAGELABEL, WC_STATIC, "Message:", SEQ_TEXT, 2, 4, 45, 8, "10.Helv", 0},
    {IDC_SEQMESSAGE, WC_STATIC, "", SEQ_TEXT, 48, 4, 220, 8, "10.Helv", 0},
    {IDC_SEQPROGRESSLABEL, WC_STATIC, "Progress:", SEQ_TEXT, 2, 16, 55, 8, "10.Helv", 0},
    {IDC_SEQPROGRESS, WC_SLIDER, "", SLS_HORIZONTAL | SLS_READONLY | SLS_RIBBONSTRIP | WS_VISIBLE,
     58, 16, 220, 8, nullptr, 0},
    {IDC_SEQAPPLICATION, WC_STATIC, "Application:", SEQ_TEXT, 2, 28, 270, 8, "10.Helv", 0},
    {IDC_SEQLINE, WC_STATIC, "Line:", SEQ_TEXT, 132, 40, 100, 8, "10.Helv", 0},
    {IDC_SEQNAME, WC_STATIC, "Sequence:", SEQ_TEXT, 2, 40, 120, 8, "10.Helv", 0},
    {IDC_SEQDELETE, WC_BUTTON, "Delete", SEQ_BUTTON, 132, 53, 50, 12, "10.Helv", 0},
    {IDC_SEQIMPORT, WC_BUTTON, "Import", SEQ_BUTTON, 132, 66, 50, 12, "10.Helv", 0},
    {IDC_SEQRESUME, WC_BUTTON, "Resume", SEQ_BUTTON, 132, 79, 50, 12, "10.Helv", 0},
    {IDC_SEQPAUSE, WC_BUTTON, "Pause", SEQ_BUTTON, 132, 92, 50, 12, "10.Helv", 0},
    {IDC_SEQSETTINGS, WC_BUTTON, "Settings", SEQ_BUTTON, 132, 105, 50, 12, "10.Helv", 0},
    {IDC_SEQEDIT, WC_BUTTON, "Edit", SEQ_BUTTON, 132, 118, 50, 12, "10.Helv", 0},
    {IDC_SEQSTART, WC_BUTTON, "Start", SEQ_BUTTON, 132, 131, 50, 12, "10.Helv", 0},
    {IDC_SEQLIST, WC_LISTBOX, "", LS_HORZSCROLL | WS_VISIBLE | WS_TABSTOP, 4, 53, 120, 92,
     "10.Helv", 0},
};

// The page is 150 high; the list ends at 53 + 92 = 145, just inside it.
static const DLGTEMPLATE dlgSequence = {
    IDD_SEQUENCEPAGE, "Sequence Page", WS_CLIPSIBLINGS | WS_SAVEBITS,         0, 0, 280, 150,
    "10.Helv",        aControls,       sizeof aControls / sizeof aControls[0]};

static const int fRegistered = (TolRegisterDialogTemplate(&dlgSequence), 1);
