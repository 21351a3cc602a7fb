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

// The options, one row each: what --help lists, the manual documents and
// the completion offers.
static const struct {
  const char* pszName;
  const char* pszHelp;
} aOptions[] = {
    {"--help", "print this help and exit"},
    {"--version", "print the version and exit"},
    {"--", "the next argument is the object id, even if it begins with \"-\""},
};

static int PrintHelp(void) {
  std::printf(
      "Usage: WpLocate <object id>\n"
      "Prints the file-system path of the desktop object with the given id,\n"
      "for example WpLocate \"<WP_DESKTOP>\".\n\n");
  for (const auto& opt : aOptions) std::printf("  %-11s %s\n", opt.pszName, opt.pszHelp);
  std::printf(
      "\nExit status:\n"
      "  0   the path was printed\n"
      "  1   no object with that id (nothing on standard output)\n"
      "  2   a usage error: no argument, or an unknown option\n"
      "\nEnvironment:\n"
      "  XDG_DESKTOP_DIR  the desktop directory (else the one of user-dirs.dirs,\n"
      "                   else ~/Desktop)\n"
      "  XDG_DATA_HOME    where the record of created objects is kept\n"
      "                   (default: ~/.local/share)\n");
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

// Without an object id the usage line goes to standard output, as it always
// has; the status tells a script that it asked wrongly.
int main(int argc, char* argv[]) {
  if (argc <= 1) {
    std::printf("%s", szUsage);
    return 2;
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
      return 2;
    }
    return Locate(argv[2]);
  }
  return UnknownOption(pszFirst);
}
