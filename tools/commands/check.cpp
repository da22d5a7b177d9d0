// quorvin check: the lint of translation files.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/code_page_checks.h"
#include "check/comment_checks.h"
#include "check/layer_checks.h"
#include "check/pair_checks.h"
#include "check/plural_checks.h"
#include "check/size_checks.h"
#include "commands/commands.h"
#include "host/file_code_page.h"
#include "host/table_view.h"
#include "scan/encoding_watch.h"
#include "scan/scan.h"
#include "support/command_line.h"
#include "support/exit_status.h"
#include "support/input_file.h"
#include "support/terminal_text.h"

namespace quorvin::tool {
namespace {

// Its synopsis lines, after "quorvin check ".
constexpr std::string_view kUsage[] = {"[--stats] [--charset NAME] [--convert | --raw] FILE...",
                                       "--layer [--stats] [--charset NAME] [--convert | --raw] FILE..."};

// Printed as help, in a raw string so that quotes and backslashes such as `\004` stand as they
// are. The numbers in it are copies: the 1,000,000 of the plural rule row is kRuleCheckedUpTo in
// rule_values.h, and the 4 GiB is the table's text limit. A change to a check or to a limit has to
// be made here as well.
constexpr std::string_view kDescription = R"txt(
Reads each translation file with the library's own reader and reports what the library passes over
in silence, one finding a line, as compilers report theirs, so that editors and CI jump to the
place. Lines are counted as an editor counts them, and findings go to standard output:

