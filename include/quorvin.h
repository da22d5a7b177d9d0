/*
 * quorvin.h - translated texts for a host application.
 *
 * The application keeps its messages in English; quorvin loads one
 * translation file into a sorted table and answers, for each English text,
 * its translation, or the application's own text where the file has none.
 *
 *   TranslationTable *t = QuorvinCreate("lang.txt");
 *   puts(QuorvinFind(t, "Open file"));        -> the translation, or the text
 *
 *   Quorvin_Global_Object = t;
 *   char buf[256];
 *   QuorvinFormatV(buf, sizeof buf, "%1:s has %2:d files", args);
 *                                              -> e.g. "12 fichiers pour Ann"
 *   Quorvin_Global_Object = NULL;
 *   QuorvinDestroy(t);
 *
 * QuorvinCreate(file_name)
 *   Loads the translation file (NULL means "lang.txt", relative names are
 *   resolved against the current directory). Returns a new table, or NULL
 *   when the file cannot be opened, is not a regular file (a directory, a
 *   FIFO or pipe, a device such as /dev/zero or CON, a socket: refused at
 *   once, never waited on), or memory for the table runs short. Lines of the
 *   file that fit no rule are skipped silently: a malformed file gives fewer
 *   pairs, never an error. When memory runs short for one pair (for any of
 *   its blocks: its English text, its English plural, its translation or
 *   one of its plural forms), that pair is left out whole and the load goes
 *   on: a pair is never kept with English in the place of a form. When it
 *   runs short for the plural rule, every pair with plural forms is left
 *   out, as their forms were written for that rule. A table holds at most
 *   4 GiB of text (both texts of every pair, with their terminators); pairs
 *   past that are left out in the same way.
 *
 * QuorvinCreateFromMemory(bytes, size)
 *   Loads the `size` bytes at `bytes` exactly as QuorvinCreate loads a file
 *   of those bytes. The bytes stay the caller's and are not kept: they may go
 *   as soon as the call returns. NULL when memory runs short, or for a NULL
 *   `bytes` with a `size` above 0 (NULL with 0 is an empty file).
 *
 * QuorvinCreateW(file_name)                                  (Windows only)
 *   QuorvinCreate for a wide-character name, which may hold characters that
 *   the ANSI code page lacks; NULL means L"lang.txt".
 *
 * QuorvinCreateForLanguages(pattern, languages)
 *   Loads the translations of the first language of `languages` that has a
 *   file. `pattern` names the files, each '*' standing for the language
 *   ("lang-*.txt", "C:\app\lang\*.txt"); a pattern without '*' gives
 *   NULL. `languages` is a list separated by ';' or ':' of Windows names
 *   (fr-CA) or POSIX ones (fr_CA.UTF-8@euro: the code set and the modifier
 *   are dropped); a name of anything but ASCII letters, digits, '-' and '_'
 *   is passed over. Each language is tried as written, with '-' and '_'
 *   swapped, then as its parents (zh-Hant-TW, zh-Hant, zh); the first that
 *   has a file is loaded with all of its parents' files, layered from the
 *   least to the most specific: for fr-CA, the fr file and then the fr-CA
 *   file into one table, in which the more specific file's translation of a
 *   message wins, and its plural rule and code page where it gives them
 *   (each file's options and line numbers apply within it). C and POSIX mean
 *   English: "en" is tried, and no language after it. NULL `languages` is
 *   the user's own list, read from the system by this call (LANGUAGE,
 *   LC_ALL, LC_MESSAGES, LANG as gettext reads them; on Windows the user's
 *   preferred UI languages). Returns NULL when no language has a file (show
 *   English) or memory runs short.
 *
 * QuorvinLanguage(table)
 *   The language a table of QuorvinCreateForLanguages was loaded for, as its
 *   most specific file spells it in place of the '*' ("fr-CA", or "fr" when
 *   only the fr file exists); NULL for any other table or a NULL one. Owned
 *   by the table.
 *
 * Message contexts
 *   One English text with two meanings ("Open" on a menu, "Open" as a
 *   file's state) is two messages, each with a context: the key of such a
 *   message is its context, the byte 0x04, then its English text, and every
 *   call below takes that key wherever it takes an English text.
 *   QUORVIN_CONTEXT("menu", "Open") is the key of a literal; a host builds
 *   one at run time the same way. Where a call hands back or shows the
 *   caller's own text (no table, no translation), it is the English text
 *   after the key's first 0x04, never the context: QuorvinFind(t,
 *   "menu\004Open") returns a pointer into the caller's text, at "Open".
 *   A text without 0x04 is a key without a context, as it always was.
 *
 * QuorvinFind(table, english)
 *   Returns the table's translation of `english`, or the caller's own text
 *   when the table has none or `table` is NULL: `english` itself (the same
 *   pointer), or, for a key with a context, a pointer into it just after its
 *   first 0x04. A returned translation belongs to the table and stays valid
 *   until QuorvinDestroy. When the file gives one key several translations,
 *   the last one in the file wins.
 *
 * QuorvinFindPlural(table, english, english_plural, n)
 *   The form of the translation of `english` (the key, as for QuorvinFind)
 *   that the file's plural rule selects for the number `n`. With no table,
 *   no translation, or a null `english` or `english_plural`, it returns
 *   `n == 1 ? english : english_plural` (`english` after its context, as
 *   QuorvinFind does; `english_plural` as given), as for a message the file
 *   does not translate (so does a message whose every translated and plural
 *   block the file leaves empty). Returned forms belong to the table.
 *
 * QuorvinFormat(out, english, ...)
 *   Translates `english` through the table that Quorvin_Global_Object
 *   designates (NULL: no translation) and formats the arguments, which the
 *   caller passes in the order of the numbers in `english` (%1:s, %2:d, ...),
 *   into the positions that the translation gives them. A translation that
 *   uses a number `english` lacks, or reads an argument as another kind, is
 *   not used: `english` itself is formatted. For a key with a context, the
 *   English text after its first 0x04 is what decides the arguments, what a
 *   translation must fit and what is formatted without one. Returns the
 *   length of the message written to `out`, or -1 (a malformed text, memory
 *   short). `out` must hold the whole message and its terminator: prefer
 *   QuorvinFormatV whenever the translation file is not your own.
 *
 * QuorvinFormatV(out, size, english, args)
 *   The same message, written like vsnprintf: at most `size` bytes including
 *   the terminator; returns the full length (a result >= size means the
 *   message was cut) or -1. `size` 0 with `out` NULL only measures.
 *
 * QuorvinFormatFrom(table, out, size, english, ...)
 * QuorvinFormatFromV(table, out, size, english, args)
 *   QuorvinFormatV through `table` (NULL: no translation) instead of
 *   Quorvin_Global_Object, which they never read: a plug-in or a thread
 *   formats through a table of its own. QuorvinFormatFrom(
 *   Quorvin_Global_Object, out, size, english, ...) is the bounded variadic
 *   form of QuorvinFormat.
 *
 * QuorvinFormatPlural(out, size, english, english_plural, n, ...)
 * QuorvinFormatPluralV(out, size, english, english_plural, n, args)
 *   The form of the message that n selects (QuorvinFindPlural through
 *   Quorvin_Global_Object), formatted as QuorvinFormatV formats: at most
 *   `size` bytes, the full length returned, -1 on failure. `english_plural`
 *   decides the arguments that the caller passes (as `english` does for
 *   QuorvinFormatV); `english` must be compatible with it. The count is not
 *   an argument of its own: pass it again if the message shows it, as the
 *   type its conversion reads (`%1:lu` for n itself, or (int)n for %1:d).
 *   A selected form that does not fit `english_plural` formats the English
 *   text for n instead (`english` when n is 1).
 *
 * QuorvinFormatPluralFrom(table, out, size, english, english_plural, n, ...)
 * QuorvinFormatPluralFromV(table, out, size, english, english_plural, n, args)
 *   The same through `table` (NULL: no translation).
 *
 * QuorvinCharset(table)
 *   The name of the code page that the table's texts are in, as the file
 *   names it in its last :CHARSET: block ("UTF-8", "CP1251", "SHIFT_JIS",
 *   ..., as iconv names them; any other name too, as written), or "UTF-8"
 *   for a file that begins with a UTF-8 byte order mark and names none.
 *   NULL when the file names none (the application's own code page, as
 *   files were before), when `table` is NULL, or when memory for the name
 *   ran short. It belongs to the table, as its texts do. A host that shows
 *   texts through a wide-character API converts them from this code page.
 *   For a table of QuorvinCreateForLanguages: the name that the most
 *   specific of its files that names one gives.
 *
 * QuorvinDestroy(table)
 *   Releases the table and every text it handed out. NULL does nothing.
 *
 * Quorvin_Global_Object
 *   The table that QuorvinFormat uses. NULL when the module is loaded; only
 *   the host writes it, and only while no QuorvinFormat call can run. To
 *   switch language while threads format, follow the recipe "Switching
 *   language while threads format" of the project's docs/applications.md: a
 *   reader-writer lock of the host's, shared by format calls and held alone
 *   for the switch; the new table loaded before, the old one destroyed after.
 *
 * A table is read-only once created: any number of threads may call
 * QuorvinFind, QuorvinFormat and the ...From calls on it at once.
 *
 * Options: QUORVIN_STATIC when linking the library statically. On Windows
 * every function uses the C calling convention (__cdecl).
 */
