// quorvin format: one whole message, as a host formats it.
#include <climits>
#include <clocale>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/explanations.h"
#include "commands/commands.h"
#include "host/file_code_page.h"
#include "host/table_view.h"
#include "host/variadic_call.h"
#include "library/library.h"
#include "support/command_line.h"
#include "support/diagnostic.h"
#include "support/escape.h"
#include "support/exit_status.h"
#include "support/input_file.h"
#include "support/message_key.h"
#include "support/terminal_text.h"

namespace quorvin::tool {
namespace {

// Its synopsis lines, after "quorvin format ".
constexpr std::string_view kUsage[] = {
    "[--escaped] [--context CONTEXT] [--charset NAME] [--convert | --raw] FILE ENGLISH [ARG...]",
    "[--escaped] [--context CONTEXT] [--charset NAME] [--convert | --raw] --plural N FILE ENGLISH PLURAL "
    "[ARG...]"};

constexpr std::string_view kDescription = R"txt(
Loads FILE as `QuorvinCreate` does, designates its table in `Quorvin_Global_Object` and calls
`QuorvinFormat` with ENGLISH and the ARGs, as a host would: a real variadic call, built at run time
with libffi, so that the message is exactly what a host gets.

Each ARG is read as the kind that the English text's conversion for its number reads, one ARG per
number in ascending order, and one before it for each star: a text for `s`; an integer for `d i o u
x X c` and for a star; a floating number for `e E f g G`; an address for `p`; one character or a
text in the locale's encoding for `lc`, `C`, `ls` and `S`. A message that stores a count (`%n`) is
refused. Run without ARGs to see what ENGLISH reads.

With `--context CONTEXT`, the message is the one of ENGLISH in that context: the key passed is
CONTEXT, the byte 0x04 and ENGLISH, and ENGLISH alone decides the arguments and is formatted when
the table has no usable translation, as for a host.

With `--plural N`, the operand after ENGLISH is its English plural, and the message is
`QuorvinFormatPlural`'s for the number N: the form that the table's plural rule selects for N,
formatted with the ARGs, which are read as the kinds that PLURAL reads (ENGLISH must fit it). N is
not an argument of its own: give it again as an ARG where the message shows it.

The message goes to standard output. What `QuorvinFormat` does with it is explained on standard
error: a malformed message, a translation that does not fit its English text (the English text is
then formatted), a table without a translation; with `--plural`, English texts that make the call
fail (a malformed text, or a singular that does not fit its plural), and a selected form that is
malformed (the call fails) or does not fit the English plural (the English text for N is formatted).

On a terminal whose locale's codeset is not the file's code page (a UTF-8 terminal and a CP1252
file, say), ENGLISH, PLURAL and the ARGs for `s` are converted from the codeset to the code page,
and the message back; in a pipe, in the C locale and with `--raw` they are the file's bytes (see
"Texts on a terminal" in the manual).
)txt";

constexpr std::string_view kNotes = R"txt(
With `--quiet`, only errors are explained.
)txt";

constexpr std::string_view kExitStatus = R"txt(
0 when the translation (with `--plural`, a form of the table) is formatted, 1 when the English text
is formatted instead or the call fails (-1), 2 when FILE cannot be read or on a usage error (such as
ARGs that do not fit).
)txt";

constexpr std::string_view kDetails = R"txt(
  $ quorvin format examples/lang.txt "%1:s has %2:d new messages" Ann 3
  3 nouveaux messages pour Ann
  $ quorvin format examples/lang.txt "%1:d files" 12
  quorvin format: warning: translation "%1:s fichiers" does not fit the English text: it reads argument 1 as narrow string (%1:s), the English text as int (%1:d); QuorvinFormat shows the English text instead
  12 files
  $ quorvin format examples/lang.txt "Saved %1 files" 5
  quorvin format: error: English text "Saved %1 files" is malformed: in the specifier at byte 7, no colon follows the argument number; QuorvinFormat reads no argument for it
  quorvin format: note: the table has no translation: the English text is formatted
  quorvin format: error: QuorvinFormat returns -1
  $ quorvin format --plural 5 examples/lang.txt "%1:lu new file" "%1:lu new files" 5
  5 nouveaux fichiers
)txt";