  FILE:LINE: warning: text
  FILE:LINE: error: text

A translation is checked as the table holds it, pseudo-translations applied. The findings:

| Level | Finding |
| error | a header line read as text of the block above it, because no blank line comes before it |
| error | a translated block with no English text before it (none at all, an English block without
text, or one already translated) |
| error | a translation that `QuorvinFormat` cannot use with its English text: malformed (the
finding names the byte of the specifier's `%`, counted from 1, and the grammar's reason), or reading
other arguments (a number the English text lacks, another kind of argument, other stars), exactly by
the rule that `QuorvinFormat` applies; a malformed translation of an English text without `%`, which
is only looked up, is a warning |
| error | a NUL byte: the reader ignores the rest of the line |
| error | a Ctrl-Z before the end of the file: the reader stops there |
| error | a byte that the file's code page does not hold, at its line and column (counted in the
code page's characters): invalid UTF-8, a byte or pair of bytes that the code page leaves undefined,
a lead byte of a double-byte character that no trail byte ends; checked for a file that names its
code page (a `:CHARSET:` block, a UTF-8 byte order mark) or is read in the one that `--charset`
names |
| error | a double-byte character whose trail byte is 5C, a backslash to the reader, before a byte
that makes an escape of it (83 5C before `n`): the character is lost |
| error | a UTF-16 file (a UTF-16 byte order mark, or a NUL in every other byte): the only finding
for it, saying how to save the file instead |
| error | pairs past the 4 GiB of text that a table holds, which the load leaves out |
| error | a plural rule that is malformed (the finding says why; the table uses `nplurals=2;
plural=(n != 1);`), or that selects a form at or above `nplurals` or divides by zero for some n from
0 to 1,000,000 (the first such n found: the rule's structure rules both out for the rules of real
languages at once; others are tried for every n from 0 and at the edges of every constant they hold,
as far as a few loads of the file take) |
| error | a plural block that attaches to nothing: neither an English block with text nor the
translated or plural blocks of a pair come before it |
| error | a context that holds the byte 0x04 (an escape such as `\004`): lookups take the key's
English text to start after it |
| error | a plural form that is malformed or does not fit its English plural (the finding names the
form): `QuorvinFormatPlural` fails on it, or shows the English text |
| warning | an English text never translated: another English block or a context block (which
starts a new message) comes before a translated block, or the file ends |
| warning | a context block that gives its context to no English text: a block other than an
English block with text comes next (another context block replaces it), or the file ends |
| warning | an English text given in more than one pair in the same context (a context block and
the escape `menu\004Open` in an English block spell the same one), naming the pair that lookups
return |
| warning | a line longer than 254 bytes, which the reader cuts into pieces of 255 bytes and joins
with a space (or whose last piece, only its end of line, is a blank line that ends the block); an
options keyword that such a cut splits. In a joined block (a `:+` header) the pieces join with
nothing between them: only a last piece that is a blank line is reported |
| warning | an escape that writes a NUL byte and so ends the text |
| warning | an English text that is not a valid message for `QuorvinFormat`, which fails on it (-1)
should it be formatted |
| warning | a plural pair whose number of forms is not the rule's `nplurals`; an English text that
does not fit its English plural; a plural block past the 16 forms that a pair keeps |
| warning | a code page that iconv does not know; a UTF-8 byte order mark in a file whose
`:CHARSET:` block names another code page |
| warning | UTF-8 sequences that make up most of the bytes from 0x80 up of a file that names no code
page, read as one of one byte a character: one finding a file, at the first, with its code point
and the count of all, as the file was most likely saved as UTF-8 |
| warning | a line that looks meant as a header but is not one, so that the reader takes it as a
comment or as text: a misspelled header (`:ENGLISH :`, `:TRANSLATE:`, `:ENGLSH:`, `: PLURAL:`:
letters a few edits from a header's name), or a header after white space, at the start of its line
or after other text |
| warning | a fuzzy mark before a pair (a comment line `#, fuzzy` or `# fuzzy: TEXT`): with an empty
translated block, the library shows the English text until a translator takes the proposal; with a
translation, the library uses it all the same |
| warning | a file with no pairs, saying so when it looks like a PO file (a `msgid "` line) |

Findings name a message with a context as `"Open" (context "menu")`, and check it by its English
text, as `QuorvinFormat` does; one English text in two contexts, translated in one and not in the
other, is no finding. A malformed text that spells a specifier in the POSIX form `%1$s` is told to
write `%1:s`. A file
shows at most 100 findings of each kind, then one line, at the first one left out, that counts the
rest. The texts that findings quote are shown as `dump` shows them: in the terminal's codeset, or as
escapes in a pipe (see "Texts on a terminal").

With `--layer`, the files are the layers of one language, the least specific first, as
`QuorvinCreateForLanguages` loads a language's files into one table (`fr.txt fr-CA.txt`). Each file is
checked on its own, with these findings besides, at the line of the file they are in:

| Level | Finding |
| note | a message that shadows the translation of an earlier file, naming its place |
| note | a message that falls back to this file's translation: no later file gives it |
| warning | a message whose blocks a later file leaves empty, which shadows the translation of an
earlier file with the English text: to fall back, the later file leaves the message out |
| warning | a file with messages that fall back to it, whose code page is not the one that the
layered table takes from a later file: those messages are read in the later file's code page |

A last line counts the messages of the layered table, how many come from each file, and the
translations shadowed:

  layers fr.txt < fr-CA.txt: 14 messages, 5 from fr-CA.txt, 9 falling back to fr.txt, 2 translations shadowed
)txt";

// These are kExitOk, kExitFindings and kExitTrouble. With several files the largest one counts, so
// a file that cannot be read outweighs errors found in another.
constexpr std::string_view kExitStatus = R"txt(
0 without errors, 1 when a file has errors, 2 when a file cannot be read or on a usage error.
)txt";

// The sample output has to keep step with PrintStats and with the wording of the findings. Its
// numbers show how the counts relate: 14 pairs less 14 English texts give 0 duplicates, and 13
// translated, 0 fuzzy and 1 untranslated add up to the 14 pairs.
constexpr std::string_view kDetails = R"txt(
With `--stats`, the second line of each file counts as `msgfmt --statistics` does: a pair with a
fuzzy mark before it is fuzzy whatever its blocks hold, one whose blocks are all empty untranslated,
any other translated; the three add up to the pairs. The example file keeps a mistake on purpose, to
show what a host does with it:

