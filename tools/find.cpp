// quorvin find: one lookup, as a host makes it.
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

constexpr const char *kHelp = R"(Usage: quorvin find [--escaped] FILE TEXT

Loads FILE as QuorvinCreate does, looks TEXT up with QuorvinFind and prints
the answer: the translation, or TEXT itself when the table has none.

Options:
  -e, --escaped  TEXT is written with C escapes (as "quorvin dump" shows
                 texts), and the answer is shown with them
  -h, --help     show this help

Exit status: 0 when the table translates TEXT, 1 when it does not, 2 when
FILE cannot be read or on a usage error.
)";

constexpr OptionSpec kOptions[] = {{"escaped", 'e', false}};

int Run(const CommandLine &line) {
  const bool escaped = line.Has("escaped");
  const std::optional<InputFile> input = OpenInput("find", line.operands[0]);
  if (!input) return kExitTrouble;
  const std::string &path = input->path;
  // Must stay alive and unchanged until the return, because the exit status depends on the address
  // of its characters.
  const std::string english = escaped ? Unescape(line.operands[1]) : line.operands[1];
  Table table = LoadTable(path);
  if (!table) return CannotRead("find", line.operands[0], "out of memory");
  const char *found = QuorvinFind(table.get(), english.c_str());
  const std::string shown = escaped ? Escape(found) : std::string(found);
  std::printf("%s\n", shown.c_str());
  // Compares addresses, not texts: QuorvinFind hands back the very pointer it was given when the
  // table has no translation. A pair that translates "OK" as "OK" therefore still counts as
  // translated and gives 0, where a comparison of the characters would give 1.
  return found == english.c_str() ? kExitFindings : kExitOk;
}

}  // namespace

// The two 2s are the least and greatest number of operands, so Run can read operands[0] and
// operands[1] without a check.
constinit const Command kFindCommand = {
    "find", "FILE TEXT", "look one text up", kHelp, kOptions,
    2, 2, "give a translation file and a text", Run};

}  // namespace quorvin::tool