// The help for `--escaped` names four kinds of text, and they are unescaped in two places:
// ENGLISH, PLURAL and CONTEXT in Run's english_text, while the text ARGs go to ReadArguments with
// the flag.
constexpr OptionSpec kOptions[] = {
    {"escaped", 'e', "",
     "ENGLISH, PLURAL, CONTEXT and text ARGs are written with C escapes, and the message is shown with them"},
    kContextOption,
    {"plural", 'p', "N", "format the plural message for the number N (0 to ULONG_MAX)"},
    kCharsetOption,
    kRawOption,
    kConvertOption};

// Prints one line of explanation. The level is both the printed word and the filter for `--quiet`,
// compared as text, so an error must be spelled exactly "error" to get through; warnings and notes
// are dropped.
void Explain(const char *level, const std::string &text) {
  if (Quiet() && std::string_view(level) != "error") return;
  std::fprintf(stderr, "quorvin format: %s: %s\n", level, text.c_str());
}

// Says on standard error what QuorvinFormat is about to do with the
// message; true when it formats the translation.
// `english` is the caller's own English text, in the key: what QuorvinFind
// answers without a translation.
bool ExplainChoice(const char *english, const char *found, const TextChoice &choice, const ParsedText &own,
                   const ParsedText &translation) {
  // A malformed English text is an error only when the whole call fails because of it, else a
  // warning. There is no return here: the lines about the translation still follow, as in the
  // sample with "Saved %1 files", which prints this line and then the note that the table has no
  // translation.
  if (choice.english_status == ParseStatus::kMalformed) {
    Explain(choice.formatted == Formatted::kFails ? "error" : "warning",
            "English text " + Quote(english) + " is malformed: " + WhyMalformed(english, own) +
                "; QuorvinFormat reads no argument for it");
  }
  // Compares addresses, not texts. `english` points into the key that was given to QuorvinFind, so
  // equality means that the lookup handed the caller's text back. A translation with the same
  // spelling lies elsewhere and goes on to the checks below.
  if (found == english) {
    Explain("note", "the table has no translation: the English text is formatted");
    return false;
  }
  // The two defects end differently: a malformed translation makes the call fail, while a
  // well-formed one that does not fit falls back to the English text. Hence the error in one case
  // and the warning in the other.
  if (choice.translation_status == ParseStatus::kMalformed) {
    Explain("error", "translation " + Quote(found) + " is malformed: " + WhyMalformed(found, translation) +
                         "; QuorvinFormat fails (-1)");
  } else if (choice.fit.mismatch != Mismatch::kNone) {
    Explain("warning", "translation " + Quote(found) + " does not fit the English text: " +
                           WhyIncompatible(own, translation, choice.fit) +
                           "; QuorvinFormat shows the English text instead");
  }
  // The answer comes from the choice itself and not from which line was printed above, so
  // `--quiet` does not alter the exit status.
  return choice.formatted == Formatted::kTranslation;
}

// The arguments for the text `own` reads; a usage error's status, or -1.
// The words for narrow strings come from the terminal; the others (wide
// texts in the locale's encoding, numbers) are read as typed.
int ReadWords(const ParsedText &own, std::span<const std::string> typed, bool escaped,
              const TerminalText &terminal, const char *reader, MessageArguments &args) {
  // The number of words is checked before any is converted or read, and the message lists what the
  // text reads. This is also how a run without ARGs shows the user which arguments are needed.
  if (typed.size() != ArgumentCount(own)) {
    return UsageError("format", std::string(reader) + " reads " + std::to_string(ArgumentCount(own)) +
                                    " argument(s), " + std::to_string(typed.size()) + " given:\n" +
                                    DescribeArguments(own));
  }
  std::string error;
  // A copy, because `typed` is a view of the command line's own strings, and the words for narrow
  // strings are replaced below.
  std::vector<std::string> words(typed.begin(), typed.end());
  std::size_t w = 0;
  // Walks the conversions and the words side by side, with w as the index of the word that the
  // current conversion reads.
  for (const NumberedConversion &c : own.conversions) {
    // Each star takes an integer word before the value. For a narrow string with one star at the
    // start, w goes from 0 to 1: word 0 is the star's number and stays as typed, word 1 is the
    // text and is converted.
    w += static_cast<std::size_t>(c.conversion.stars);
    // Only narrow strings are put into the file's code page. Converting a wide text here would
    // break it, as it is decoded later by the locale's encoding. The bound keeps the index inside
    // the vector.
    if (c.conversion.kind == ArgumentKind::kNarrowString && w < words.size()) {
      std::optional<std::string> word = terminal.FromUser(words[w], error);
      if (!word) return UsageError("format", error);
      words[w] = *word;
    }
    ++w;
  }
  // Runs after the conversion and is given `escaped`, as the words still hold their escapes at
  // this point.
  if (!ReadArguments(own, words, escaped, args, error)) return UsageError("format", error);
  // -1 means that the arguments are ready. Exit statuses are not negative, so callers test for
  // `status >= 0` to see whether they must stop.
  return -1;
}