  $ quorvin check --stats examples/lang.txt
  examples/lang.txt:78: error: translation "%1:s fichiers" does not fit its English text "%1:d files": it reads argument 1 as narrow string (%1:s), the English text as int (%1:d); QuorvinFormat shows the English text instead
  examples/lang.txt: pairs 14, English texts 14, empty translated blocks 1, duplicates 0, options none, plural pairs 1, pairs with a context 2, plural rule nplurals=2; plural=(n > 1);
  examples/lang.txt: 13 translated messages, 0 fuzzy translations, 1 untranslated message.
)txt";

// Run, CheckLayered and CheckFile look options up by these names as plain strings, so a name
// changed here must change there too. The raw and convert options are not asked for in this file;
// CheckFile passes the whole command line on to the helpers that pick the code page and the
// terminal's text.
constexpr OptionSpec kOptions[] = {
    {"stats", 0, "",
     "also print, for each file, its pairs, empty translated blocks, duplicates, the options in force, its "
     "plural pairs, its pairs with a context and its plural rule, and a line as `msgfmt --statistics` prints "
     "it: translated, fuzzy (a fuzzy mark "
     "before the pair) and untranslated (every block empty) pairs"},
    {"charset", 0, "NAME",
     "the code page of the files, in place of the one each file's `:CHARSET:` block names (without one, and "
     "without `--charset`, CP1252); the bytes are checked against it"},
    kRawOption,
    kConvertOption,
    {"layer", 0, "",
     "read the files as layers of one table, the least specific first (`fr.txt fr-CA.txt`), as "
     "`QuorvinCreateForLanguages` layers a language's files: also report which messages fall back to an "
     "earlier file and which translations a later file shadows"}};

// What --stats prints. The first row overlaps: one pair can have an empty block, plural forms and
// a context at once. The second row divides the pairs, each counted in one of the three.
// CountPairs fills the members by position, so their order matters.
struct Counts {
  std::size_t pairs, english_texts, empty_blocks, plural_pairs, context_pairs;
  std::size_t translated, fuzzy, untranslated;
};

// Any number but 1 takes the plural, 0 included: "0 fuzzy translations", "1 untranslated message".
const char *Plural(std::size_t n, const char *one, const char *more) { return n == 1 ? one : more; }

// Prints two lines for a file. Quiet() is not asked here, so --stats gives them even when warnings
// are held back.
void PrintStats(const std::string &path, const Scan &scan, const Counts &counts, const std::string &rule) {
  const std::string options = OptionWords(scan.options);
  std::printf(
      "%s: pairs %zu, English texts %zu, empty translated blocks %zu, duplicates %zu, "
      "options %s, plural pairs %zu, pairs with a context %zu, plural rule %s\n",
      path.c_str(), counts.pairs, counts.english_texts, counts.empty_blocks,
      counts.pairs - counts.english_texts, options.empty() ? "none" : options.c_str(), counts.plural_pairs,
      counts.context_pairs, rule.c_str());
  // All three numbers are printed even when they are 0, so the line has the same shape for every
  // file.
  std::printf("%s: %zu %s, %zu %s, %zu %s.\n", path.c_str(), counts.translated,
              Plural(counts.translated, "translated message", "translated messages"), counts.fuzzy,
              Plural(counts.fuzzy, "fuzzy translation", "fuzzy translations"), counts.untranslated,
              Plural(counts.untranslated, "untranslated message", "untranslated messages"));
}

// `winners` must come from the same scan. It holds one winning pair per English text, so its size
// is the number of different texts, while the pairs of the scan include the overridden ones.
Counts CountPairs(const Scan &scan, const Winners &winners) {
  Counts counts{scan.pairs.size(), winners.pairs.size(), 0, 0, 0, 0, 0, 0};
  for (const ScannedPair &pair : scan.pairs) {
    // Each condition is a bool and adds 1 or 0. Whether a pair is plural is decided by the
    // function that CheckPluralForms uses, so the statistics and the findings agree.
    counts.empty_blocks += pair.empty_block;
    counts.plural_pairs += IsPluralPair(pair);
    counts.context_pairs += pair.context.has_value();
  }
  // The split is taken from CountMessages, not from empty_block: a pair with a fuzzy mark counts
  // as fuzzy even when its blocks are empty.
  const MessageCounts messages = CountMessages(scan);
  counts.translated = messages.translated;
  counts.fuzzy = messages.fuzzy;
  counts.untranslated = messages.untranslated;
  return counts;
}

