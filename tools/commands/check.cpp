// quorvin check: the lint of translation files.
#include <cstdio>
#include <string>

#include "check/comment_checks.h"
#include "check/pair_checks.h"
#include "check/plural_checks.h"
#include "check/size_checks.h"
#include "commands/commands.h"
#include "host/table_view.h"
#include "scan/encoding_watch.h"
#include "scan/scan.h"
#include "support/command_line.h"
#include "support/exit_status.h"
#include "support/input_file.h"

namespace quorvin::tool {
namespace {

constexpr const char *kHelp = R"(Usage: quorvin check [--stats] [--charset NAME] FILE...

Reads each translation file with the library's own reader and reports what
the library passes over in silence, one finding a line, as compilers do:

  FILE:LINE: warning: text
  FILE:LINE: error: text

Errors: a header line read as text of the block above it (no blank line
before it); a translated block with no English text before it; a
translation that QuorvinFormat cannot use with its English text (malformed,
or reading other arguments); a NUL byte; a Ctrl-Z before the end of the
file; a UTF-8 byte order mark that hides the header of the first line;
pairs past the 4 GiB of text that a table holds, which the load leaves out;
a plural block that attaches to nothing; a malformed plural rule, or one
that selects a form at or above nplurals or divides by zero for some n from
0 to 1,000,000; a plural form that is malformed or does not fit its English
plural.
Warnings: an English text never translated, because another English block
replaces it or the file ends; an English text given in more than one pair;
a line longer than 254 bytes, and an options keyword that its cut splits; an
escape that writes a NUL byte and so ends the text; an English text that is
not a valid message for QuorvinFormat; a plural pair whose count of forms is
not the rule's nplurals; an English text that does not fit its English
plural; any other UTF-8 byte order mark; UTF-8 sequences in a file whose
code page has one byte a character (one warning, with a count); a line that
looks meant as a header but is not one (misspelled, or after white space);
a fuzzy mark ("#, fuzzy" or "# fuzzy:") before a pair; a file with no
pairs, and whether it looks like a PO file.
A malformed text that spells a specifier %1$s is told to write %1:s.
A file shows at most 100 findings of each kind, then one line that counts
the rest.

Options:
  --stats          also print, for each file, its pairs, empty translated
                   blocks, duplicates, the options in force, its plural pairs
                   and rule, and a line as msgfmt --statistics prints it:
                   translated, fuzzy (a fuzzy mark before the pair) and
                   untranslated (every block empty) pairs
  --charset NAME   the code page of the files (default CP1252)
  -q, --quiet      leave warnings out
  -h, --help       show this help

FILE "-" is standard input. Findings go to standard output. Exit status: 0
without errors, 1 when a file has errors, 2 when a file cannot be read or on
a usage error.
)";

constexpr OptionSpec kOptions[] = {
    {"stats", 0, "",
     "also print, for each file, its pairs, empty translated blocks, duplicates, the options in force, its "
     "plural pairs and rule, and a line as msgfmt --statistics prints it: translated, fuzzy (a fuzzy mark "
     "before the pair) and untranslated (every block empty) pairs"},
    {"charset", 0, "NAME", "the code page of the files (default CP1252)"}};

struct Counts {
  std::size_t pairs, english_texts, empty_blocks, plural_pairs;
  std::size_t translated, fuzzy, untranslated;
};

const char *Plural(std::size_t n, const char *one, const char *more) { return n == 1 ? one : more; }

void PrintStats(const std::string &path, const Scan &scan, const Counts &counts, const std::string &rule) {
  const std::string options = OptionWords(scan.options);
  std::printf(
      "%s: pairs %zu, English texts %zu, empty translated blocks %zu, duplicates %zu, "
      "options %s, plural pairs %zu, plural rule %s\n",
      path.c_str(), counts.pairs, counts.english_texts, counts.empty_blocks,
      counts.pairs - counts.english_texts, options.empty() ? "none" : options.c_str(), counts.plural_pairs,
      rule.c_str());
  std::printf("%s: %zu %s, %zu %s, %zu %s.\n", path.c_str(), counts.translated,
              Plural(counts.translated, "translated message", "translated messages"), counts.fuzzy,
              Plural(counts.fuzzy, "fuzzy translation", "fuzzy translations"), counts.untranslated,
              Plural(counts.untranslated, "untranslated message", "untranslated messages"));
}

Counts CountPairs(const Scan &scan, const Winners &winners) {
  Counts counts{scan.pairs.size(), winners.pairs.size(), 0, 0, 0, 0, 0};
  for (const ScannedPair &pair : scan.pairs) {
    counts.empty_blocks += pair.empty_block;
    counts.plural_pairs += IsPluralPair(pair);
    if (pair.fuzzy_line) {
      ++counts.fuzzy;
    } else if (pair.untranslated) {
      ++counts.untranslated;
    } else {
      ++counts.translated;
    }
  }
  return counts;
}

// Checks one file; kExitOk, kExitFindings or kExitTrouble.
int CheckFile(const std::string &operand, const ScanSettings &settings, bool stats) {
  const std::optional<InputFile> input = OpenInput("check", operand);
  if (!input) return kExitTrouble;
  const std::string &path = input->name;
  std::string error = "out of memory";
  std::optional<Scan> scan = ScanFile(input->path, error, settings);
  Table table = scan ? LoadTable(input->path) : nullptr;
  if (!scan || !table) return CannotRead("check", operand, error);

  Diagnostics findings = scan->diagnostics;
  const Winners winners = WinningPairs(scan->pairs, *table);
  CheckDuplicates(scan->pairs, winners, findings);
  CheckMessages(scan->pairs, findings);
  CheckTableSize(scan->pairs, findings);
  PluralRule rule;
  const bool files_rule = CheckPluralRule(*scan, rule, findings);
  CheckPluralForms(scan->pairs, rule, findings);
  ReleasePluralRule(rule);
  CheckFuzzyMarks(scan->pairs, findings);
  CheckNoPairs(*scan, findings);
  SortByLine(findings);
  CapFindings(findings);
  for (const Diagnostic &d : findings) Print(stdout, path, d);

  if (stats) PrintStats(path, *scan, CountPairs(*scan, winners), RuleText(*scan, files_rule));
  return HasErrors(findings) ? kExitFindings : kExitOk;
}

int Run(const CommandLine &line) {
  ScanSettings settings;
  settings.charset = line.Value("charset", settings.charset);
  const std::optional<bool> single_byte = IsSingleByteCharset(settings.charset);
  if (!single_byte) return UsageError("check", "unknown code page " + settings.charset);
  settings.single_byte = *single_byte;
  int status = kExitOk;
  for (const std::string &path : line.operands) {
    const int file_status = CheckFile(path, settings, line.Has("stats"));
    if (file_status > status) status = file_status;
  }
  return status;
}

}  // namespace

constinit const Command kCheckCommand = {"check",
                                         "FILE...",
                                         "report what the library passes over in silence",
                                         kHelp,
                                         kOptions,
                                         1,
                                         kAnyCount,
                                         "no translation file given",
                                         Run};

}  // namespace quorvin::tool
