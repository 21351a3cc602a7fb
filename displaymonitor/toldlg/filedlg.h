// The file dialog's state, shared by the Log page's Save As and the Query
// page's Browse: the next file dialog of either opens where the last file was
// chosen.
#pragma once

#include "../../platform/pm.h"
#include "../tolutil/identity.h"

extern FILEDLG fild;
extern char szFileDrive[TOL_PATHMAX];
extern char szFileDir[TOL_PATHMAX];
// Remembers the directory of a chosen file as the place where the next
// dialog opens; FALSE, with the place as it was, when it is too long to keep.
BOOL TolKeepFilePlace(const char* pszFile);
