/*
 * The example Win32 host: a small application whose texts are in English
 * and that shows them in the language of a translation file. Its parts:
 *
 *   texts.c        the translation table and the calls that translate
 *   code_page.c    the Windows code page that the file names
 *   main_window.c  the main window, its controls and its menu
 *   dialogs.c      the quit question and the About box
 *   self_check.c   reads every text back from the windows and compares
 *   main.c         the command line
 */
#ifndef WIN32_HOST_H
#define WIN32_HOST_H

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stddef.h>

#include "quorvin.h"

/* ---- code_page.c ---- */

/* The Windows code page that QuorvinCharset's name stands for; 0 for none. */
UINT CodePageNumber(const char *name);

/* ---- texts.c ---- */

/*
 * The host's translation table, which it holds itself: every text is
 * translated and formatted through it, never through Quorvin_Global_Object.
 * One of the three loads, or none (English):
 *
 * TextsLoadFile: the translation file `file_name`; 0 when it cannot be
 * loaded.
 * TextsLoadForUser: the user's own languages, as the system lists them,
 * from the files lang-LANGUAGE.txt beside the program (lang-fr-CA.txt over
 * lang-fr.txt for fr-CA); English when no language has a file.
 * TextsLoadBuiltIn: the French texts built into the program, an RCDATA
 * resource; 0 when it cannot be loaded.
 *
 * The texts are shown through the wide-character API, converted from the
 * code page that the file names (QuorvinCharset), or from `code_page` when
 * it is not 0, or from the ANSI code page for a file that names none.
 */
int TextsLoadFile(const char *file_name, UINT code_page);
void TextsLoadForUser(UINT code_page);
int TextsLoadBuiltIn(HINSTANCE instance, UINT code_page);
void TextsUnload(void);

/* The code page that the texts are converted from. */
UINT TextsCodePage(void);

/* `text` from the texts' code page into `out`, `size` wide characters. */
void TextsToWide(const char *text, wchar_t *out, int size);
/* And back: what the host shows, in the bytes of the file. */
void TextsFromWide(const wchar_t *text, char *out, int size);

/* A window's text, and a menu item's: `text` converted, through the W API. */
void SetWindowTextTr(HWND window, const char *text);

/* Where the texts come from, as the windows show it (the file's name
   without its directory; the files of a language's layers joined by " + "),
   or NULL with no translation. */
const char *TextsFileName(void);

/* The translation of `english` (or of the key of a message with a context,
   QUORVIN_CONTEXT(context, english)), or the English text itself. */
const char *Tr(const char *english);

/* How many Tr calls there were, and how many found a translation. */
void TextsCount(int *asked, int *translated);

/* A message formatted through the table, cut to `size` bytes when longer. */
void TrFormat(char *out, size_t size, const char *english, ...);
/* The same for a message with plural forms: the form that n selects. */
void TrFormatPlural(char *out, size_t size, unsigned long n, const char *english, const char *english_plural,
                    ...);

/* Every item of `menu` and of its pop-ups, translated in place. */
void TrMenu(HMENU menu);

/* The caption and every child's text of a window, translated in place. */
void TrWindow(HWND window);

/* ---- main_window.c ---- */

/* Width and height of the main window's client area (the build sets them). */
#ifndef HOST_CLIENT_WIDTH
# define HOST_CLIENT_WIDTH 440
#endif
#ifndef HOST_CLIENT_HEIGHT
# define HOST_CLIENT_HEIGHT 150
#endif

/* Creates the main window, its menu and its controls, all translated. */
HWND MainWindowCreate(HINSTANCE instance);

/* Sent to the main window: drops its File menu down, as a click would. */
#define WM_HOST_OPEN_FILE_MENU (WM_APP + 1)

/* ---- dialogs.c ---- */

/* The quit question: IDYES, IDNO or IDCANCEL. */
INT_PTR QuitDialogRun(HWND owner);
void AboutDialogRun(HWND owner);

/* The same dialogs, modeless and hidden, for reading their texts back. */
HWND QuitDialogCreate(HWND owner);
HWND AboutDialogCreate(HWND owner);

/* ---- self_check.c ---- */

/*
 * Builds every window, reads back each text and compares it with the
 * expected list in `expected_file`; writes the outcome to `report_file`.
 * Returns the process exit code: 0 when every text and the code page match.
 */
int SelfCheckRun(HINSTANCE instance, const char *expected_file, const char *report_file);

#endif
