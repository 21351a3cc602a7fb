// WpLocate: prints the file-system path of a desktop object given its
// object id, for the installer scripts.
//
// Only the first argument is looked at, as the scripts have always called
// it; object ids begin with "<", so a first argument that begins with "-"
// is an option.
#include <climits>
#include <cstdio>
#include <cstring>

#include "../platform/toltr.h"
#include "../platform/wpobject.h"
#include "helptext.h"

#ifndef TOL_VERSION_NUMBER
#define TOL_VERSION_NUMBER "0"
#endif

// The usage line a script that asked wrongly reads (in the user's language;
// English as it has always been).
static const char szUsage[] = TolTrNoop("Help", "usage: WpLocate <object id>\n");

// The options, one row each: what --help lists, the manual documents and
// the completion offers.
static const struct {
  const char* pszName;
  const char* pszHelp;
} aOptions[] = {
    {"--help", TolTrNoop("Help", "print this help and exit")},
    {"--version", TolTrNoop("Help", "print the version and exit")},
    {"--", TolTrNoop("Help", "the next argument is the object id, even if it begins with \"-\"")},
};

static int PrintHelp(void) {
  std::fputs(TolTr("Help", "Usage: WpLocate <object id>\n"), stdout);
  std::fputs(TolTr("Help",
                   "Prints the file-system path of the desktop object with the given id,\n"
                   "for example WpLocate \"<WP_DESKTOP>\".\n\n"),
             stdout);
  for (const auto& opt : aOptions) TolPrintHelpEntry(opt.pszName, opt.pszHelp);
  std::printf("\n%s\n", TolTr("Help", "Exit status:"));
  TolPrintHelpEntry("0", TolTrNoop("Help", "the path was printed"), 6);
  TolPrintHelpEntry("1", TolTrNoop("Help", "no object with that id (nothing on standard output)"),
                    6);
  TolPrintHelpEntry("2", TolTrNoop("Help", "a usage error: no argument, or an unknown option"), 6);
  std::printf("\n%s\n", TolTr("Help", "Environment:"));
  TolPrintHelpEntry(
      "XDG_DESKTOP_DIR",
      TolTrNoop("Help", "the desktop directory (else the one of user-dirs.dirs, else ~/Desktop)"));
  TolPrintHelpEntry("XDG_DATA_HOME", TolTrNoop("Help",
                                               "where the record of created objects is kept "
                                               "(default: ~/.local/share)"));
  return 0;
}

static int UnknownOption(const char* pszArg) {
  std::fprintf(stderr, TolTr("Error", "WpLocate: unknown option %s\n"), pszArg);
  std::fputs(TolTr("Help", szUsage), stderr);
  return 2;
}

static int Locate(const char* pszId) {
  char szPath[PATH_MAX];
  HOBJECT hObject = WinQueryObject(pszId);
  // Without a path nothing goes to standard output: a script reading it
  // must never take an error text for a place.
  if (!hObject || !WinQueryObjectPath(hObject, szPath, sizeof szPath)) {
    std::fprintf(stderr, TolTr("Error", "WpLocate: no object with the id %s\n"), pszId);
    return 1;
  }
  std::printf("%s\n", szPath);
  return 0;
}

// Without an object id the usage line goes to standard output, as it always
// has; the status tells a script that it asked wrongly.
int main(int argc, char* argv[]) {
  if (argc <= 1) {
    std::fputs(TolTr("Help", szUsage), stdout);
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
      std::fputs(TolTr("Help", szUsage), stdout);
      return 2;
    }
    return Locate(argv[2]);
  }
  return UnknownOption(pszFirst);
}
