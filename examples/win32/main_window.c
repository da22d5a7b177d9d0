/*
 * The main window: the menu bar from the resources, a few labelled controls
 * and a status bar, every text translated. A window of the wide-character
 * API, so that it shows every character that the texts hold.
 */
#include "host.h"

#include <commctrl.h>

#include "resource.h"

static const wchar_t kClassName[] = L"QuorvinExampleHost";

static HWND AddControl(HWND parent, const wchar_t *window_class, const char *text, DWORD style, int x, int y,
                       int width, int height, int id) {
  wchar_t wide[256];
  HWND control;
  TextsToWide(text, wide, sizeof wide / sizeof wide[0]);
  control = CreateWindowExW(0, window_class, wide, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                            (HMENU)(INT_PTR)id, (HINSTANCE)GetWindowLongPtrW(parent, GWLP_HINSTANCE), NULL);
  SendMessageW(control, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
  return control;
}

/* The status bar tells how many of the window's texts the file translated. */
static void ShowStatus(HWND status) {
  char message[256];
  int asked, translated;
  TextsCount(&asked, &translated);
  if (TextsFileName()) {
    TrFormatPlural(message, sizeof message, (unsigned long)translated,
                   "%1:d of %2:d texts in this window comes from %3:s",
                   "%1:d of %2:d texts in this window come from %3:s", translated, asked, TextsFileName());
    SetWindowTextTr(status, message);
  } else {
    SetWindowTextTr(status, Tr("No translation file: every text is in English"));
  }
}

static void CreateControls(HWND window) {
  char state[128];
  /* The buttons are as wide as their English texts need, and no wider: the
     pictures show where longer translations are cut. */
  AddControl(window, WC_STATICW, Tr("Choose what to do with the document."), SS_LEFT, 12, 14, 416, 16,
             IDC_HINT);
  /* One English text in two meanings, the command and the document's state:
     two messages, each in its context, which a language may translate apart
     (French "Ouvrir" and "Ouvert"). */
  AddControl(window, WC_BUTTONW, Tr(QUORVIN_CONTEXT("command", "Open")), BS_PUSHBUTTON | WS_TABSTOP, 12, 40,
             96, 26, IDC_OPEN);
  AddControl(window, WC_BUTTONW, Tr("&Save"), BS_PUSHBUTTON | WS_TABSTOP, 116, 40, 96, 26, IDC_SAVE);
  AddControl(window, WC_BUTTONW, Tr("Print pre&view"), BS_PUSHBUTTON | WS_TABSTOP, 220, 40, 96, 26,
             IDC_PREVIEW);
  AddControl(window, WC_BUTTONW, Tr("&Quit"), BS_PUSHBUTTON | WS_TABSTOP, 332, 40, 96, 26, IDC_QUIT);
  AddControl(window, WC_BUTTONW, Tr("&Keep a backup copy"), BS_AUTOCHECKBOX | WS_TABSTOP, 12, 80, 200, 20,
             IDC_BACKUP);
  TrFormat(state, sizeof state, "Document %1:s: %2:s", "notes.txt",
           Tr(QUORVIN_CONTEXT("file state", "Open")));
  AddControl(window, WC_STATICW, state, SS_LEFT, 220, 82, 208, 30, IDC_STATE);
  ShowStatus(AddControl(window, STATUSCLASSNAMEW, "", 0, 0, 0, 0, 0, IDC_STATUS));
}

/* Drops the File menu down under its title, highlighted as a click leaves it. */
static void OpenFileMenu(HWND window) {
  HMENU bar = GetMenu(window);
  RECT title;
  if (!GetMenuItemRect(window, bar, 0, &title)) return;
  HiliteMenuItem(window, bar, 0, MF_BYPOSITION | MF_HILITE);
  TrackPopupMenu(GetSubMenu(bar, 0), TPM_LEFTALIGN | TPM_TOPALIGN, title.left, title.bottom, 0, window, NULL);
  HiliteMenuItem(window, bar, 0, MF_BYPOSITION | MF_UNHILITE);
}

static LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: CreateControls(window); return 0;
    case WM_SIZE: SendMessageW(GetDlgItem(window, IDC_STATUS), WM_SIZE, 0, 0); return 0;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDM_QUIT:
        case IDC_QUIT: PostMessageW(window, WM_CLOSE, 0, 0); return 0;
        case IDM_ABOUT: AboutDialogRun(window); return 0;
        case IDM_OPEN:
        case IDM_SAVE:
        case IDM_SAVE_AS:
        case IDC_OPEN:
        case IDC_SAVE:
        case IDC_PREVIEW:
          SetWindowTextTr(GetDlgItem(window, IDC_STATUS), Tr("This example only shows its texts."));
          return 0;
      }
      break;
    case WM_HOST_OPEN_FILE_MENU: OpenFileMenu(window); return 0;
    case WM_CLOSE:
      if (QuitDialogRun(window) == IDYES) DestroyWindow(window);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND MainWindowCreate(HINSTANCE instance) {
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
  WNDCLASSEXW window_class;
  HMENU menu;
  wchar_t title[128];
  RECT frame = {0, 0, HOST_CLIENT_WIDTH, HOST_CLIENT_HEIGHT};

  InitCommonControlsEx(&controls);
  ZeroMemory(&window_class, sizeof window_class);
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = MainWindowProc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconW(NULL, (LPCWSTR)IDI_APPLICATION);
  window_class.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
  window_class.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kClassName;
  if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return NULL;

  /* The menu and the title first: their texts count in the status bar's figures. */
  menu = LoadMenuW(instance, MAKEINTRESOURCEW(IDR_MAIN_MENU));
  if (!menu) return NULL;
  TrMenu(menu);
  TextsToWide(Tr("Example host"), title, sizeof title / sizeof title[0]);
  AdjustWindowRect(&frame, style, TRUE);
  return CreateWindowExW(0, kClassName, title, style, 16, 16, frame.right - frame.left,
                         frame.bottom - frame.top, NULL, menu, instance, NULL);
}
