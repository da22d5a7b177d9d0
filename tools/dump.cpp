// quorvin dump: the table as the library loads it.
#include <cstdio>
#include <optional>
#include <string>

#include "cli.h"
#include "commands.h"
#include "escape.h"
#include "input_file.h"
#include "table_view.h"

namespace quorvin::tool {
namespace {

constexpr const char *kHelp = R"(Usage: quorvin dump FILE

Loads FILE as QuorvinCreate does and prints its table in the table's own
order (the unsigned bytes of the English texts), one entry a line:

  "English text" -> "translation"

Pseudo-translations are applied; backslashes, double quotes, control bytes
and bytes from 0x7F up are shown as C escapes (\n, \t, \351, ...), which
"quorvin find --escaped" reads back.

Options:
  -h, --help  show this help

Exit status: 0, or 2 when FILE cannot be read or on a usage error.
)";

int Run(const CommandLine &line) {
  const std::optional<InputFile> input = OpenInput("dump", line.operands[0]);
  if (!input) return kExitTrouble;
  const std::string &path = input->path;
  // The file has been opened by now, so a null table is reported as lack of memory and not as an
  // unreadable file. Messages name the operand as typed, while loading uses the path that
  // OpenInput gave.
  Table table = LoadTable(path);
  if (!table) return CannotRead("dump", line.operands[0], "out of memory");
  for (const auto &[english, translated] : Entries(*table)) {
    // Escaping keeps each entry on one line with clear ends: a text holding a quote and a newline
    // prints them as \" and \n.
    std::printf("\"%s\" -> \"%s\"\n", Escape(english).c_str(), Escape(translated).c_str());
  }
  return kExitOk;
}

}  // namespace

// Exactly one operand is accepted, which is why Run reads operands[0] unchecked.
constinit const Command kDumpCommand = {
    "dump", "FILE", "the table as the library loads it", kHelp, {},
    1, 1, "give one translation file", Run};

}  // namespace quorvin::tool
