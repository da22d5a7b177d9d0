/*
 * The example Win32 host: a window with a menu, a few controls and two
 * dialogs, all of whose texts come from a translation file.
 *
 *   quorvin_win32.exe [FILE | --built-in] [--code-page N] [--check-texts EXPECTED --report REPORT]
 *                                         [--show main|menu|quit|about --ready READY]
 *
 * FILE is the translation file. --built-in takes the French texts built
 * into the program (an RCDATA resource, loaded from memory). Without
 * either, the user's own languages, as the system lists them, from the
 * files lang-LANGUAGE.txt beside the program (lang-fr-CA.txt over
 * lang-fr.txt for fr-CA), and English when no language has a file. The
 * texts are converted from the code page that the file names, or from code
 * page N, as a host that does not ask the file would (--code-page 1252: the
 * ANSI code page of a Western system). --check-texts runs the self-check
 * (self_check.c) and exits 0 or 1. --show opens a view of the program for a
 * screenshot; once the view is on screen the program writes the rectangle
 * that its windows cover ("left top right bottom", screen pixels) to READY,
 * and it exits when READY is deleted.
 */
#include "host.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "resource.h"

static const char *ready_file;

static BOOL CALLBACK AddVisibleWindow(HWND window, LPARAM covered) {
  DWORD process;
  RECT rect;
  RECT *total = (RECT *)covered;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  if (!GetWindowRect(window, &rect)) return TRUE;
  if (IsRectEmpty(total))
    *total = rect;
  else
    UnionRect(total, total, &rect);
  return TRUE;
}

/*
 * Waits for the view to be drawn, writes the rectangle that the program's
 * windows cover to the ready file, then ends the program once the file is
 * gone. A thread: the menu and the dialogs run loops of their own.
 */
static DWORD WINAPI ReportWhenReady(LPVOID unused) {
  char temporary[MAX_PATH];
  RECT covered;
  FILE *file;
  int waited;
  (void)unused;
  Sleep(1000);
  SetRectEmpty(&covered);
  EnumWindows(AddVisibleWindow, (LPARAM)&covered);
  snprintf(temporary, sizeof temporary, "%s.part", ready_file);
  file = fopen(temporary, "w");
  if (file) {
    fprintf(file, "%ld %ld %ld %ld\n", covered.left, covered.top, covered.right, covered.bottom);
    fclose(file);
    MoveFileExA(temporary, ready_file, MOVEFILE_REPLACE_EXISTING);
  }
  /* At most two minutes on screen, whoever is watching. */
  for (waited = 0; waited < 120000; waited += 100) {
    if (GetFileAttributesA(ready_file) == INVALID_FILE_ATTRIBUTES) break;
    Sleep(100);
  }
  ExitProcess(0);
  return 0;
}

/* Opens `view` once the main window is up: its messages wait in the queue. */
static int OpenView(HWND window, const char *view) {
  if (strcmp(view, "menu") == 0)
    PostMessageW(window, WM_HOST_OPEN_FILE_MENU, 0, 0);
  else if (strcmp(view, "quit") == 0)
    PostMessageW(window, WM_CLOSE, 0, 0);
  else if (strcmp(view, "about") == 0)
    PostMessageW(window, WM_COMMAND, IDM_ABOUT, 0);
  else if (strcmp(view, "main") != 0)
    return 0;
  return 1;
}

static void Usage(void) {
  MessageBoxA(NULL,
              "quorvin_win32 [FILE | --built-in] [--code-page N] [--check-texts EXPECTED --report REPORT]\n"
              "                                                 [--show main|menu|quit|about --ready READY]",
              Tr("Example host"), MB_OK | MB_ICONINFORMATION);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  const char *file = NULL, *expected = NULL, *report = NULL, *view = NULL;
  UINT code_page = 0;
  HWND window;
  MSG message;
  int i, status, built_in = 0, loaded = 1;
  (void)previous;
  (void)command_line;

  for (i = 1; i < __argc; ++i) {
    const char *arg = __argv[i];
    const char *value = i + 1 < __argc ? __argv[i + 1] : NULL;
    if (strcmp(arg, "--check-texts") == 0 && value)
      expected = __argv[++i];
    else if (strcmp(arg, "--report") == 0 && value)
      report = __argv[++i];
    else if (strcmp(arg, "--show") == 0 && value)
      view = __argv[++i];
    else if (strcmp(arg, "--ready") == 0 && value)
      ready_file = __argv[++i];
    else if (strcmp(arg, "--built-in") == 0)
      built_in = 1;
    else if (strcmp(arg, "--code-page") == 0 && value)
      code_page = (UINT)strtoul(__argv[++i], NULL, 10);
    else if (arg[0] != '-' && !file)
      file = arg;
    else {
      Usage();
      return 2;
    }
  }
  if (!expected != !report || !view != !ready_file || (file && built_in)) {
    Usage();
    return 2;
  }

  if (file)
    loaded = TextsLoadFile(file, code_page);
  else if (built_in)
    loaded = TextsLoadBuiltIn(instance, code_page);
  else
    TextsLoadForUser(code_page);
  if (!loaded) {
    if (!file) file = "(built in)";
    if (report) {
      FILE *out = fopen(report, "w");
      if (out) {
        fprintf(out, "cannot load the translation file %s\nresult: FAIL\n", file);
        fclose(out);
      }
    } else {
      /* No table: Tr gives the English texts. */
      MessageBoxA(NULL, file, Tr("Cannot load the translation file"), MB_OK | MB_ICONERROR);
    }
    return 1;
  }
  if (expected) {
    status = SelfCheckRun(instance, expected, report);
    TextsUnload();
    return status;
  }

  window = MainWindowCreate(instance);
  if (!window) return 1;
  ShowWindow(window, view ? SW_SHOWNORMAL : show);
  UpdateWindow(window);
  if (view) {
    if (!OpenView(window, view)) {
      Usage();
      return 2;
    }
    CloseHandle(CreateThread(NULL, 0, ReportWhenReady, NULL, 0, NULL));
  }
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    if (!IsDialogMessageW(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  TextsUnload();
  return (int)message.wParam;
}
