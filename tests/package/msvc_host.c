/*
 * A host built for the MSVC ABI (clang --target=i686-pc-windows-msvc,
 * linked by lld-link against the MSVC-style quorvin.lib) with no C runtime
 * at all: KERNEL32.dll comes through an import library made from
 * kernel32.def, and every text it shows is quorvin's. It loads
 * quorvin.dll through its import table, reads the data symbol and writes
 * it (the messages are translated only when the write reaches the DLL),
 * looks texts up and formats messages through QuorvinFormat (cdecl,
 * variadic) and QuorvinFormatV (a va_list made by this compiler).
 *
 *   msvc_host.exe      (loads lang.txt from the current directory)
 * Writes one line per result to standard output; exit status 0 when every
 * call gave an answer.
 */
#include <stdarg.h>

#include "quorvin.h"

typedef void *Handle;
#define kStdOutputHandle ((unsigned long)-11)

__declspec(dllimport) Handle __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(Handle file, const void *data, unsigned long size,
                                              unsigned long *written, void *overlapped);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned int status);

static unsigned long Length(const char *text) {
  unsigned long n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

static void Write(const char *text, unsigned long size) {
  unsigned long written;
  WriteFile(GetStdHandle(kStdOutputHandle), text, size, &written, 0);
}

static void WriteLine(const char *label, const char *text) {
  Write(label, Length(label));
  Write(text, Length(text));
  Write("\n", 1);
}

static int failures;

/* Formats through QuorvinFormatV and shows the message. */
static void Say(const char *label, const char *english, ...) {
  char message[128];
  int length;
  va_list args;
  va_start(args, english);
  length = QuorvinFormatV(message, sizeof message, english, args);
  va_end(args);
  if (length < 0 || length >= (int)sizeof message) {
    ++failures;
    WriteLine(label, "(failed)");
    return;
  }
  WriteLine(label, message);
}

void __cdecl mainCRTStartup(void) {
  char message[128];
  TranslationTable *table;

  WriteLine("global after load: ", Quorvin_Global_Object == 0 ? "null" : "not null");
  if (Quorvin_Global_Object != 0) ++failures;

  table = QuorvinCreate("lang.txt");
  if (table == 0) {
    WriteLine("", "cannot load the translation file");
    ExitProcess(1);
  }
  WriteLine("find: ", QuorvinFind(table, "Quit"));
  WriteLine("context: ", QuorvinFind(table, QUORVIN_CONTEXT("file state", "Open")));

  Quorvin_Global_Object = table;
  if (QuorvinFormat(message, "%1:s has %2:d new messages", "Ann", 3) >= 0) {
    WriteLine("format: ", message);
  } else {
    ++failures;
    WriteLine("format: ", "(failed)");
  }
  Say("formatv: ", "The file %1:s is in %2:s", "notes.txt", "C:\\Users\\Ann");
  Say("incompatible: ", "%1:d files", 12);
  if (QuorvinFormatPlural(message, sizeof message, "%1:lu new file", "%1:lu new files", 5ul, 5ul) >= 0) {
    WriteLine("plural: ", message);
  } else {
    ++failures;
  }
  Quorvin_Global_Object = 0;

  QuorvinDestroy(table);
  ExitProcess(failures != 0);
}
