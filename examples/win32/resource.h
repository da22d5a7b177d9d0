/*
 * Identifiers of the example Win32 host's resources, shared by host.rc and
 * the C sources. Every control and menu item has one, so that the self-check
 * can name each text it reads back.
 */
#ifndef WIN32_HOST_RESOURCE_H
#define WIN32_HOST_RESOURCE_H

/* The menu bar and its items (a MENUEX resource: pop-ups have ids too). */
#define IDR_MAIN_MENU 100
#define IDM_FILE 110
#define IDM_OPEN 111
#define IDM_SAVE 112
#define IDM_SAVE_AS 113
#define IDM_RECENT 114
#define IDM_NO_RECENT 115
#define IDM_QUIT 116
#define IDM_HELP 120
#define IDM_ABOUT 121

/* Controls of the main window, created by the program. */
#define IDC_HINT 200
#define IDC_OPEN 201
#define IDC_SAVE 202
#define IDC_PREVIEW 203
#define IDC_BACKUP 204
#define IDC_QUIT 205
#define IDC_STATUS 206
#define IDC_STATE 207

/* The quit dialog. */
#define IDD_QUIT 300
#define IDC_QUIT_QUESTION 301
/* Its buttons are IDYES, IDNO and IDCANCEL. */

/* The French texts built into the program: lang-fr.txt, as RCDATA. */
#define IDR_BUILT_IN_TEXTS 500

/* The About dialog. */
#define IDD_ABOUT 400
#define IDC_ABOUT_TEXT 401
/* Its button is IDOK. */

#endif
