/*
 * The host's own dialogs, from templates in host.rc: the quit question, with
 * button texts of our own, and the About box, whose text is a message with
 * arguments.
 */
#include "host.h"

#include "resource.h"

/* The version the About box shows. */
static const char kVersion[] = "1.0";

/* Over the middle of the window that opened it, as the user expects it. */
static void CenterOnOwner(HWND dialog) {
  HWND owner = GetWindow(dialog, GW_OWNER);
  RECT outer, inner;
  if (!owner || !GetWindowRect(owner, &outer) || !GetWindowRect(dialog, &inner)) return;
  SetWindowPos(dialog, NULL, outer.left + ((outer.right - outer.left) - (inner.right - inner.left)) / 2,
               outer.top + ((outer.bottom - outer.top) - (inner.bottom - inner.top)) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

static INT_PTR CALLBACK QuitDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  (void)lparam;
  switch (message) {
    case WM_INITDIALOG:
      TrWindow(dialog);
      CenterOnOwner(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDYES:
        case IDNO:
        case IDCANCEL: EndDialog(dialog, LOWORD(wparam)); return TRUE;
      }
      break;
  }
  return FALSE;
}

static INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  char text[256];
  (void)lparam;
  switch (message) {
    case WM_INITDIALOG:
      TrWindow(dialog);
      TrFormat(text, sizeof text, "%1:s, version %2:s\nTexts: %3:s (code page %4:d)", Tr("Example host"),
               kVersion, TextsFileName() ? TextsFileName() : Tr("English, built in"), (int)TextsCodePage());
      SetWindowTextTr(GetDlgItem(dialog, IDC_ABOUT_TEXT), text);
      CenterOnOwner(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

static HINSTANCE InstanceOf(HWND window) { return (HINSTANCE)GetWindowLongPtrW(window, GWLP_HINSTANCE); }

/* Dialogs of the wide-character API, as the main window. */
INT_PTR QuitDialogRun(HWND owner) {
  return DialogBoxParamW(InstanceOf(owner), MAKEINTRESOURCEW(IDD_QUIT), owner, QuitDialogProc, 0);
}

void AboutDialogRun(HWND owner) {
  DialogBoxParamW(InstanceOf(owner), MAKEINTRESOURCEW(IDD_ABOUT), owner, AboutDialogProc, 0);
}

HWND QuitDialogCreate(HWND owner) {
  return CreateDialogParamW(InstanceOf(owner), MAKEINTRESOURCEW(IDD_QUIT), owner, QuitDialogProc, 0);
}

HWND AboutDialogCreate(HWND owner) {
  return CreateDialogParamW(InstanceOf(owner), MAKEINTRESOURCEW(IDD_ABOUT), owner, AboutDialogProc, 0);
}
