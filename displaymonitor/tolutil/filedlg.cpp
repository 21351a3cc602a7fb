// The file-dialog state that the Log and Query pages share for the whole run.
#include "../tolutil.h"

FILEDLG fild = {};
char szFileDrive[TOL_PATHMAX] = "";
char szFileDir[TOL_PATHMAX] = "";
