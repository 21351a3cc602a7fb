// The monitor's name, version and the names it is found by, and the sizes
// that every module keeps to.
#pragma once

#define TOL_APPNAME "Tolvane Special"
#define TOL_TITLE "Tolvane Special Display Monitor"
#define TOL_VERSION "v0.67"
#define TOL_INFO "Tolvane Special v0.67"
#define TOL_SIGNATURE "@#Fennick:v0.67#@Tolvane Special display monitor"
#define TOL_PIPENAME "\\pipe\\tolvane"
#define TOL_SEMNAME "\\SEM32\\TOLVANESPECIAL"
#define TOL_WINPOS_KEY "Display Parameters"
#define TOL_PATHMAX 260
#define TOL_MSGMAX 60000                // one pipe message, and the reply with its NUL
#define TOL_ANSWERMAX (TOL_MSGMAX - 4)  // "dc=" and the NUL
#define TOL_THREADSTACK 65536