void PrintFindings(const std::string &path, const Diagnostics &findings, const TerminalText &terminal) {
  for (const Diagnostic &d : findings) {
    // This leaves findings out of the output and not out of the list. As errors are still printed,
    // the exit status does not depend on Quiet().
    if (Quiet() && d.severity != Severity::kError) continue;
    std::printf("%s\n", terminal.ShownFinding(Line(path, d)).c_str());
  }
}

// One file, checked: its findings and what --stats prints of it.
struct FileCheck {
  std::string name;  // as the findings name it
  // With --layer, each Layer points at this scan, so the FileCheck has to stay in place while the
  // layers are in use.
  Scan scan;
  TerminalText terminal;
  // Begins as a copy of the scan's own diagnostics; the checks append to it, and Report sorts and
  // cuts it.
  Diagnostics findings;
  // Stays at zero, as `rule` stays empty, for a UTF-16 file, whose statistics are not printed.
  Counts counts;
  std::string rule;
};

// Checks one file; nullopt, with the reason printed, when it cannot be read.
std::optional<FileCheck> CheckFile(const std::string &operand, const CommandLine &line) {
  const std::optional<InputFile> input = OpenInput("check", operand);
  if (!input) return std::nullopt;
  // LoadTable takes no string for a reason, so this text is the one shown when it returns no
  // table. The scan and the terminal's set-up are handed the same string.
  std::string error = "out of memory";
  // The table is loaded before the scan because the code page is worked out from it, and the scan
  // and the terminal's text both need that page. It is used again below to find the winning pairs.
  Table table = LoadTable(input->path);
  if (!table) {
    CannotRead("check", operand, error);
    return std::nullopt;
  }
  const FileCodePage page = CodePageOf(line, *table);
  // The second member is true when the file declares its code page or --charset gives one, the
  // third only when the file declares it. A file read in the fallback page has both false.
  const ScanSettings settings{page.name, page.declared || page.given, page.declared};
  std::optional<Scan> scan = ScanFile(input->path, error, settings);
  if (!scan) {
    CannotRead("check", operand, error);
    return std::nullopt;
  }
  std::optional<TerminalText> terminal = TerminalText::FromCommandLine(line, page.name, error);
  if (!terminal) {
    // A bad setting for the output is reported as a usage error, yet the caller sees the same
    // nullopt as for a file that cannot be read, and both end in kExitTrouble.
    UsageError("check", error);
    return std::nullopt;
  }
  // The members go in the order of the struct. From here on `scan` and `terminal` are moved from,
  // so the code below goes through `check`.
  FileCheck check{input->name, std::move(*scan), std::move(*terminal), {}, {}, {}};
  Diagnostics &findings = check.findings;
  findings = check.scan.diagnostics;
  if (!check.scan.utf16.empty()) return check;  // nothing else is worth saying of it
  CheckCodePageName(check.scan, findings);
  // The winners are indexes into check.scan.pairs. They serve the check of duplicates and, further
  // down, the count of English texts, so the pairs must not be reordered in between.
  const Winners winners = WinningPairs(check.scan.pairs, *table);
  CheckDuplicates(check.scan.pairs, winners, findings);
  CheckMessages(check.scan.pairs, findings);
  CheckTableSize(check.scan.pairs, findings);
  // CheckPluralRule fills this with the file's rule or the default, and in both cases it has to be
  // released. CheckPluralForms is its last reader; an early return added between the two would
  // have to release it too.
  PluralRule rule;
  const bool files_rule = CheckPluralRule(check.scan, rule, findings);
  CheckPluralForms(check.scan.pairs, rule, findings);
  ReleasePluralRule(rule);
  CheckFuzzyMarks(check.scan.pairs, findings);
  CheckNoPairs(check.scan, findings);
  check.counts = CountPairs(check.scan, winners);
  // RuleText reads the scan's text and not `rule`, so it can follow the release. For a malformed
  // rule files_rule is false, and the statistics show the default that the table uses.
  check.rule = RuleText(check.scan, files_rule);
  return check;
}

