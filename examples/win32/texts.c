/*
 * The host's translation table, held here. Every text the host shows goes
 * through Tr, and every message with arguments through TrFormat, both
 * through this table; menus and dialogs hold their English texts in the
 * resources and are translated when loaded.
 */
#include "host.h"

#include <stdarg.h>
#include <string.h>

#include "resource.h"

static TranslationTable *table;
static const char *file_name;
static char layers[4 * MAX_PATH];
static int asked;
static int translated;

/* The name without its directory. */
static const char *BaseName(const char *name) {
  const char *base = name, *p;
  for (p = name; *p; ++p) {
    if (*p == '\\' || *p == '/') base = p + 1;
  }
  return base;
}

int TextsLoadFile(const char *name) {
  table = QuorvinCreate(name);
  if (!table) return 0;
  file_name = BaseName(name);
  return 1;
}

/* Appends " + lang-NAME.txt" (or the first without " + ") to the layers. */
static void AddLayer(const char *name) {
  size_t used = strlen(layers);
  if (used + strlen(name) + 16 > sizeof layers) return;
  strcat(layers, used ? " + lang-" : "lang-");
  strcat(layers, name);
  strcat(layers, ".txt");
}

/* The last '-' or '_' of a language's name, or NULL. */
static char *LastSeparator(char *name) {
  char *dash = strrchr(name, '-'), *underscore = strrchr(name, '_');
  return dash > underscore ? dash : underscore;
}

void TextsLoadForUser(void) {
  char directory[MAX_PATH], pattern[MAX_PATH + 16], language[64], parent[MAX_PATH + 80];
  const char *loaded;
  char *slash, *cut;
  DWORD length = GetModuleFileNameA(NULL, directory, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  slash = strrchr(directory, '\\');
  if (!slash) return;
  slash[1] = '\0';
  strcat(strcpy(pattern, directory), "lang-*.txt");
  /* NULL: the user's own languages, which the library reads from the
     system now. */
  table = QuorvinCreateForLanguages(pattern, NULL);
  loaded = QuorvinLanguage(table);
  if (!loaded) return;
  /* The layers, most specific first: the language's file, then those of
     its parents that lie beside it, as the library layers them. */
  lstrcpynA(language, loaded, sizeof language);
  layers[0] = '\0';
  AddLayer(language);
  while ((cut = LastSeparator(language)) != NULL) {
    *cut = '\0';
    strcat(strcat(strcat(strcpy(parent, directory), "lang-"), language), ".txt");
    if (GetFileAttributesA(parent) != INVALID_FILE_ATTRIBUTES) AddLayer(language);
  }
  file_name = layers;
}

int TextsLoadBuiltIn(HINSTANCE instance) {
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(IDR_BUILT_IN_TEXTS), RT_RCDATA);
  HGLOBAL resource = found ? LoadResource(instance, found) : NULL;
  const char *bytes = resource ? (const char *)LockResource(resource) : NULL;
  if (!bytes) return 0;
  /* The bytes stay in the program's image; the table keeps its own copy. */
  table = QuorvinCreateFromMemory(bytes, SizeofResource(instance, found));
  if (!table) return 0;
  file_name = QuorvinFind(table, "the built-in resource");
  return 1;
}

void TextsUnload(void) {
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
  length = QuorvinFormatFromV(table, out, size, english, args);
  va_end(args);
  /* -1: a malformed text; the English one is at least readable. */
  if (length < 0 && size > 0) lstrcpynA(out, english, (int)size);
}

void TrFormatPlural(char *out, size_t size, unsigned long n, const char *english, const char *english_plural,
                    ...) {
  va_list args;
  int length;
  va_start(args, english_plural);
  length = QuorvinFormatPluralFromV(table, out, size, english, english_plural, n, args);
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
