/*
 * The self-check: the host builds its windows as a user would see them,
 * reads every text back through the Win32 API (GetWindowTextW,
 * GetMenuStringW), in the bytes of the texts' code page (WideCharToMultiByte),
 * and compares each with a hand-written list of expected byte strings. A -mwindows program has no console, so
 * the outcome goes to a report file. It also notes each text that is wider than its control.
 *
 * The expected list has one text a line, a name, blanks, then the text:
 *
 *   # comment
 *   menu.file       &Fichier
 *   quit.question   Voulez-vous vraiment quitter ?
 *
 * with escapes for the bytes a plain line cannot hold: \xHH (two hex
 * digits), \n, \t and \\.
 */
#include "host.h"

#include <stdio.h>
#include <string.h>

#include "resource.h"

enum { kMaxItems = 64, kMaxText = 512 };

typedef struct {
  char name[48];
  char text[kMaxText];
  char cut[64]; /* how much room the text needs when its control is too small */
  int found;    /* by the other side of the comparison */
} Item;

typedef struct {
  Item items[kMaxItems];
  int count;
} ItemList;

/* The name of each text in the report and in the expected lists. */
static const struct {
  int id;
  const char *name;
} kNames[] = {
    {IDM_FILE, "menu.file"},
    {IDM_OPEN, "menu.open"},
    {IDM_SAVE, "menu.save"},
    {IDM_SAVE_AS, "menu.save_as"},
    {IDM_RECENT, "menu.recent"},
    {IDM_NO_RECENT, "menu.no_recent"},
    {IDM_QUIT, "menu.quit"},
    {IDM_HELP, "menu.help"},
    {IDM_ABOUT, "menu.about"},
    {IDC_HINT, "main.hint"},
    {IDC_OPEN, "main.open"},
    {IDC_SAVE, "main.save"},
    {IDC_PREVIEW, "main.preview"},
    {IDC_BACKUP, "main.backup"},
    {IDC_QUIT, "main.quit"},
    {IDC_STATUS, "main.status"},
    {IDC_STATE, "main.state"},
    {IDC_QUIT_QUESTION, "quit.question"},
    {IDYES, "quit.yes"},
    {IDNO, "quit.no"},
    {IDCANCEL, "quit.cancel"},
    {IDC_ABOUT_TEXT, "about.text"},
    {IDOK, "about.ok"},
};

static Item *AddItem(ItemList *list, const char *name) {
  Item *item;
  if (list->count == kMaxItems) return NULL;
  item = &list->items[list->count++];
  memset(item, 0, sizeof *item);
  lstrcpynA(item->name, name, sizeof item->name);
  return item;
}

static void NameOf(int id, const char *window, char *name, size_t size) {
  size_t i;
  for (i = 0; i < sizeof kNames / sizeof kNames[0]; ++i) {
    if (kNames[i].id == id) {
      lstrcpynA(name, kNames[i].name, (int)size);
      return;
    }
  }
  snprintf(name, size, "%s.#%d", window, id);
}

/* ---- reading the windows ---- */

static void ReadMenu(ItemList *list, HMENU menu) {
  int count = GetMenuItemCount(menu);
  int i;
  for (i = 0; i < count; ++i) {
    char name[48];
    Item *item;
    MENUITEMINFOA info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
    if (!GetMenuItemInfoA(menu, (UINT)i, TRUE, &info) || (info.fType & MFT_SEPARATOR)) continue;
    NameOf((int)info.wID, "menu", name, sizeof name);
    item = AddItem(list, name);
    if (item) {
      wchar_t wide[kMaxText];
      if (GetMenuStringW(menu, (UINT)i, wide, kMaxText, MF_BYPOSITION) <= 0) wide[0] = L'\0';
      TextsFromWide(wide, item->text, kMaxText);
    }
    if (info.hSubMenu) ReadMenu(list, info.hSubMenu);
  }
}

/* The width a control leaves its text: a push button's frame, a check box's box. */
static int TextRoom(HWND control, int client_width) {
  char window_class[32];
  LONG style = GetWindowLongA(control, GWL_STYLE);
  GetClassNameA(control, window_class, sizeof window_class);
  if (lstrcmpiA(window_class, "Button") != 0) return client_width;
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: return client_width - GetSystemMetrics(SM_CXMENUCHECK) - 4;
    default: return client_width - 2 * GetSystemMetrics(SM_CXEDGE) - 4;
  }
}

