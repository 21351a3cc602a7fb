// The resources the monitor's modules register at start-up: dialog
// templates (DosGetResource) and bitmaps, for whichever window system runs.
// Registration runs during static initialisation, before a window system
// is chosen, so the registry is the program's own.
#include <map>

#include "../dos.h"
#include "../pm.h"
#include "winsys.h"

namespace {

std::map<ULONG, const DLGTEMPLATE*>& Templates() {
  static std::map<ULONG, const DLGTEMPLATE*> m;
  return m;
}

struct Bitmap {
  const void* pb;
  ULONG cb;
};
std::map<ULONG, Bitmap>& Bitmaps() {
  static std::map<ULONG, Bitmap> m;
  return m;
}

}  // namespace

void TolRegisterDialogTemplate(const DLGTEMPLATE* pTemplate) {
  Templates()[pTemplate->id] = pTemplate;
}

APIRET DosGetResource(HMODULE, ULONG idType, ULONG idName, PVOID* ppb) {
  *ppb = nullptr;
  if (idType != RT_DIALOG) return ERROR_INVALID_PARAMETER;
  auto it = Templates().find(idName);
  if (it == Templates().end()) return ERROR_FILE_NOT_FOUND;
  *ppb = (PVOID)it->second;
  return NO_ERROR;
}

APIRET DosFreeResource(PVOID) { return NO_ERROR; }

void TolRegisterBitmapResource(ULONG id, const void* pbData, ULONG cbData) {
  Bitmaps()[id] = Bitmap{pbData, cbData};
}

namespace pmcore {

bool BitmapResource(ULONG id, const void** ppb, ULONG* pcb) {
  auto it = Bitmaps().find(id);
  if (it == Bitmaps().end()) return false;
  *ppb = it->second.pb;
  *pcb = it->second.cb;
  return true;
}

}  // namespace pmcore