#ifndef QUORVIN_H
#define QUORVIN_H

#include <stdarg.h>
#include <stddef.h>

#if defined(_WIN32) || defined(__CYGWIN__)
# if defined(QUORVIN_STATIC)
#  define QUORVIN_API
# elif defined(QUORVIN_BUILDING)
#  define QUORVIN_API __declspec(dllexport)
# else
#  define QUORVIN_API __declspec(dllimport)
# endif
# define QUORVIN_CALL __cdecl
#else
# if defined(QUORVIN_BUILDING) && defined(__GNUC__)
#  define QUORVIN_API __attribute__((visibility("default")))
# else
#  define QUORVIN_API
# endif
# define QUORVIN_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The key of a message with a context, from two literals:
 * QuorvinFind(t, QUORVIN_CONTEXT("menu", "Open")). xgettext extracts it with
 * its context as --keyword=QUORVIN_CONTEXT:1c,2. */
#define QUORVIN_CONTEXT(context, english) context "\004" english

/* A loaded translation file. Opaque: use it only through these functions. */
typedef struct TranslationTable TranslationTable;

QUORVIN_API TranslationTable *QUORVIN_CALL QuorvinCreate(const char *file_name);
QUORVIN_API TranslationTable *QUORVIN_CALL QuorvinCreateFromMemory(const char *bytes, size_t size);
QUORVIN_API TranslationTable *QUORVIN_CALL QuorvinCreateForLanguages(const char *pattern,
                                                                     const char *languages);