/* Notes in `item` whether the control's text fits it. */
static void MeasureText(HWND control, Item *item) {
  char window_class[32];
  wchar_t wide[kMaxText];
  HDC dc;
  HFONT font, old;
  RECT client, needed;
  int room;
  GetClassNameA(control, window_class, sizeof window_class);
  if (lstrcmpiA(window_class, "Button") != 0 && lstrcmpiA(window_class, "Static") != 0) return;
  GetClientRect(control, &client);
  room = TextRoom(control, client.right);
  needed = client;
  needed.right = room;
  TextsToWide(item->text, wide, kMaxText);
  dc = GetDC(control);
  font = (HFONT)SendMessageW(control, WM_GETFONT, 0, 0);
  old = font ? (HFONT)SelectObject(dc, font) : NULL;
  /* As the control draws it: mnemonic prefixes take no room; a static text
     wraps its lines, a button keeps to one. */
  DrawTextW(
      dc, wide, -1, &needed,
      DT_CALCRECT | DT_EXPANDTABS | (lstrcmpiA(window_class, "Static") == 0 ? DT_WORDBREAK : DT_SINGLELINE));
  if (old) SelectObject(dc, old);
  ReleaseDC(control, dc);
  if (needed.right > room || needed.bottom > client.bottom) {
    snprintf(item->cut, sizeof item->cut, "needs %ldx%ld px, has %dx%ld", needed.right, needed.bottom, room,
             client.bottom);
  }
}

/* A window's text as the host shows it, in the bytes of the texts' code page. */
static void ReadText(HWND window, Item *item) {
  wchar_t wide[kMaxText];
  if (GetWindowTextW(window, wide, kMaxText) <= 0) wide[0] = L'\0';
  TextsFromWide(wide, item->text, kMaxText);
}

static void ReadWindow(ItemList *list, HWND window, const char *window_name) {
  HWND child;
  Item *item = AddItem(list, window_name);
  if (item) ReadText(window, item);
  for (child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[48];
    NameOf(GetDlgCtrlID(child), window_name, name, sizeof name);
    item = AddItem(list, name);
    if (!item) continue;
    ReadText(child, item);
    MeasureText(child, item);
  }
}

/* ---- the expected list ---- */

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/* Decodes the escapes of `in` into `out`; 0 on a malformed escape. */
static int Unescape(const char *in, char *out, size_t size) {
  size_t n = 0;
  while (*in) {
    char c = *in++;
    if (c == '\\') {
      char e = *in++;
      if (e == 'n')
        c = '\n';
      else if (e == 't')
        c = '\t';
      else if (e == '\\')
        c = '\\';
      else if (e == 'x' && HexDigit(in[0]) >= 0 && HexDigit(in[1]) >= 0) {
        c = (char)(HexDigit(in[0]) * 16 + HexDigit(in[1]));
        in += 2;
      } else {
        return 0;
      }
    }
    if (n + 1 >= size) return 0;
    out[n++] = c;
  }
  out[n] = '\0';
  return 1;
}

/* Reads the list; 0 when the file cannot be read or a line is malformed. */
static int ReadExpected(ItemList *list, FILE *report, const char *file_name) {
  char line[kMaxText + 64];
  int number = 0;
  FILE *file = fopen(file_name, "rb");
  if (!file) {
    fprintf(report, "cannot open the expected texts %s\n", file_name);
    return 0;
  }
  while (fgets(line, sizeof line, file)) {
    char *text = line;
    size_t length = strlen(line);
    Item *item;
    ++number;
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = 0;
    if (length == 0 || line[0] == '#') continue;
    while (*text && *text != ' ' && *text != '\t') ++text;
    if (*text) *text++ = '\0';
    while (*text == ' ' || *text == '\t') ++text;
    item = AddItem(list, line);
    if (!item || !Unescape(text, item->text, sizeof item->text)) {
      fprintf(report, "%s:%d: cannot read this line\n", file_name, number);
      fclose(file);
      return 0;
    }
  }
  fclose(file);
  return 1;
}

/* ---- the report ---- */

