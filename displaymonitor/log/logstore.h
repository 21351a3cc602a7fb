// The log store: the Log page's text, loaded from and saved to its file.
#pragma once

#include <string>

#include "../../platform/os2def.h"

#define TOL_LOGFILE "cd-log.txt"
extern LONG nLogSize;  // bytes put into the view so far
extern BOOL FirstUse;  // no line appended since start-up
// A relative name is taken in the program directory.
BOOL LoadLogFile(const char* pszTextFile);
// The same in the background: a thread reads the file and posts it piece by
// piece (UM_LOGLOADCHUNK, then UM_LOGLOADED), so that the main loop serves
// pages while the view fills. Lines logged meanwhile wait, in order, behind
// the stored log.
BOOL StartLogLoading(const char* pszTextFile);
BOOL LogLoading(void);                               // the stored log is not all in the view yet
void ImportLogChunk(char* pchChunk, ULONG cbChunk);  // UM_LOGLOADCHUNK
void FinishLogLoading(void);                         // UM_LOGLOADED
void ComposeLogText(const char* pszLogMessage, std::string* pstrText);
void AppendLogMessage(const std::string& strText);
// Replaces the file as a whole or not at all; on failure errno tells why.
BOOL SaveLogFile(const char* pszTextFile);
void CreateLogFileBuffer(PVOID pMleBuf, USHORT usMleBuf);
void ImportLogFile(LONG* plOffset, ULONG* pSize);
ULONG ExportLogFile(LONG* plOffset, ULONG* pSize);
ULONG GetLogFileLength(LONG* plOffset);