#if defined(_WIN32)
QUORVIN_API TranslationTable *QUORVIN_CALL QuorvinCreateW(const wchar_t *file_name);
#endif
QUORVIN_API const char *QUORVIN_CALL QuorvinLanguage(const TranslationTable *table);
QUORVIN_API void QUORVIN_CALL QuorvinDestroy(TranslationTable *table);
QUORVIN_API const char *QUORVIN_CALL QuorvinFind(const TranslationTable *table, const char *english);
QUORVIN_API const char *QUORVIN_CALL QuorvinFindPlural(const TranslationTable *table, const char *english,
                                                       const char *english_plural, unsigned long n);
QUORVIN_API int QUORVIN_CALL QuorvinFormat(char *out, const char *english, ...);
QUORVIN_API int QUORVIN_CALL QuorvinFormatV(char *out, size_t size, const char *english, va_list args);
QUORVIN_API int QUORVIN_CALL QuorvinFormatPlural(char *out, size_t size, const char *english,
                                                 const char *english_plural, unsigned long n, ...);
QUORVIN_API int QUORVIN_CALL QuorvinFormatPluralV(char *out, size_t size, const char *english,
                                                  const char *english_plural, unsigned long n, va_list args);
QUORVIN_API const char *QUORVIN_CALL QuorvinCharset(const TranslationTable *table);
QUORVIN_API int QUORVIN_CALL QuorvinFormatFrom(const TranslationTable *table, char *out, size_t size,
                                               const char *english, ...);
QUORVIN_API int QUORVIN_CALL QuorvinFormatFromV(const TranslationTable *table, char *out, size_t size,
                                                const char *english, va_list args);
QUORVIN_API int QUORVIN_CALL QuorvinFormatPluralFrom(const TranslationTable *table, char *out, size_t size,
                                                     const char *english, const char *english_plural,
                                                     unsigned long n, ...);
QUORVIN_API int QUORVIN_CALL QuorvinFormatPluralFromV(const TranslationTable *table, char *out, size_t size,
                                                      const char *english, const char *english_plural,
                                                      unsigned long n, va_list args);

/* The table that QuorvinFormat translates through; NULL formats English. */
QUORVIN_API extern TranslationTable *Quorvin_Global_Object;

#ifdef __cplusplus
}
#endif

#endif /* QUORVIN_H */
