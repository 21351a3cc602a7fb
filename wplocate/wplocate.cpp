// WpLocate: prints the file-system path of a desktop object given its
// object id, for the installer scripts.
#include <climits>
#include <cstdio>

#include "../platform/wpobject.h"

int main(int argc, char* argv[]) {
  if (argc <= 1) {
    std::printf("usage: WpLocate <object id>\n");
    return 1;
  }
  char szPath[PATH_MAX];
  HOBJECT hObject = WinQueryObject(argv[1]);
  // Without a path nothing goes to standard output: a script reading it
  // must never take an error text for a place.
  if (!hObject || !WinQueryObjectPath(hObject, szPath, sizeof szPath)) {
    std::fprintf(stderr, "WpLocate: no object with the id %s\n", argv[1]);
    return 1;
  }
  std::printf("%s\n", szPath);
  return 0;
}
