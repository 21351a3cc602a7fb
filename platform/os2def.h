// Basic types and constants of the platform layer.
//
// The monitor's modules are written against this small, self-declared API in
// the style of the system they were designed for: handles, message
// parameters, return codes. Nothing here includes a toolkit header.
#pragma once

#include <cstddef>
#include <cstdint>

typedef unsigned long ULONG;
typedef long LONG;
typedef unsigned short USHORT;
typedef short SHORT;
typedef unsigned char UCHAR;
typedef char CHAR;
typedef int BOOL;
typedef ULONG APIRET;
typedef char* PSZ;
typedef const char* PCSZ;
typedef void* PVOID;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles are opaque numbers handed out by the layer; 0 is never a valid one.
typedef uintptr_t LHANDLE;
typedef LHANDLE HWND;
typedef LHANDLE HAB;
typedef LHANDLE HMQ;
typedef LHANDLE HPS;
typedef LHANDLE HEV;
typedef LHANDLE HPIPE;
typedef LHANDLE HTIMER;
typedef LHANDLE HMODULE;
typedef LHANDLE HFILE;
typedef ULONG TID;

typedef void* MPARAM;
typedef void* MRESULT;

#define MPVOID ((MPARAM)0)
#define MPFROMP(p) ((MPARAM)(p))
#define MPFROMHWND(h) ((MPARAM)(uintptr_t)(h))
#define MPFROMLONG(l) ((MPARAM)(uintptr_t)(ULONG)(l))
#define MPFROMSHORT(s) ((MPARAM)(uintptr_t)(USHORT)(s))
#define MPFROM2SHORT(s1, s2) \
  ((MPARAM)(uintptr_t)(((ULONG)(USHORT)(s1)) | (((ULONG)(USHORT)(s2)) << 16)))
#define PVOIDFROMMP(mp) ((void*)(mp))
#define HWNDFROMMP(mp) ((HWND)(uintptr_t)(mp))
#define LONGFROMMP(mp) ((ULONG)(uintptr_t)(mp))
#define SHORT1FROMMP(mp) ((USHORT)(uintptr_t)(mp))
#define SHORT2FROMMP(mp) ((USHORT)(((uintptr_t)(mp)) >> 16))
#define MRFROMLONG(l) ((MRESULT)(intptr_t)(LONG)(l))
#define MRFROMP(p) ((MRESULT)(p))
#define MRFROMSHORT(s) ((MRESULT)(intptr_t)(SHORT)(s))
#define LONGFROMMR(mr) ((LONG)(intptr_t)(mr))
#define SHORT1FROMMR(mr) ((USHORT)(uintptr_t)(mr))

typedef MRESULT (*PFNWP)(HWND, ULONG, MPARAM, MPARAM);

struct QMSG {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  ULONG time;
};

struct POINTL {
  LONG x;
  LONG y;
};

struct RECTL {
  LONG xLeft;
  LONG yBottom;
  LONG xRight;
  LONG yTop;
};

struct SWP {
  ULONG fl;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  HWND hwndInsertBehind;
  HWND hwnd;
};
typedef SWP* PSWP;

// Return codes used by the layer (the values of the original system).
#define NO_ERROR 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_TOO_MANY_OPEN_FILES 4
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_PARAMETER 87
#define ERROR_BROKEN_PIPE 109
#define ERROR_MORE_DATA 234
#define ERROR_DUPLICATE_NAME 285
#define ERROR_TOO_MANY_POSTS 298
#define ERROR_ALREADY_POSTED 299
#define ERROR_TS_SEMHANDLE 323
#define ERROR_TS_NOTIMER 324
#define ERROR_TIMEOUT 640
#define ERROR_SEM_TIMEOUT 121
#define ERROR_NO_DATA 232
#define ERROR_PIPE_NOT_CONNECTED 233
#define ERROR_INTERRUPT 95

#define SEM_INDEFINITE_WAIT ((ULONG)-1)
#define DC_SEM_SHARED 1