// The English text of `key`, in it: what the library answers without a
// translation.
const char *EnglishIn(const std::string &key) {
  // The result points into the key's buffer and is no copy, which is what makes the address
  // comparisons with a lookup's answer work. The key must outlive the pointer and stay unchanged,
  // so a temporary string must not be passed. For a key without a context the offset is 0, and the
  // pointer is key.c_str() itself.
  return key.c_str() + (key.size() - SplitKey(key).english.size());
}

// Makes the lookup and the choice itself first, to know the argument kinds and to explain the
// outcome, and then has the library do the real formatting. Quorvin_Global_Object must already
// designate `table`, because the formatting calls are not given one.
int Format(const std::string &key, std::span<const std::string> words, bool escaped,
           const TerminalText &terminal, const TranslationTable *table) {
  ParsedText own, translation;
  const char *english = EnglishIn(key);
  const char *found = QuorvinFind(table, key.c_str());
  // Besides the choice, this fills in both parsed texts: `own` says how the words are to be read,
  // and both serve the explanations.
  const TextChoice choice = ChooseText(english, found, own, translation);
  MessageArguments args;
  // The kinds of the arguments come from the English text, never from the translation. If the
  // English text is malformed, the words are not looked at and args stays empty: in the sample
  // with "Saved %1 files" the 5 is neither read nor counted.
  if (choice.english_status == ParseStatus::kParsed) {
    // A usage error leaves here, before any explanation is printed and before the library is
    // called.
    if (int status = ReadWords(own, words, escaped, terminal, "the English text", args); status >= 0)
      return status;
  }
  // Comes before the formatting calls, so that the reason is already on standard error when one of
  // them returns -1.
  const bool translated = ExplainChoice(english, found, choice, own, translation);

  // The first of two passes: it finds the length that the buffer below needs. A negative length is
  // an outcome to report, with the status for findings, and not a failure of the tool.
  const int length = MeasureMessage(key.c_str(), args);
  if (length < 0) {
    Explain("error", "QuorvinFormat returns -1");
    return kExitFindings;
  }
  // One more than the length, for the terminating null.
  std::vector<char> out(static_cast<std::size_t>(length) + 1);
  const int written = FormatMessage(out.data(), key.c_str(), args);
  // Both passes get the same key and arguments, so their lengths must agree. If they do not, the
  // returned number is reported and the buffer is not printed.
  if (written != length) {
    Explain("error", "QuorvinFormat returns " + std::to_string(written));
    return kExitFindings;
  }
  // Built from the length and not up to the first null, so that a null byte produced by a `c`
  // conversion does not shorten the string given to Shown.
  const std::string message(out.data(), static_cast<std::size_t>(length));
  std::printf("%s\n", terminal.Shown(message, escaped).c_str());
  // A message that was formatted without trouble but from the English text still gives
  // kExitFindings.
  return translated ? kExitOk : kExitFindings;
}

// Says on standard error why QuorvinFormatPlural fails on the caller's own
// texts; false when it does not.
bool ExplainEnglishTexts(const std::string &english, const std::string &english_plural,
                         const ParsedText &singular, ParseStatus singular_status, const ParsedText &plural,
                         ParseStatus plural_status) {
  // Reports one reason at most, and the plural comes first because it is the text that the
  // arguments are read by.
  if (plural_status == ParseStatus::kMalformed) {
    Explain("error", "English plural " + Quote(english_plural) + " is malformed: " +
                         WhyMalformed(english_plural.c_str(), plural) + "; QuorvinFormatPlural fails (-1)");
    return true;
  }
  if (singular_status == ParseStatus::kMalformed) {
    Explain("error", "English text " + Quote(english) + " is malformed: " +
                         WhyMalformed(english.c_str(), singular) + "; QuorvinFormatPlural fails (-1)");
    return true;
  }
  // Neither text is malformed at this point, so they can be compared. The order of the arguments
  // matters: the plural is the reference and the singular must fit it, the same way round as in
  // WhyIncompatible below.
  const Compatibility fit = CheckCompatibility(plural, singular);
  if (fit.mismatch == Mismatch::kNone) return false;
  Explain("error", "English text " + Quote(english) + " does not fit its English plural " +
                       Quote(english_plural) + ": " +
                       WhyIncompatible(plural, singular, fit, "the English plural") +
                       "; QuorvinFormatPlural fails (-1)");
  return true;
}