// Prints the file's findings, and its statistics with --stats; kExitOk or
// kExitFindings.
int Report(FileCheck &check, bool stats) {
  // A UTF-16 file counts as having errors without a look at the list, and --stats is passed over,
  // since its counts were not made.
  if (!check.scan.utf16.empty()) {
    PrintFindings(check.name, check.findings, check.terminal);
    return kExitFindings;
  }
  // The checks append one after another, so until here the list is grouped by check. Sorting comes
  // before the cut so that the findings kept of each kind are those nearest the start of the file.
  // With 130 of one kind, 100 are shown and one line counts the other 30.
  SortByLine(check.findings);
  CapFindings(check.findings);
  PrintFindings(check.name, check.findings, check.terminal);
  if (stats) PrintStats(check.name, check.scan, check.counts, check.rule);
  return HasErrors(check.findings) ? kExitFindings : kExitOk;
}

// The files as layers of one table, least specific first: each is checked
// on its own, and the findings of the layering go with the file they are in.
int CheckLayered(const CommandLine &line) {
  std::vector<FileCheck> checks;
  for (const std::string &operand : line.operands) {
    std::optional<FileCheck> check = CheckFile(operand, line);
    // No report has been printed at this point, so one file that cannot be read ends the run
    // without findings for the others. Layers with a gap would give wrong fallbacks. Without
    // --layer, Run goes on with the next file instead.
    if (!check) return kExitTrouble;
    checks.push_back(std::move(*check));
  }
  std::vector<Layer> layers;
  layers.reserve(checks.size());
  std::vector<Diagnostics> findings(checks.size());
  // The layers keep pointers into `checks`. This loop is separate from the one above because a
  // push_back there may move the elements and leave such pointers dangling; nothing may be added
  // to `checks` after it.
  for (const FileCheck &check : checks) layers.push_back({check.name, &check.scan});
  const LayerMap map = MapLayers(layers);
  // findings[i] belongs to checks[i] and layers[i]. All three are in the order of the command
  // line, the least specific file first, which is what decides who shadows whom.
  CheckLayers(layers, map, findings);
  int status = kExitOk;
  for (std::size_t i = 0; i < checks.size(); ++i) {
    // Joined to the file's own findings before Report, so that both are sorted by line together
    // and share the limit for each kind.
    checks[i].findings.insert(checks[i].findings.end(), findings[i].begin(), findings[i].end());
    status = std::max(status, Report(checks[i], line.Has("stats")));
  }
  // The summary follows the reports of all files and, unlike the lines of --stats, is left out
  // under Quiet().
  if (!Quiet()) std::printf("%s\n", LayerSummary(layers, map).c_str());
  return status;
}

int Run(const CommandLine &line) {
  // Tested once, before any file is opened, so that a wrong name gives one message and not one for
  // each file.
  if (line.Has("charset") && !IsSingleByteCharset(line.Value("charset", ""))) {
    return UsageError("check", "unknown code page " + line.Value("charset", ""));
  }
  if (line.Has("layer")) return CheckLayered(line);
  int status = kExitOk;
  for (const std::string &path : line.operands) {
    std::optional<FileCheck> check = CheckFile(path, line);
    // The larger status is kept and the loop goes on: files giving 1, 2 and 0 end in 2, and the
    // third is still checked.
    status = std::max(status, check ? Report(*check, line.Has("stats")) : kExitTrouble);
  }
  return status;
}

}  // namespace

// The members are given by position. The 1 is the least number of operands, with the message for
// when there are none; Run counts on it, as without operands its loop would do nothing and return
// kExitOk. constinit makes the compiler reject an initializer that would have to run at start-up.
constinit const Command kCheckCommand = {
    "check", "FILE...",    "report what the library passes over in silence",
    kUsage,  kDescription, kOptions,
    "",      kExitStatus,  kDetails,
    1,       kAnyCount,    "no translation file given",
    Run};

}  // namespace quorvin::tool
