// The example host in C++: the same application as host.c, through the C++
// interface (quorvin.hpp). The table releases itself, formats through itself
// (Quorvin_Global_Object stays null), and each message's arguments are
// checked against its English text when the program is compiled.
//
//   host_cpp [translation-file]
//
// Without a file, the user's own language, from the files lang-LANGUAGE.txt
// of the current directory, as host.c chooses it.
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
  std::string file_name = argc > 1 ? argv[1] : "no file (English)";
  const quorvin::table table =
      argc > 1 ? quorvin::table::load(file_name) : quorvin::table::for_languages("lang-*.txt");
  if (argc > 1 && !table) {
    std::fprintf(stderr, "host_cpp: cannot load %s\n", file_name.c_str());
    return 1;
  }
  if (argc == 1 && table) {
    file_name = std::string("lang-") + table.language() + ".txt";
    std::printf("The user's language: %s, from %s over the files of its parent languages\n", table.language(),
                file_name.c_str());
  } else if (argc == 1) {
    std::printf("No lang-*.txt here for the user's languages: the messages stay in English\n");
  }

  std::printf("Messages translated through %s:\n", file_name.c_str());
  for (const char *english : kMenu) std::printf("  %-32s -> %s\n", english, table.find(english));

  // One English text in two meanings: each is a message of its own, asked for
  // in its context. A context the file lacks shows the English text.
  std::printf("Messages with a context through %s:\n", file_name.c_str());
  for (const char *context : {"menu", "file state", "toolbar"})
    std::printf("  Open (%s)%*s -> %s\n", context, static_cast<int>(25 - std::strlen(context)), "",
                table.find(quorvin::in_context(context, "Open")));

  std::printf("Messages formatted through %s:\n", file_name.c_str());
  try {
    const std::string user = "Ann";
    Show(table.format("%1:s has %2:d new messages", user, 3));
    Show(table.format("The file %1:s is in %2:s", "notes.txt", std::string_view("/home/ann")));
    Show(table.format("%1:d%% of %2:s done", 42, "backup.zip"));
    Show(table.format("%1:d files", 12));  // its translation reads a text: the English is shown
    // table.format("%1:d files", "twelve") would not compile: argument 1 is an int.

    // Plural forms: the file's rule picks the form for the count.
    for (unsigned long n : {1ul, 5ul}) Show(table.format_plural(n, "%1:lu new file", "%1:lu new files", n));

    // A text that only arrives at run time is checked when it is formatted.
    const std::string from_elsewhere = "%1:s has %2:d new messages";
    Show(table.format(quorvin::runtime(from_elsewhere), "Bob", 2));
    Show(table.format(quorvin::runtime(from_elsewhere), 2, "Bob"));
  } catch (const quorvin::format_error &e) {
    std::printf("  (%s)\n", e.what());
  }
  return 0;
}
