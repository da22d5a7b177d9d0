/*
 * The host's translation table, held here. Every text the host shows goes
 * through Tr, and every message with arguments through TrFormat, both
 * through this table; menus and dialogs hold their English texts in the
 * resources and are translated when loaded. Texts reach the windows through
 * the wide-character API, converted from the code page that the file names:
 * a Russian file in CP1251 shows its Cyrillic letters whatever the ANSI code
 * page of the system.
 */
#include "host.h"

#include <stdarg.h>
#include <string.h>

#include "resource.h"

static TranslationTable *table;
static const char *file_name;
static char layers[4 * MAX_PATH];
static UINT code_page = CP_ACP;
static int asked;
static int translated;

/* The code page the texts are converted from: `forced` when it is not 0,
   else the one the table's file names, when Windows knows it, else the ANSI
   code page. */
static void ChooseCodePage(UINT forced) {
  code_page = forced ? forced : CP_ACP;
  if (!forced && CodePageNumber(QuorvinCharset(table))) code_page = CodePageNumber(QuorvinCharset(table));
}

/* The name without its directory. */
static const char *BaseName(const char *name) {
  const char *base = name, *p;
  for (p = name; *p; ++p) {
    if (*p == '\\' || *p == '/') base = p + 1;
  }
  return base;
}

int TextsLoadFile(const char *name, UINT forced_code_page) {
  table = QuorvinCreate(name);
  if (!table) return 0;
  ChooseCodePage(forced_code_page);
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

void TextsLoadForUser(UINT forced_code_page) {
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
  ChooseCodePage(forced_code_page);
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

int TextsLoadBuiltIn(HINSTANCE instance, UINT forced_code_page) {
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(IDR_BUILT_IN_TEXTS), RT_RCDATA);
  HGLOBAL resource = found ? LoadResource(instance, found) : NULL;
  const char *bytes = resource ? (const char *)LockResource(resource) : NULL;
  if (!bytes) return 0;
  /* The bytes stay in the program's image; the table keeps its own copy. */
  table = QuorvinCreateFromMemory(bytes, SizeofResource(instance, found));
  if (!table) return 0;
  ChooseCodePage(forced_code_page);
  file_name = QuorvinFind(table, "the built-in resource");
  return 1;
}

void TextsUnload(void) {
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
