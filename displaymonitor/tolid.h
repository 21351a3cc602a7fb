// Resource ids of the display monitor: dialog templates, their controls,
// bitmaps and the icon. Each page's section lists its template's controls.
#pragma once

#define ID_TOLVANE_ICON 1

// ---------------------------------------------------------------- Log page
#define IDD_LOGPAGE 200

// ---------------------------------------------------------------- Help page
#define IDD_HELPPAGE 250
#define IDB_HELPPICTURE 251

// ---------------------------------------------------------------- Query page
#define IDD_QUERYPAGE 300
#define IDC_QUERYTEXT 301
#define IDC_QUERYENTRY 302
#define IDC_QUERYBROWSE 304

// Shared by the script-requested pages: their OK and Cancel buttons.
#define IDC_OK 303
#define IDC_CANCEL 305

// ---------------------------------------------------------------- Choice page
#define IDD_CHOICEPAGE 350
#define IDC_CHOICE1 351  // choice n is IDC_CHOICE1 + n - 1, up to 355
#define IDC_CHOICE5 355
#define IDC_CHOICETEXT 356

// ---------------------------------------------------------------- Message page
#define IDD_MESSAGEPAGE 400
#define IDC_MESSAGETEXT 401

// ---------------------------------------------------------------- Checklist / Radiolist
#define IDD_CHECKLISTPAGE 450
#define IDD_RADIOLISTPAGE 500

// ---------------------------------------------------------------- Two Panel / List
#define IDD_TWOPANELPAGE 550
#define IDD_LISTPAGE 600

// ---------------------------------------------------------------- Sequence page
#define IDD_SEQUENCEPAGE 700
#define IDC_SEQMESSAGE 701

// ---------------------------------------------------------------- Edit Path page
#define IDD_EDITPATHPAGE 720
#define IDC_EPPROMOTE 721
#define IDC_EPDEMOTE 722
#define IDC_EPNEW 723
#define IDC_EPDELETE 724
#define IDC_EPSAVE 725
#define IDC_EPDISCARD 726
#define IDC_EPLIST 727
#define IDC_EPTEXT 728

// ---------------------------------------------------------------- Application page
#define IDD_APPLICATIONPAGE 729
#define IDC_APPMESSAGE 731

// ---------------------------------------------------------------- directory picker
#define IDD_PICKDIRECTORY 5500
