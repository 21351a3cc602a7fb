// Resource ids of the display monitor: dialog templates, their controls,
// bitmaps and the icon. Each page's section lists its template's controls.
#pragma once

#define ID_TOLVANE_ICON 1

// ---------------------------------------------------------------- Log page
#define IDD_LOGPAGE 200
#define IDC_LOGTEXT 201
#define IDC_LOGCOPY 202
#define IDC_LOGSAVEAS 203

// ---------------------------------------------------------------- Help page
#define IDD_HELPPAGE 250
#define IDB_HELPPICTURE 251
#define IDC_HELPVERSION 253
#define IDC_HELPPICTURE 254
#define IDC_HELPOPEN 255
#define IDC_HELPMANUAL 256
#define IDC_HELPBUILDDATE 257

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
#define IDC_CHECKPROMPT 451
#define IDC_CHECKLIST 452
#define IDC_CHECKOK 453
#define IDC_CHECKINSTRUCTIONS 454
#define IDC_CHECKALL 455
#define IDC_CHECKNONE 456

#define IDD_RADIOLISTPAGE 500
#define IDC_RADIOPROMPT 501
#define IDC_RADIOLIST 502
#define IDC_RADIOOK 503
#define IDC_RADIOINSTRUCTIONS 504

// ---------------------------------------------------------------- Two Panel / List
#define IDD_TWOPANELPAGE 550
#define IDC_TPDESCRIPTION 551
#define IDC_TPOK 552
#define IDC_TPCANCEL 553
#define IDC_TPLIST 554
#define IDC_TPMESSAGE 555

#define IDD_LISTPAGE 600
#define IDC_LISTDESCRIPTION 601
#define IDC_LISTCLOSE 602
#define IDC_LISTBUTTONTWO 603
#define IDC_LISTLIST 604

// ---------------------------------------------------------------- Sequence page
#define IDD_SEQUENCEPAGE 700
#define IDC_SEQMESSAGE 701  // latest log line
#define IDC_SEQPROGRESSLABEL 702
#define IDC_SEQPROGRESS 703  // the progress ribbon (slider)
#define IDC_SEQAPPLICATION 704
#define IDC_SEQRESUME 705
#define IDC_SEQPAUSE 706
#define IDC_SEQSETTINGS 707
#define IDC_SEQEDIT 708
#define IDC_SEQSTART 709  // "Start", or "Stop" while a run is active
#define IDC_SEQLINE 711
#define IDC_SEQNAME 712
#define IDC_SEQLIST 713
#define IDC_SEQMESSAGELABEL 715
#define IDC_SEQDELETE 716
#define IDC_SEQIMPORT 717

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
#define IDC_APPMESSAGELABEL 730
#define IDC_APPMESSAGE 731
#define IDC_APPSTATUS 732
#define IDC_APPCOUNT 733
#define IDC_APPSETTINGS 734
#define IDC_APPREFRESH 735
#define IDC_APPINSTALL 736
#define IDC_APPDESCRIPTION 737
#define IDC_APPLIST 738
#define IDC_APPCATEGORIES 739
#define IDC_APPLOCAL 740
#define IDC_APPWEB 741
#define IDC_APPUPTODATE 742
#define IDC_APPUPDATEAVAIL 743
#define IDC_APPNOTINSTALLED 744

// ---------------------------------------------------------------- directory picker
#define IDD_PICKDIRECTORY 5500
