// Desktop objects, the stand-in for the shell's object layer: objects are
// named by object ids such as "<WP_DESKTOP>" and live in the file system.
// "<WP_DESKTOP>" is the desktop directory; a folder object is a directory;
// a URL object is a link file of the desktop-entry kind (Type=Link). The
// objects a program creates are recorded, id and path, so that any program
// of the same user finds them again. Opening starts the desktop's opener.
//
// Free of any toolkit: console programs build this file on its own.
#pragma once

#include "os2def.h"

typedef LHANDLE HOBJECT;

// What WinCreateObject does when an object of the same id exists.
#define CO_FAILIFEXISTS 0
#define CO_REPLACEIFEXISTS 1
#define CO_UPDATEIFEXISTS 2

#define OPEN_DEFAULT 0
#define OPEN_CONTENTS 1

// An object id ("<...>") or an absolute path of an existing file or
// directory; 0 when there is no such object. Handles are valid in the
// calling process only.
HOBJECT WinQueryObject(const char* pszObjectID);
// Classes "WPFolder" and "WPUrl"; the setup string is "KEY=VALUE;..." with
// OBJECTID, URL (WPUrl) and OPEN (open once created) understood. The
// location is a folder object's id or path. Updating keeps the object's id
// and its place and takes the new settings.
HOBJECT WinCreateObject(const char* pszClassName, const char* pszTitle, const char* pszSetupString,
                        const char* pszLocation, ULONG ulFlags);
// Opens the object without waiting: a folder or file with the opener, a URL
// object's address with the opener. FALSE when the opener cannot start.
BOOL WinOpenObject(HOBJECT hObject, ULONG ulView, BOOL fFlag);
// The object's file-system path; FALSE when the handle is unknown or the
// path does not fit, and then the buffer is left untouched.
BOOL WinQueryObjectPath(HOBJECT hObject, char* pszPathName, ULONG ulSize);

// Starts a program without waiting for it: the command's words (split at
// blanks, never given to a shell), then pszArg as one more argument.
// Returns 0, or the system's error number when it could not be started.
// The child's exit is collected in the background.
APIRET TolStartCommand(const char* pszCommand, const char* pszArg);
// Set by a front end that can show a file itself (the terminal one, as
// text): without a display, TolStartCommand hands it files instead of
// starting a viewer.
extern BOOL (*pfnTolShowFile)(const char* pszPath);

// The command that opens objects: $TOLVANE_OPENER, else "xdg-open".
const char* TolQueryOpener(void);