/* `text` as the report shows it: ASCII, with the escapes of the lists. */
static void WriteQuoted(FILE *report, const char *text) {
  const unsigned char *p = (const unsigned char *)text;
  fputc('"', report);
  for (; *p; ++p) {
    if (*p == '\\')
      fputs("\\\\", report);
    else if (*p == '\n')
      fputs("\\n", report);
    else if (*p == '\t')
      fputs("\\t", report);
    else if (*p < 0x20 || *p >= 0x7F)
      fprintf(report, "\\x%02X", *p);
    else
      fputc(*p, report);
  }
  fputc('"', report);
}

static Item *Find(ItemList *list, const char *name) {
  int i;
  for (i = 0; i < list->count; ++i) {
    if (strcmp(list->items[i].name, name) == 0) return &list->items[i];
  }
  return NULL;
}

/* Compares the two lists on `report`; returns the number of differences. */
static int Compare(FILE *report, ItemList *shown, ItemList *expected) {
  int differences = 0;
  int i;
  for (i = 0; i < shown->count; ++i) {
    Item *item = &shown->items[i];
    Item *want = Find(expected, item->name);
    if (!want) {
      fprintf(report, "UNEXPECTED %-16s ", item->name);
      WriteQuoted(report, item->text);
      fputc('\n', report);
      ++differences;
      continue;
    }
    want->found = 1;
    if (strcmp(item->text, want->text) == 0) {
      fprintf(report, "ok         %-16s ", item->name);
      WriteQuoted(report, item->text);
    } else {
      fprintf(report, "DIFFERENT  %-16s ", item->name);
      WriteQuoted(report, item->text);
      fputs(" expected ", report);
      WriteQuoted(report, want->text);
      ++differences;
    }
    fputc('\n', report);
  }
  for (i = 0; i < expected->count; ++i) {
    if (expected->items[i].found) continue;
    fprintf(report, "MISSING    %-16s expected ", expected->items[i].name);
    WriteQuoted(report, expected->items[i].text);
    fputc('\n', report);
    ++differences;
  }
  return differences;
}

/* The texts that their controls cut: a note for the translator, not a failure. */
static void WriteCuts(FILE *report, const ItemList *shown) {
  int i;
  for (i = 0; i < shown->count; ++i) {
    if (shown->items[i].cut[0]) {
      fprintf(report, "cut        %-16s %s\n", shown->items[i].name, shown->items[i].cut);
    }
  }
}

int SelfCheckRun(HINSTANCE instance, const char *expected_file, const char *report_file) {
  static ItemList shown, expected;
  FILE *report = fopen(report_file, "w");
  HWND main_window, quit, about;
  UINT code_page = GetACP();
  int differences;
  if (!report) return 2;

  fprintf(report, "translation file: %s\n", TextsFileName() ? TextsFileName() : "none");
  fprintf(report, "code page: %u%s\n", code_page, code_page == 1252 ? "" : " (1252 expected)");
  fprintf(report, "texts converted from code page %u\n", TextsCodePage());
  main_window = MainWindowCreate(instance);
  quit = main_window ? QuitDialogCreate(main_window) : NULL;
  about = main_window ? AboutDialogCreate(main_window) : NULL;
  if (!main_window || !quit || !about) {
    fprintf(report, "cannot create the windows (error %lu)\nresult: FAIL\n", GetLastError());
    fclose(report);
    return 1;
  }
  /* Shown, so that the measures are those a user sees. */
  ShowWindow(main_window, SW_SHOWNOACTIVATE);
  ReadMenu(&shown, GetMenu(main_window));
  ReadWindow(&shown, main_window, "main");
  ReadWindow(&shown, quit, "quit");
  ReadWindow(&shown, about, "about");
  DestroyWindow(about);
  DestroyWindow(quit);
  DestroyWindow(main_window);

  if (!ReadExpected(&expected, report, expected_file)) {
    fputs("result: FAIL\n", report);
    fclose(report);
    return 1;
  }
  differences = Compare(report, &shown, &expected);
  if (code_page != 1252) ++differences;
  WriteCuts(report, &shown);
  if (differences == 0) {
    fprintf(report, "result: pass, %d texts as expected\n", shown.count);
  } else {
    fprintf(report, "result: FAIL, %d difference%s\n", differences, differences == 1 ? "" : "s");
  }
  fclose(report);
  return differences == 0 ? 0 : 1;
}
