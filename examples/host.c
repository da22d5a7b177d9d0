/*
 * An example host: an application whose messages are in English and that
 * shows them in the language of a translation file.
 *
 *   host [translation-file]      (default: examples/lang.txt)
 */
#include <stdio.h>

#include "quorvin.h"

/* The application's own messages, in English, as its code holds them. */
static const char *const messages[] = {
    "File",
    "Open...",
    "Save",
    "Save as...",
    "Quit",
    "Are you sure you want to quit?",
    "Recent files",
    "This text has no translation",
};

int main(int argc, char **argv) {
  const char *file_name = argc > 1 ? argv[1] : "examples/lang.txt";
  TranslationTable *table = QuorvinCreate(file_name);
  size_t i;
  if (!table) {
    fprintf(stderr, "host: cannot load %s\n", file_name);
    return 1;
  }

  printf("Messages translated through %s:\n", file_name);
  for (i = 0; i < sizeof messages / sizeof messages[0]; ++i) {
    printf("  %-32s -> %s\n", messages[i], QuorvinFind(table, messages[i]));
  }

  QuorvinDestroy(table);
  return 0;
}
