// WpLocate: prints the file-system path of a desktop object given its
// object id, for the installer scripts.
//
// Only the first argument is looked at, as the scripts have always called
// it; object ids begin with "<", so a first argument that begins with "-"
// is an option.
#include <climits>
#include <cstdio>
#include <cstring>

#include "../platform/wpobject.h"

#ifndef TOL_VERSION_NUMBER
#define TOL_VERSION_NUMBER "0"
#endif

static const char szUsage[] = "usage: WpLocate <object id>\n";

static int PrintHelp(void) {
  std::printf(
      "%s"
      "Prints the file-system path of the desktop object with the given id,\n"
      "for example WpLocate \"<WP_DESKTOP>\".\n\n"
      "  --help     print this help and exit\n"
      "  --version  print the version and exit\n\n"
      "Exit status: 0 the path was printed; 1 no argument, or no object with\n"
      "that id (nothing on standard output); 2 an unknown option.\n",
      szUsage);
  return 0;
}

static int UnknownOption(const char* pszArg) {
  std::fprintf(stderr, "WpLocate: unknown option %s\n%s", pszArg, szUsage);
  return 2;
}

static int Locate(const char* pszId) {
  char szPath[PATH_MAX];
  HOBJECT hObject = WinQueryObject(pszId);
  // Without a path nothing goes to standard output: a script reading it
  // must never take an error text for a place.
  if (!hObject || !WinQueryObjectPath(hObject, szPath, sizeof szPath)) {
    std::fprintf(stderr, "WpLocate: no object with the id %s\n", pszId);
    return 1;
  }
  std::printf("%s\n", szPath);
  return 0;
}

int main(int argc, char* argv[]) {
  if (argc <= 1) {
    std::printf("%s", szUsage);
    return 1;
  }
  const char* pszFirst = argv[1];
  if (pszFirst[0] != '-' || pszFirst[1] == 0) return Locate(pszFirst);
  if (std::strcmp(pszFirst, "--help") == 0) return PrintHelp();
  if (std::strcmp(pszFirst, "--version") == 0) {
    std::printf("WpLocate %s\n", TOL_VERSION_NUMBER);
    return 0;
  }
  if (std::strcmp(pszFirst, "--") == 0) {
    if (argc <= 2) {
      std::printf("%s", szUsage);
      return 1;
    }
    return Locate(argv[2]);
  }
  return UnknownOption(pszFirst);
}
