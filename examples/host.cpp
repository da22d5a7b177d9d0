// The example host in C++: the same application as host.c, through the C++
// interface (quorvin.hpp). The table releases itself, the guard puts
// Quorvin_Global_Object back, and each message's arguments are checked
// against its English text when the program is compiled.
//
//   host_cpp [translation-file]      (default: examples/lang.txt)
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "quorvin.hpp"

namespace {

// The application's own messages, in English, as its code holds them.
// clang-format off
const char *const kMenu[] = {
    "File", "Open...", "Save", "Save as...", "Quit", "Are you sure you want to quit?", "Recent files",
    "This text has no translation",
};
// clang-format on

void Show(const std::string &message) { std::printf("  %s\n", message.c_str()); }

}  // namespace

int main(int argc, char **argv) {
  const char *file_name = argc > 1 ? argv[1] : "examples/lang.txt";
  const quorvin::table table = quorvin::table::load(file_name);
  if (!table) {
    std::fprintf(stderr, "host_cpp: cannot load %s\n", file_name);
    return 1;
  }

  std::printf("Messages translated through %s:\n", file_name);
  for (const char *english : kMenu) std::printf("  %-32s -> %s\n", english, table.find(english));

  // One English text in two meanings: each is a message of its own, asked for
  // in its context. A context the file lacks shows the English text.
  std::printf("Messages with a context through %s:\n", file_name);
  for (const char *context : {"menu", "file state", "toolbar"})
    std::printf("  Open (%s)%*s -> %s\n", context, static_cast<int>(25 - std::strlen(context)), "",
                table.find(quorvin::in_context(context, "Open")));

  const quorvin::global_object_guard designated(table);
  std::printf("Messages formatted through %s:\n", file_name);
  try {
    const std::string user = "Ann";
    Show(quorvin::format("%1:s has %2:d new messages", user, 3));
    Show(quorvin::format("The file %1:s is in %2:s", "notes.txt", std::string_view("/home/ann")));
    Show(quorvin::format("%1:d%% of %2:s done", 42, "backup.zip"));
    Show(quorvin::format("%1:d files", 12));  // its translation reads a text: the English is shown
    // quorvin::format("%1:d files", "twelve") would not compile: argument 1 is an int.

    // Plural forms: the file's rule picks the form for the count.
    for (unsigned long n : {1ul, 5ul})
      Show(quorvin::format_plural(n, "%1:lu new file", "%1:lu new files", n));

    // A text that only arrives at run time is checked when it is formatted.
    const std::string from_elsewhere = "%1:s has %2:d new messages";
    Show(quorvin::format(quorvin::runtime(from_elsewhere), "Bob", 2));
    Show(quorvin::format(quorvin::runtime(from_elsewhere), 2, "Bob"));
  } catch (const quorvin::format_error &e) {
    std::printf("  (%s)\n", e.what());
  }
  return 0;
}