// Says on standard error what QuorvinFormatPlural is about to do with the
// form it finds; true when it formats that form. `english` is the caller's
// own English text, in the key.
bool ExplainForm(const char *english, const std::string &english_plural, unsigned long n, const char *form,
                 const ParsedText &plural) {
  // An address comparison again, so both parameters must be the very strings that were passed to
  // QuorvinFindPlural: `english` a pointer into the key, and english_plural the same object, taken
  // by reference. With copies, an untranslated text would be taken for a form of the table.
  if (form == english || form == english_plural.c_str()) {
    Explain("note", std::string("the table has no translation: the English ") +
                        (form == english ? "text" : "plural") + " is formatted");
    return false;
  }
  ParsedText parsed;
  // Unlike a form that does not fit, a malformed one has no fallback: the call fails and no text
  // is formatted.
  if (ParseText(form, parsed) == ParseStatus::kMalformed) {
    Explain("error", "form " + Quote(form) + " is malformed: " + WhyMalformed(form, parsed) +
                         "; QuorvinFormatPlural fails (-1)");
    return false;
  }
  // The form is held against the English plural even when n is 1, because the arguments were read
  // as the plural's kinds.
  const Compatibility fit = CheckCompatibility(plural, parsed);
  if (fit.mismatch == Mismatch::kNone) return true;
  // Which English text stands in depends on n alone: 1 gives the singular, and 0, 2 or 5 the
  // plural.
  Explain("warning", "form " + Quote(form) + " does not fit the English plural: " +
                         WhyIncompatible(plural, parsed, fit, "the English plural") +
                         "; QuorvinFormatPlural shows the English " + (n == 1 ? "text" : "plural") +
                         " instead");
  return false;
}

// The plural counterpart of Format, with the same order of work: read the arguments, explain,
// measure, format. The key may carry a context, while english_plural is passed as it is, without
// one.
int FormatPlural(unsigned long n, const std::string &key, const std::string &english_plural,
                 std::span<const std::string> words, bool escaped, const TerminalText &terminal,
                 const TranslationTable *table) {
  ParsedText singular, plural;
  // A copy, good for parsing and for messages only. Its address is not the one that a lookup
  // returns, so the call to ExplainForm below takes EnglishIn(key) anew.
  const std::string english = EnglishIn(key);
  const ParseStatus singular_status = ParseText(english.c_str(), singular);
  const ParseStatus plural_status = ParseText(english_plural.c_str(), plural);
  MessageArguments args;
  // With a malformed plural the words are left unread and args stays empty. The run still goes on,
  // so that ExplainEnglishTexts can give the reason and the library its return value.
  if (plural_status == ParseStatus::kParsed) {
    if (int status = ReadWords(plural, words, escaped, terminal, "the English plural", args); status >= 0) {
      return status;
    }
  }
  bool formats_form = false;
  // When the English texts already make the call fail, no form is looked up or explained, and
  // formats_form stays false. The library is called all the same, so the reported result is its
  // own.
  if (!ExplainEnglishTexts(english, english_plural, singular, singular_status, plural, plural_status)) {
    const char *form = QuorvinFindPlural(table, key.c_str(), english_plural.c_str(), n);
    formats_form = ExplainForm(EnglishIn(key), english_plural, n, form, plural);
  }

  // A null buffer of size 0 makes this the measuring pass. The call below repeats it with the same
  // texts, number and arguments and a buffer of the right size.
  const int length = FormatPluralMessage(nullptr, 0, key.c_str(), english_plural.c_str(), n, args);
  if (length < 0) {
    Explain("error", "QuorvinFormatPlural returns -1");
    return kExitFindings;
  }
  // The additional byte is for the terminating null, and out.size() passes it on as part of the
  // room available.
  std::vector<char> out(static_cast<std::size_t>(length) + 1);
  const int written =
      FormatPluralMessage(out.data(), out.size(), key.c_str(), english_plural.c_str(), n, args);
  if (written != length) {
    Explain("error", "QuorvinFormatPlural returns " + std::to_string(written));
    return kExitFindings;
  }
  const std::string message(out.data(), static_cast<std::size_t>(length));
  std::printf("%s\n", terminal.Shown(message, escaped).c_str());
  // Returns success only when a form of the table was shown; an English text chosen by n gives
  // kExitFindings, as in Format.
  return formats_form ? kExitOk : kExitFindings;
}

