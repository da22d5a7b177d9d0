/*
 * A host written in C90 that links mingw's import library, libquorvin.dll.a,
 * as most Windows hosts link one: every name that the header declares, the
 * dllimport data symbol among them, must be the DLL's own, the same that
 * GetProcAddress finds.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdio.h>

#include "quorvin.h"

static int failures = 0;

static void Check(int ok, const char *what) {
  if (!ok) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

/* True when `address` is what the DLL exports as `name`. */
static int IsExport(HMODULE module, const char *name, void (*address)(void)) {
  return address != NULL && address == (void (*)(void))GetProcAddress(module, name);
}

int main(void) {
  HMODULE module = GetModuleHandleA("quorvin.dll");
  TranslationTable **exported;
  Check(module != NULL, "quorvin.dll is loaded with the program");
  if (!module) return 1;

  Check(IsExport(module, "QuorvinCreate", (void (*)(void))QuorvinCreate), "QuorvinCreate");
  Check(IsExport(module, "QuorvinDestroy", (void (*)(void))QuorvinDestroy), "QuorvinDestroy");
  Check(IsExport(module, "QuorvinFind", (void (*)(void))QuorvinFind), "QuorvinFind");
  Check(IsExport(module, "QuorvinFormat", (void (*)(void))QuorvinFormat), "QuorvinFormat");
  Check(IsExport(module, "QuorvinFormatV", (void (*)(void))QuorvinFormatV), "QuorvinFormatV");
  Check(IsExport(module, "QuorvinCharset", (void (*)(void))QuorvinCharset), "QuorvinCharset");

  /* GetProcAddress gives data addresses as function pointers. */
  exported = (TranslationTable **)(size_t)GetProcAddress(module, "Quorvin_Global_Object");
  Check(exported == &Quorvin_Global_Object, "Quorvin_Global_Object is the DLL's variable");
  Check(Quorvin_Global_Object == NULL, "Quorvin_Global_Object is null after loading");
  if (exported == &Quorvin_Global_Object) {
    Quorvin_Global_Object = (TranslationTable *)&failures;
    Check(*exported == (TranslationTable *)&failures, "a write through the import is the DLL's");
    Quorvin_Global_Object = NULL;
  }

  Check(QuorvinFind(NULL, "Open file") != NULL, "QuorvinFind answers through the import");
  if (failures == 0) puts("the import library gives the DLL's own names");
  return failures != 0;
}
