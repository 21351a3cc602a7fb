// The Qt window system as a module of the monitor (libtolvane-qt.so): its
// one exported function hands the program the table of its functions.
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include "../core/winsysmod.h"
#include "pmint.h"

static BOOL HasWaylandPlatform(void) {
  QDir dir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
  return dir.entryList(QStringList() << "libqwayland*.so", QDir::Files).isEmpty() ? FALSE : TRUE;
}

extern "C" __attribute__((visibility("default"))) const TOLWINSYS* TolQtWindowSystem(void) {
  static const TOLWINSYS ws = TOL_WINSYS_TABLE(Qt, HasWaylandPlatform);
  return &ws;
}