int Run(const CommandLine &line) {
  // Naming LC_CTYPE alone leaves the other categories as they were, LC_NUMERIC with its decimal
  // point among them.
  std::setlocale(LC_CTYPE, "");  // wide arguments come in the locale's encoding
  const bool escaped = line.Has("escaped");
  const std::string &path = line.operands[0];
  const bool plural = line.Has("plural");
  std::optional<unsigned long> n;
  if (plural && !(n = ParseCount(line.Value("plural", "")))) {
    return UsageError("format", "--plural needs a number from 0 to " + std::to_string(ULONG_MAX));
  }
  // The bounds in kFormatCommand ask for two operands only, which is enough without `--plural`.
  // With it, operands[2] and the words from index 3 on are used below, so a third operand has to
  // be made sure of here.
  if (plural && line.operands.size() < 3) {
    return UsageError("format", "give a translation file, a text and its plural");
  }
  const std::optional<InputFile> input = OpenInput("format", path);
  if (!input) return kExitTrouble;
  Table table = LoadTable(input->path);
  if (!table) return CannotRead("format", path, "out of memory");
  std::string error;
  const std::optional<TerminalText> terminal =
      TerminalText::FromCommandLine(line, CodePageOf(line, *table).name, error);
  if (!terminal) return UsageError("format", error);
  // ENGLISH and PLURAL in the file's code page.
  auto english_text = [&](const std::string &typed) -> std::optional<std::string> {
    // Converts first and unescapes second, so that escapes stand for bytes of the file's code
    // page. On failure it returns an empty optional and leaves the reason in the captured `error`,
    // which the shared check below prints.
    std::optional<std::string> text = terminal->FromUser(typed, error);
    if (text && escaped) *text = Unescape(*text);
    return text;
  };
  const std::optional<std::string> english = english_text(line.operands[1]);
  // Without `--plural` this is a present, empty string rather than an empty optional, so that an
  // empty one means a failed conversion and nothing else.
  const std::optional<std::string> english_plural = plural ? english_text(line.operands[2]) : std::string();
  // Here an empty optional has two meanings, no option or a failed conversion, which is why the
  // check below asks line.Has("context") again.
  const std::optional<std::string> context =
      line.Has("context") ? english_text(line.Value("context", "")) : std::optional<std::string>();
  if (!english || !english_plural || (line.Has("context") && !context)) return UsageError("format", error);
  const std::string key = JoinKey(context, *english);
  // The formatting calls are not given a table and find it through this global, so it has to be
  // set before them. The lookups used for the explanations get the same table as a parameter, so
  // that both speak of the same texts.
  Quorvin_Global_Object = table.get();
  // The ARGs start after FILE and ENGLISH, at index 2, or after PLURAL too, at index 3. The span
  // is a view of the command line's operands and copies nothing.
  const std::span words = std::span(line.operands).subspan(plural ? 3 : 2);
  const int status = plural ? FormatPlural(*n, key, *english_plural, words, escaped, *terminal, table.get())
                            : Format(key, words, escaped, *terminal, table.get());
  // Cleared while the table still exists, since `table` is destroyed when Run returns and the
  // global would be left pointing to freed memory. A return added between the two assignments
  // would have to clear it as well.
  Quorvin_Global_Object = nullptr;
  return status;
}

}  // namespace

// The least number of operands, 2, guarantees operands[0] and operands[1] in Run. There is no
// upper bound here, because the number of ARGs depends on the message and is checked in ReadWords.
constinit const Command kFormatCommand = {"format",
                                          "FILE ENGLISH [ARG...]",
                                          "format one whole message",
                                          kUsage,
                                          kDescription,
                                          kOptions,
                                          kNotes,
                                          kExitStatus,
                                          kDetails,
                                          2,
                                          kAnyCount,
                                          "give a translation file and a text",
                                          Run};

}  // namespace quorvin::tool
