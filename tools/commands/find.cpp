// quorvin find: one lookup, as a host makes it.
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/commands.h"
#include "host/file_code_page.h"
#include "host/table_view.h"
#include "support/command_line.h"
#include "support/escape.h"
#include "support/exit_status.h"
#include "support/input_file.h"
#include "support/message_key.h"
#include "support/terminal_text.h"

namespace quorvin::tool {
namespace {

// Its synopsis lines, after "quorvin find ".
constexpr std::string_view kUsage[] = {
    "[--escaped] [--context CONTEXT] [--plural N] [--charset NAME] [--convert | --raw] FILE TEXT [PLURAL]"};

constexpr std::string_view kDescription = R"txt(
Loads FILE as `QuorvinCreate` does, looks TEXT up with `QuorvinFind` and prints the answer: the
translation, or TEXT itself when the table has none. With `--context CONTEXT`, the key looked up is
CONTEXT, the byte 0x04 and TEXT, as a host passes a message with a context; without a translation the
answer is still TEXT.

With `--plural N`, looks TEXT up with `QuorvinFindPlural` for the number N, with PLURAL as the
English plural (TEXT again when PLURAL is not given), and prints the form that the table's plural
rule selects for N. When the table has no translation of TEXT, or its translated and plural blocks
are all empty, the answer is chosen by N == 1: TEXT for 1, else PLURAL (or the file's copy of its
English plural).

On a terminal whose locale's codeset is not the file's code page (a UTF-8 terminal and a CP1252
file, say), TEXT and PLURAL are converted from the codeset to the code page and the answer back; in
a pipe, in the C locale and with `--raw` they are the file's bytes (see "Texts on a terminal" in the manual).
)txt";

// What separates 0 from 1 here is where the answer lies in memory, not how it reads: Run compares
// pointers, so a translation spelled exactly like TEXT still counts as a translation and gives 0.
constexpr std::string_view kExitStatus = R"txt(
0 when the table translates TEXT (the answer is a text of the table), 1 when it does not (the answer
is TEXT or PLURAL itself), 2 when FILE cannot be read or on a usage error.
)txt";

constexpr std::string_view kDetails = R"txt(
  $ quorvin find examples/lang.txt Quit
  Quitter
  $ quorvin find --plural 5 examples/lang.txt "%1:lu new file" "%1:lu new files"
  %1:lu nouveaux fichiers
  $ quorvin find --context "file state" examples/lang.txt Open
  Ouvert
)txt";

// Serves two checks: the operand bounds in kFindCommand, and Run's own refusal of a third operand
// when `--plural` is not given.
constexpr const char *kCountError = "give a translation file and a text (and with --plural, its plural)";

constexpr OptionSpec kOptions[] = {{"escaped", 'e', "",
                                    "TEXT, PLURAL and CONTEXT are written with C escapes (as `quorvin dump` "
                                    "shows texts), and the answer is shown with them"},
                                   kContextOption,
                                   {"plural", 'p', "N", "the number that selects the form (0 to ULONG_MAX)"},
                                   kCharsetOption,
                                   kRawOption,
                                   kConvertOption};

// Relies on the bounds in kFindCommand: at least FILE and TEXT are there, so operands[0] and later
// words[0] exist without a check. The steps depend on each other: the table is loaded before the
// texts are converted, because the code page to convert to is found with its help.
int Run(const CommandLine &line) {
  const bool escaped = line.Has("escaped");
  const bool plural = line.Has("plural");
  std::optional<unsigned long> n;
  // The assignment inside the condition is meant. ParseCount runs only with `--plural`, and a
  // value it rejects leaves n empty and ends here, so the later *n is reached only with a number
  // in it.
  if (plural && !(n = ParseCount(line.Value("plural", "")))) {
    return UsageError("find", "--plural needs a number from 0 to " + std::to_string(ULONG_MAX));
  }
  // The command's bounds let three operands through in both modes, but the third is the English
  // plural, which has a use only with `--plural`.
  if (!plural && line.operands.size() > 2) return UsageError("find", kCountError);
  const std::optional<InputFile> input = OpenInput("find", line.operands[0]);
  if (!input) return kExitTrouble;
  // The table must live until the end of Run, since the answer printed below may point into it.
  Table table = LoadTable(input->path);
  if (!table) return CannotRead("find", line.operands[0], "out of memory");
  std::string error;
  const std::optional<TerminalText> terminal =
      TerminalText::FromCommandLine(line, CodePageOf(line, *table).name, error);
  if (!terminal) return UsageError("find", error);
  std::vector<std::string> words;  // TEXT and PLURAL in the file's code page
  // Starts at 1 because operand 0 is FILE. So words[0] is TEXT, and words[1] is PLURAL when it was
  // given.
  for (std::size_t i = 1; i < line.operands.size(); ++i) {
    std::optional<std::string> word = terminal->FromUser(line.operands[i], error);
    if (!word) return UsageError("find", error);
    // Conversion comes first and unescaping second. An escape such as \351 therefore names a byte
    // of the file's code page; the other way round, that byte would be converted as if it had been
    // typed on the terminal.
    words.push_back(escaped ? Unescape(*word) : *word);
  }
  // Stays empty without the option, while `--context ""` gives a present but empty string. JoinKey
  // gets the optional itself, so the two cases remain distinct.
  std::optional<std::string> context;
  if (line.Has("context")) {
    context = terminal->FromUser(line.Value("context", ""), error);
    if (!context) return UsageError("find", error);
    if (escaped) *context = Unescape(*context);
  }
  // From here on the key must not change or move: the lookup gets its buffer, and the exit status
  // is decided by comparing addresses in it.
  const std::string key = JoinKey(context, words[0]);
  // Without PLURAL this is a second copy of TEXT, with its own buffer, so an answer that points to
  // it is still recognized in the last comparison.
  const std::string english_plural = words.size() > 1 ? words[1] : words[0];
  const char *found = plural ? QuorvinFindPlural(table.get(), key.c_str(), english_plural.c_str(), *n)
                             : QuorvinFind(table.get(), key.c_str());
  std::printf("%s\n", terminal->Shown(found, escaped).c_str());
  // The caller's own texts: TEXT (in the key, after its context) or PLURAL.
  const char *own_english = key.c_str() + (key.size() - SplitKey(key).english.size());
  return found == own_english || found == english_plural.c_str() ? kExitFindings : kExitOk;
}

}  // namespace

// The 2 and 3 are the least and the greatest number of operands, and Run indexes the operands on
// the strength of the 2. With constinit the record is initialized at compile time, so it does not
// depend on the order in which source files are initialized.
constinit const Command kFindCommand = {"find",
                                        "FILE TEXT [PLURAL]",
                                        "look one text up",
                                        kUsage,
                                        kDescription,
                                        kOptions,
                                        "",
                                        kExitStatus,
                                        kDetails,
                                        2,
                                        3,
                                        kCountError,
                                        Run};

}  // namespace quorvin::tool
