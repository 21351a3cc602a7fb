// The display check before the toolkit starts: without a display its X
// platform aborts the process, so the monitor asks first and says what is
// wrong instead. It loads no toolkit: the terminal and headless runs must
// not pay for one.
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../pm.h"
#include "winsysmod.h"

// The X connection is opened through the same library the toolkit uses, so
// that the answer is the one the toolkit would get. It stays open: when the
// last client of a server leaves, the server resets (or, started with
// -terminate, ends), and the toolkit's own connection a moment later would
// find it gone or be dropped with the reset.
static bool CanOpenDisplay(const char* pszDisplay) {
  static bool fKept = false;
  if (fKept) return true;
  void* pLib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!pLib) return true;  // no way to ask: the toolkit decides
  typedef void* (*PFNCONNECT)(const char*, int*);
  typedef int (*PFNHASERROR)(void*);
  typedef void (*PFNDISCONNECT)(void*);
  auto pfnConnect = (PFNCONNECT)dlsym(pLib, "xcb_connect");
  auto pfnHasError = (PFNHASERROR)dlsym(pLib, "xcb_connection_has_error");
  auto pfnDisconnect = (PFNDISCONNECT)dlsym(pLib, "xcb_disconnect");
  bool fOpen = true;
  if (pfnConnect && pfnHasError && pfnDisconnect) {
    void* pConn = pfnConnect(pszDisplay, nullptr);
    fOpen = pfnHasError(pConn) == 0;
    if (fOpen) return fKept = true;  // the library stays loaded for the connection
    pfnDisconnect(pConn);
  }
  dlclose(pLib);
  return fOpen;
}

// Whether a Wayland compositor takes connections on the socket the
// session names (an absolute path, or a name in XDG_RUNTIME_DIR, as the
// toolkit's Wayland platform looks for it). Asked before the desktop module
// is opened: a session whose compositor is gone must not load the toolkit
// only to fall back to the terminal.
static bool CanConnectWayland(const char* pszName) {
  std::string strPath = pszName;
  if (pszName[0] != '/') {
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    if (!pszRuntime || !*pszRuntime) return false;
    strPath = std::string(pszRuntime) + "/" + pszName;
  }
  sockaddr_un sa{};
  if (strPath.size() >= sizeof sa.sun_path) return false;
  sa.sun_family = AF_UNIX;
  std::memcpy(sa.sun_path, strPath.c_str(), strPath.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return true;  // no way to ask: the toolkit decides
  // A compositor whose queue of connections is full is there all the same.
  bool fOpen = connect(fd, (const sockaddr*)&sa, sizeof sa) == 0 || errno == EAGAIN;
  close(fd);
  return fOpen;
}

BOOL WinQueryDisplay(char* pszWhy, ULONG cbWhy) {
  const char* pszPlatform = std::getenv("QT_QPA_PLATFORM");
  if (pszPlatform && *pszPlatform && std::strncmp(pszPlatform, "xcb", 3) != 0) return TRUE;
  // A Wayland session is served by the toolkit's Wayland platform when it is
  // installed; without it the toolkit falls back to X.
  const char* pszWayland = std::getenv("WAYLAND_DISPLAY");
  if ((!pszPlatform || !*pszPlatform) && pszWayland && *pszWayland &&
      CanConnectWayland(pszWayland) && TolQtHasWaylandPlatform())
    return TRUE;
  const char* pszDisplay = std::getenv("DISPLAY");
  if (!pszDisplay || !*pszDisplay) {
    std::snprintf(pszWhy, cbWhy, "DISPLAY is not set");
    return FALSE;
  }
  if (!CanOpenDisplay(pszDisplay)) {
    std::snprintf(pszWhy, cbWhy, "cannot open display %s", pszDisplay);
    return FALSE;
  }
  return TRUE;
}
