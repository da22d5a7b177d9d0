/*
 * An example host: an application whose messages are in English and that
 * shows them in the language of a translation file.
 *
 *   host [translation-file]
 *
 * Without a file it shows them in the user's own language, from the files
 * lang-LANGUAGE.txt of the current directory: for a user whose language is
 * fr_CA.UTF-8 (LANGUAGE, LC_ALL, LC_MESSAGES, LANG; on Windows, the UI
 * languages), lang-fr-CA.txt layered over lang-fr.txt, and English when no
 * language of the user's has a file.
 */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "quorvin.h"

/* Marks a text for xgettext (--keyword=N_) where no call holds it. */
#define N_(text) text

/* The application's own messages, in English, as its code holds them. */
/* clang-format off */
static const char *const messages[] = {
    N_("File"),
    N_("Open..."),
    N_("Save"),
    N_("Save as..."),
    N_("Quit"),
    N_("Are you sure you want to quit?"),
    N_("Recent files"),
    N_("This text has no translation"),
};
/* clang-format on */

/*
 * The host's own message function. The translation file is outside input,
 * so it formats with QuorvinFormatV, which never writes past the buffer; a
 * message longer than the buffer is shown cut.
 */
static void Say(const char *english, ...) {
  char message[256];
  int length;
  va_list args;
  va_start(args, english);
  length = QuorvinFormatV(message, sizeof message, english, args);
  va_end(args);
  if (length < 0) {
    printf("  (cannot format \"%s\")\n", english);
    return;
  }
  printf("  %s%s\n", message, (size_t)length >= sizeof message ? "..." : "");
}

/*
 * A message with plural forms: the file's plural rule picks the form for n.
 * The count is passed again as the argument the message shows.
 */
static void SayPlural(unsigned long n, const char *english, const char *english_plural, ...) {
  char message[256];
  int length;
  va_list args;
  va_start(args, english_plural);
  length = QuorvinFormatPluralV(message, sizeof message, english, english_plural, n, args);
  va_end(args);
  if (length < 0) {
    printf("  (cannot format \"%s\")\n", english_plural);
    return;
  }
  printf("  %s%s\n", message, (size_t)length >= sizeof message ? "..." : "");
}

int main(int argc, char **argv) {
  char chosen[96];
  const char *file_name = argc > 1 ? argv[1] : chosen;
  TranslationTable *table;
  size_t i;
  if (argc > 1) {
    table = QuorvinCreate(file_name);
    if (!table) {
      fprintf(stderr, "host: cannot load %s\n", file_name);
      return 1;
    }
  } else {
    /* The user's own languages, read from the system by this call. */
    table = QuorvinCreateForLanguages("lang-*.txt", NULL);
    if (table) {
      /* The language as the file name spells it: at most 63 bytes. */
      const char *language = QuorvinLanguage(table);
      strcat(strcat(strcpy(chosen, "lang-"), language), ".txt");
      printf("The user's language: %s, from %s over the files of its parent languages\n", language, chosen);
    } else {
      strcpy(chosen, "no file (English)");
      printf("No lang-*.txt here for the user's languages: the messages stay in English\n");
    }
  }

  printf("Messages translated through %s:\n", file_name);
  for (i = 0; i < sizeof messages / sizeof messages[0]; ++i) {
    printf("  %-32s -> %s\n", messages[i], QuorvinFind(table, messages[i]));
  }

  /*
   * One English text in two meanings: each is a message of its own, asked
   * for in its context. A context the file lacks shows the English text.
   */
  printf("Messages with a context through %s:\n", file_name);
  printf("  %-32s -> %s\n", "Open (a menu command)", QuorvinFind(table, QUORVIN_CONTEXT("menu", "Open")));
  printf("  %-32s -> %s\n", "Open (a file's state)",
         QuorvinFind(table, QUORVIN_CONTEXT("file state", "Open")));
  printf("  %-32s -> %s\n", "Open (a toolbar button)",
         QuorvinFind(table, QUORVIN_CONTEXT("toolbar", "Open")));

  /* QuorvinFormat and QuorvinFormatV translate through this table. */
  Quorvin_Global_Object = table;
  printf("Messages formatted through %s:\n", file_name);
  Say("%1:s has %2:d new messages", "Ann", 3);
  Say("The file %1:s is in %2:s", "notes.txt", "/home/ann");
  Say("%1:d%% of %2:s done", 42, "backup.zip");
  Say("%1:d files", 12); /* its translation reads a text: the English is shown */
  SayPlural(1, "%1:lu new file", "%1:lu new files", 1ul);
  SayPlural(5, "%1:lu new file", "%1:lu new files", 5ul);
  Quorvin_Global_Object = NULL;

  QuorvinDestroy(table);
  return 0;
}
