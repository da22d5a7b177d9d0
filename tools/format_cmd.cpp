// quorvin format: one whole message, as a host formats it.
#include <clocale>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli.h"
#include "commands.h"
#include "diagnostic.h"
#include "escape.h"
#include "format/compat.h"
#include "input_file.h"
#include "message_checks.h"
#include "table_view.h"
#include "variadic_call.h"

namespace quorvin::tool {
namespace {

constexpr const char *kHelp = R"(Usage: quorvin format [--escaped] FILE ENGLISH [ARG...]

Loads FILE as QuorvinCreate does, designates its table in
Quorvin_Global_Object and calls QuorvinFormat with ENGLISH and the ARGs, as a
host would: a real variadic call, so the message is exactly what a host gets.

Each ARG is read as the kind that the English text's conversion for its
number reads, one ARG per number in ascending order, and one before it for
each star: a text for s; an integer for d i o u x X c and for a star; a
floating number for e E f g G; an address for p; one character or a text in
the locale's encoding for lc, C, ls and S. A message that stores a count
(%n) is refused. Run without ARGs to see what ENGLISH reads.

The message goes to standard output. A malformed message, or a translation
that does not fit its English text (QuorvinFormat then shows the English
text), is explained on standard error.

Options:
  -e, --escaped  ENGLISH and text ARGs are written with C escapes, and the
                 message is shown with them
  -q, --quiet    explain errors only
  -h, --help     show this help

Exit status: 0 when the translation is formatted, 1 when the English text
is formatted instead or QuorvinFormat fails (-1), 2 when FILE cannot be read
or on a usage error (such as ARGs that do not fit).
)";

constexpr OptionSpec kOptions[] = {{"escaped", 'e', false}};

void Explain(const char *level, const std::string &text) {
  if (Quiet() && std::string_view(level) != "error") return;
  std::fprintf(stderr, "quorvin format: %s: %s\n", level, text.c_str());
}

// Says on standard error what QuorvinFormat is about to do with the
// message; true when it formats the translation.
bool ExplainChoice(const std::string &english, const char *found, const TextChoice &choice,
                   const ParsedText &own, const ParsedText &translation) {
  // Does not return here: the table may still hold an entry for a malformed English text, so the
  // lookup result is explained as well. It is an error only when the call as a whole fails.
  if (choice.english_status == ParseStatus::kMalformed) {
    Explain(choice.formatted == Formatted::kFails ? "error" : "warning",
            "English text " + Quote(english) + " is malformed: " +
                WhyMalformed(english.c_str(), own) + "; QuorvinFormat reads no argument for it");
  }
  // The same pointer back from QuorvinFind means that there is no entry; an entry equal to the
  // English text has another address and goes on to the checks below.
  if (found == english.c_str()) {
    Explain("note", "the table has no translation: the English text is formatted");
    return false;
  }
  if (choice.translation_status == ParseStatus::kMalformed) {
    Explain("error", "translation " + Quote(found) + " is malformed: " +
                         WhyMalformed(found, translation) + "; QuorvinFormat fails (-1)");
  } else if (choice.fit.mismatch != Mismatch::kNone) {
    Explain("warning", "translation " + Quote(found) + " does not fit the English text: " +
                           WhyIncompatible(own, translation, choice.fit) +
                           "; QuorvinFormat shows the English text instead");
  }
  // The answer is ChooseText's decision, not a result of the messages above, so --quiet cannot
  // change the exit status.
  return choice.formatted == Formatted::kTranslation;
}

// Works in a fixed order: look up and parse, read the ARGs, explain the choice, measure, then
// format. Quorvin_Global_Object must already hold the same table, because the two formatting calls
// are not given it.
int Format(const std::string &english, std::span<const std::string> words, bool escaped,
           const TranslationTable *table) {
  ParsedText own, translation;
  const char *found = QuorvinFind(table, english.c_str());
  const TextChoice choice = ChooseText(english.c_str(), found, own, translation);
  // Stays empty when the English text is malformed: no argument is read for such a text, so the
  // words given are neither counted nor converted.
  MessageArguments args;
  if (choice.english_status == ParseStatus::kParsed) {
    // Also serves a run without ARGs: for "%s has %d files" the count is 2 against 0 words, and
    // the usage error lists what the text reads. A star counts as well, so "%*d" needs two words.
    if (words.size() != ArgumentCount(own)) {
      return UsageError("format", "the English text reads " + std::to_string(ArgumentCount(own)) +
                                      " argument(s), " + std::to_string(words.size()) +
                                      " given:\n" + DescribeArguments(own));
    }
    std::string error;
    if (!ReadArguments(own, words, escaped, args, error)) return UsageError("format", error);
  }
  // Comes after the ARGs are accepted, so a usage error stands alone, and before formatting, so
  // the reason for a failure is printed ahead of the -1.
  const bool translated = ExplainChoice(english, found, choice, own, translation);

  const int length = MeasureMessage(english.c_str(), args);
  if (length < 0) {
    Explain("error", "QuorvinFormat returns -1");
    return kExitFindings;
  }
  // The measured length leaves out the terminating NUL: 5 characters need 6 bytes, and an empty
  // message still gets 1.
  std::vector<char> out(static_cast<std::size_t>(length) + 1);
  const int written = FormatMessage(out.data(), english.c_str(), args);
  if (written != length) {
    Explain("error", "QuorvinFormat returns " + std::to_string(written));
    return kExitFindings;
  }
  // Built from the length and not up to the first NUL, so a message in which %c wrote a zero byte
  // reaches Escape whole.
  const std::string message(out.data(), static_cast<std::size_t>(length));
  std::printf("%s\n", escaped ? Escape(message).c_str() : message.c_str());
  return translated ? kExitOk : kExitFindings;
}

int Run(const CommandLine &line) {
  // Has to run before the ARGs are read. Taking LC_CTYPE alone leaves LC_NUMERIC, and with it the
  // decimal point, as it was.
  std::setlocale(LC_CTYPE, "");  // wide arguments come in the locale's encoding
  const bool escaped = line.Has("escaped");
  // Only ENGLISH is unescaped here; the ARGs go on as typed, with the flag, since ReadArguments
  // knows which of them are texts.
  const std::string english = escaped ? Unescape(line.operands[1]) : line.operands[1];
  const std::optional<InputFile> input = OpenInput("format", line.operands[0]);
  if (!input) return kExitTrouble;
  Table table = LoadTable(input->path);
  if (!table) return CannotRead("format", line.operands[0], "out of memory");
  Quorvin_Global_Object = table.get();
  // With just a file and a text, the span is empty. The status is kept in a variable so that the
  // global can be cleared before `table` is destroyed on return; otherwise it would point to a
  // freed table.
  const int status = Format(english, std::span(line.operands).subspan(2), escaped, table.get());
  Quorvin_Global_Object = nullptr;
  return status;
}

}  // namespace

// At least two operands are required, which operands[1] and subspan(2) in Run rely on; there is no
// upper limit, as the number of ARGs depends on the English text.
constinit const Command kFormatCommand = {
    "format", "FILE ENGLISH [ARG...]", "format one whole message", kHelp, kOptions,
    2, kAnyCount, "give a translation file and a text", Run};

}  // namespace quorvin::tool
