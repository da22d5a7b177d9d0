/*
 * The host's translation table. Every text the host shows goes through Tr,
 * and every message with arguments through TrFormat; menus and dialogs hold
 * their English texts in the resources and are translated when loaded.
 * Texts reach the windows through the wide-character API, converted from
 * the code page that the file names: a Russian file in CP1251 shows its
 * Cyrillic letters whatever the ANSI code page of the system.
 */
#include "host.h"

#include <stdarg.h>
#include <string.h>

static TranslationTable *table;
static const char *file_name;
static UINT code_page = CP_ACP;
static int asked;
static int translated;

int TextsLoad(const char *name, UINT forced_code_page) {
  const char *slash;
  code_page = forced_code_page ? forced_code_page : CP_ACP;
  if (!name) return 1;
  table = QuorvinCreate(name);
  if (!table) return 0;
  /* The file's own code page, when it names one that Windows knows. */
  if (!forced_code_page && CodePageNumber(QuorvinCharset(table))) {
    code_page = CodePageNumber(QuorvinCharset(table));
  }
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

UINT TextsCodePage(void) { return code_page == CP_ACP ? GetACP() : code_page; }

void TextsToWide(const char *text, wchar_t *out, int size) {
  if (size <= 0) return;
  if (MultiByteToWideChar(code_page, 0, text, -1, out, size) == 0) out[size - 1] = L'\0';
}

void TextsFromWide(const wchar_t *text, char *out, int size) {
  if (size <= 0) return;
  if (WideCharToMultiByte(code_page, 0, text, -1, out, size, NULL, NULL) == 0) out[size - 1] = '\0';
}

void SetWindowTextTr(HWND window, const char *text) {
  wchar_t wide[512];
  TextsToWide(text, wide, sizeof wide / sizeof wide[0]);
  SetWindowTextW(window, wide);
}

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
    wchar_t wide[256];
    MENUITEMINFOW item;
    memset(&item, 0, sizeof item);
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_SUBMENU;
    if (!GetMenuItemInfoW(menu, (UINT)i, TRUE, &item)) continue;
    if (item.hSubMenu) TrMenu(item.hSubMenu);
    if (item.fType & MFT_SEPARATOR) continue;
    /* The English text of the resources, ASCII, is the key. */
    if (GetMenuStringA(menu, (UINT)i, text, sizeof text, MF_BYPOSITION) <= 0) continue;
    TextsToWide(Tr(text), wide, sizeof wide / sizeof wide[0]);
    item.fMask = MIIM_STRING;
    item.dwTypeData = wide; /* copied by the menu */
    SetMenuItemInfoW(menu, (UINT)i, TRUE, &item);
  }
}

static void TrText(HWND window) {
  char text[256];
  if (GetWindowTextA(window, text, sizeof text) > 0) SetWindowTextTr(window, Tr(text));
}

void TrWindow(HWND window) {
  HWND child;
  TrText(window);
  for (child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    TrText(child);
  }
}
