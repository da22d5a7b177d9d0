/*
 * The host's translation table. Every text the host shows goes through Tr,
 * and every message with arguments through TrFormat; menus and dialogs hold
 * their English texts in the resources and are translated when loaded.
 */
#include "host.h"

#include <stdarg.h>
#include <string.h>

static TranslationTable *table;
static const char *file_name;
static int asked;
static int translated;

int TextsLoad(const char *name) {
  const char *slash;
  if (!name) return 1;
  table = QuorvinCreate(name);
  if (!table) return 0;
  /* The name as the status bar and the About box show it. */
  file_name = name;
  for (slash = name; *slash; ++slash) {
    if (*slash == '\\' || *slash == '/') file_name = slash + 1;
  }
  /* QuorvinFormatV translates through the table that this designates. */
  Quorvin_Global_Object = table;
  return 1;
}

void TextsUnload(void) {
  Quorvin_Global_Object = NULL;
  QuorvinDestroy(table);
  table = NULL;
  file_name = NULL;
}

const char *TextsFileName(void) { return file_name; }

const char *Tr(const char *english) {
  const char *text = QuorvinFind(table, english);
  /* Without a translation the answer is the host's own text, after the
     context of a key that has one (QUORVIN_CONTEXT). */
  const char *context_end = strchr(english, '\004');
  ++asked;
  if (text != (context_end ? context_end + 1 : english)) ++translated;
  return text;
}

void TextsCount(int *asked_out, int *translated_out) {
  *asked_out = asked;
  *translated_out = translated;
}

void TrFormat(char *out, size_t size, const char *english, ...) {
  va_list args;
  int length;
  va_start(args, english);
  length = QuorvinFormatV(out, size, english, args);
  va_end(args);
  /* -1: a malformed text; the English one is at least readable. */
  if (length < 0 && size > 0) lstrcpynA(out, english, (int)size);
}

void TrFormatPlural(char *out, size_t size, unsigned long n, const char *english, const char *english_plural,
                    ...) {
  va_list args;
  int length;
  va_start(args, english_plural);
  length = QuorvinFormatPluralV(out, size, english, english_plural, n, args);
  va_end(args);
  if (length < 0 && size > 0) lstrcpynA(out, n == 1 ? english : english_plural, (int)size);
}

void TrMenu(HMENU menu) {
  int count = GetMenuItemCount(menu);
  int i;
  for (i = 0; i < count; ++i) {
    char text[256];
    MENUITEMINFOA item;
    memset(&item, 0, sizeof item);
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_SUBMENU;
    if (!GetMenuItemInfoA(menu, (UINT)i, TRUE, &item)) continue;
    if (item.hSubMenu) TrMenu(item.hSubMenu);
    if (item.fType & MFT_SEPARATOR) continue;
    if (GetMenuStringA(menu, (UINT)i, text, sizeof text, MF_BYPOSITION) <= 0) continue;
    item.fMask = MIIM_STRING;
    item.dwTypeData = (LPSTR)Tr(text); /* copied by the menu */
    SetMenuItemInfoA(menu, (UINT)i, TRUE, &item);
  }
}

static void TrText(HWND window) {
  char text[256];
  if (GetWindowTextA(window, text, sizeof text) > 0) SetWindowTextA(window, Tr(text));
}

void TrWindow(HWND window) {
  HWND child;
  TrText(window);
  for (child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    TrText(child);
  }
}
