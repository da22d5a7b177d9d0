// quorvin dump: the table as the library loads it.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "check/layer_checks.h"
#include "check/plural_checks.h"
#include "commands/commands.h"
#include "host/file_code_page.h"
#include "host/table_view.h"
#include "scan/scan.h"
#include "support/command_line.h"
#include "support/escape.h"
#include "support/exit_status.h"
#include "support/input_file.h"
#include "support/message_key.h"
#include "support/terminal_text.h"

namespace quorvin::tool {
namespace {

// Its synopsis lines, after "quorvin dump ".
constexpr std::string_view kUsage[] = {"[--charset NAME] [--convert | --raw] FILE",
                                       "--layer [--charset NAME] [--convert | --raw] FILE..."};

// A raw literal, so the backslashes in escapes such as `\n` and `\351` reach the reader as
// written. The two "untranslated" notes and the bracketed layer notes quoted here are built by
// EntryLine and LayerNote; a change to either wording has to be made in both places.
constexpr std::string_view kDescription = R"txt(
Loads FILE as `QuorvinCreate` does and prints the table's plural rule, then its entries in the
table's own order (the unsigned bytes of the English texts), one entry a line:

  plural rule: nplurals=2; plural=(n != 1);
  "English text" -> "translation"
  "%1:d file" -> "%1:d fichier" | "%1:d fichiers"
  "Open" (context "menu") -> "Ouvrir"

The rule is the text of the file's last rule block (`:PLURAL-FORMS:`), or the default rule shown
above when the file has none or its rule is malformed, so that the line is itself a rule that reads
the same. An entry with plural forms shows them after its translation (form 0), separated by " | ",
in the order of their index. A message with a context shows it after its English text; the table's
order is that of the keys (context, 0x04, English text), so the messages of one context stand
together. A plural message (one with plural forms or an English plural) whose
translated and plural blocks are all empty ends with a note, as the plural functions choose its
forms by n == 1, not by the rule:

  "file" -> "file" | "files"  (untranslated: form 0 for n == 1, form 1 otherwise)
  "dir" -> "dir"  (untranslated: form 0 for n == 1, the caller's plural otherwise)

(the second when the file gives the message no English plural, or only a translated block).

With `--layer`, the files are the layers of one language, the least specific first, loaded into one
table as `QuorvinCreateForLanguages` loads a language's files (`fr.txt fr-CA.txt`): the rule is that
of the last file with a rule block, the code page that of the last file that names one, and each
entry ends with the file its translation comes from, the earlier files whose translation it shadows,
and whether it falls back (no later file gives it):

  "Open" -> "Ouvrir"  [fr.txt, falls back]
  "Quit" -> "Quitter"  [fr-CA.txt]
  "Save" -> "Sauvegarder"  [fr-CA.txt, over fr.txt]

Pseudo-translations are applied. Backslashes, double quotes, control bytes and bytes from 0x7F up
are shown as C escapes (`\n`, `\t`, `\351`, ...), which `quorvin find --escaped` reads back. On a
terminal whose locale's codeset is not the file's code page (a UTF-8 terminal and a CP1252 file,
say), the texts are converted to the codeset instead, and only the bytes that have no character
there are escaped; in a pipe, in the C locale and with `--raw` the bytes are escaped (see "Texts on
a terminal" in the manual).
)txt";

constexpr std::string_view kExitStatus = R"txt(
0, or 2 when a FILE cannot be read or on a usage error.
)txt";

constexpr std::string_view kDetails = R"txt(
  $ quorvin dump examples/lang.txt
  plural rule: nplurals=2; plural=(n > 1);
  "%1:d files" -> "%1:s fichiers"
  "%1:d%% of %2:s done" -> "%2:s : %1:d %% fait"
  "%1:lu new file" -> "%1:lu nouveau fichier" | "%1:lu nouveaux fichiers"
  ...
)txt";

// The command's row refers to this array through a span, which owns nothing, so the array has to
// stay at namespace scope, where it lasts as long as the row.
constexpr OptionSpec kOptions[] = {
    kCharsetOption, kRawOption, kConvertOption,
    {"layer", 0, "",
     "load the files as layers of one table, the least specific first, as `QuorvinCreateForLanguages` "
     "layers a language's files, and show where each entry comes from"}};

// The rule's text as the table uses it: the file's, when it reads.
std::string TableRule(const Scan &scan) {
  // The parse serves only to learn whether the file's rule reads; the parsed form is released at
  // once, and only after kParsed. RuleText then gets the answer: true for a block such as
  // `nplurals=2; plural=(n > 1);`, false when there is no block or it is malformed.
  PluralRule rule;
  const bool files_rule = scan.has_rule && ParsePluralForms(scan.rule.data(), scan.rule.size(), rule) ==
                                               PluralRuleStatus::kParsed;
  if (files_rule) ReleasePluralRule(rule);
  return RuleText(scan, files_rule);
}

// Builds one output line without its line feed, so that a layer note can still follow it. The
// English text "file" with the forms "fichier" and "fichiers" gives `"file" -> "fichier" |
// "fichiers"`: the first form follows the arrow after a space, each later one after a bar. The
// file's texts go through `terminal`, so none of their bytes is printed directly.
std::string EntryLine(const TableEntry &entry, const TerminalText &terminal) {
  const KeyParts key = SplitKey(entry.english);
  std::string line = "\"" + terminal.Shown(key.english, true) + "\"";
  if (key.context) line += " (context \"" + terminal.Shown(*key.context, true) + "\")";
  line += " ->";
  for (std::size_t k = 0; k < entry.forms.size(); ++k) {
    line += (k == 0 ? " \"" : " | \"") + terminal.Shown(entry.forms[k], true) + "\"";
  }
  // An untranslated message with one form and no English plural gets no note, as it has nothing to
  // choose between. Two forms and an English plural give the first note. One form with an English
  // plural, or two forms without one, give the second, where the caller's plural stands in for
  // every n but 1.
  if (entry.untranslated && (entry.forms.size() > 1 || entry.has_english_plural)) {
    line += entry.has_english_plural && entry.forms.size() > 1
                ? "  (untranslated: form 0 for n == 1, form 1 otherwise)"
                : "  (untranslated: form 0 for n == 1, the caller's plural otherwise)";
  }
  return line;
}

// Where a layered entry comes from: "  [fr-CA.txt, over fr.txt]".
std::string LayerNote(const std::vector<Layer> &layers, const std::vector<LayerPair> &givers) {
  // `givers` must not be empty, and its last element is the layer whose translation is used; the
  // earlier ones are shadowed and listed in order. With layers a, b and c and givers a and b, the
  // source is index 1, so the note reads `[b, over a, falls back]`: 1 + 1 < 3 means that a later
  // layer exists and does not give the entry.
  const std::size_t source = givers.back().layer;
  std::string note = "  [" + layers[source].name;
  for (std::size_t k = 0; k + 1 < givers.size(); ++k) {
    note += (k == 0 ? ", over " : ", ") + layers[givers[k].layer].name;
  }
  if (source + 1 < layers.size()) note += ", falls back";
  return note + "]";
}

// Works in two passes: the first opens and scans each file in operand order, the second links the
// scans to their layers once all are stored. `paths`, `scans` and `layers` share one index, which
// is also the layer number that LayerNote looks up. One unreadable file ends the command before
// anything is printed on standard output.
int RunLayered(const CommandLine &line) {
  std::vector<std::string> paths;
  std::vector<Scan> scans;
  std::vector<Layer> layers;
  for (const std::string &operand : line.operands) {
    const std::optional<InputFile> input = OpenInput("dump", operand);
    if (!input) return kExitTrouble;
    std::string error = "out of memory";
    std::optional<Scan> scan = ScanFile(input->path, error);
    if (!scan) return CannotRead("dump", operand, error);
    paths.push_back(input->path);
    scans.push_back(std::move(*scan));
    // The scan pointer stays null for now, because a later push_back may move the elements of
    // `scans` and would leave an address taken here dangling.
    layers.push_back({input->name, nullptr});
  }
  Table table = LoadLayeredTable(paths);
  if (!table) return CannotRead("dump", line.operands[0], "out of memory");
  std::string error;
  // Made after the table is loaded, as the code page is asked of the table, but before the first
  // printf, so that a usage error leaves standard output empty.
  const std::optional<TerminalText> terminal =
      TerminalText::FromCommandLine(line, CodePageOf(line, *table).name, error);
  if (!terminal) return UsageError("dump", error);
  // RunCommand has already required one operand, so front() exists. An empty rule block does not
  // replace an earlier rule: if the first file has a rule and the second an empty block, the first
  // file's is shown. A malformed but non-empty block does replace it, and TableRule then reports
  // it as not read.
  const Scan *ruled = &scans.front();  // the last with a rule that has text decides
  for (std::size_t i = 0; i < scans.size(); ++i) {
    layers[i].scan = &scans[i];
    if (scans[i].has_rule && !scans[i].rule.empty()) ruled = &scans[i];
  }
  // Has to follow the loop above, since until then the layers hold null scans.
  const LayerMap map = MapLayers(layers);
  std::printf("plural rule: %s\n", terminal->Shown(TableRule(*ruled), true).c_str());
  for (const TableEntry &entry : Entries(*table)) {
    // Looked up by the entry's whole key, context included, so that the same English text in two
    // contexts gets the givers of each separately.
    const auto givers = map.find(entry.english);
    const std::string note = givers == map.end() ? "" : LayerNote(layers, givers->second);
    std::printf("%s%s\n", EntryLine(entry, *terminal).c_str(), note.c_str());
  }
  return kExitOk;
}

int Run(const CommandLine &line) {
  if (line.Has("layer")) return RunLayered(line);
  // The command's row allows any number of operands from one up, for the sake of `--layer`; the
  // plain form takes exactly one, so the upper limit is checked here, with the same message that
  // RunCommand prints for none.
  if (line.operands.size() != 1) return UsageError("dump", std::string(kDumpCommand.count_error));
  const std::optional<InputFile> input = OpenInput("dump", line.operands[0]);
  if (!input) return kExitTrouble;
  const std::string &path = input->path;
  // Preset for the case where the scan succeeds and the table does not load: LoadTable reports
  // failure only by a null table and has no text of its own to give.
  std::string error = "out of memory";
  const std::optional<Scan> scan = ScanFile(path, error);
  Table table = scan ? LoadTable(path) : nullptr;
  if (!scan || !table) return CannotRead("dump", line.operands[0], error);
  const std::optional<TerminalText> terminal =
      TerminalText::FromCommandLine(line, CodePageOf(line, *table).name, error);
  if (!terminal) return UsageError("dump", error);
  std::printf("plural rule: %s\n", terminal->Shown(TableRule(*scan), true).c_str());
  for (const TableEntry &entry : Entries(*table)) std::printf("%s\n", EntryLine(entry, *terminal).c_str());
  return kExitOk;
}

}  // namespace

// The values fill Command's fields by position, so a field added or moved there must be matched
// here. constinit has the row filled before any code runs, so its use never depends on the order
// in which files initialise their globals.
constinit const Command kDumpCommand = {"dump",
                                        "FILE",
                                        "the plural rule and the table as loaded",
                                        kUsage,
                                        kDescription,
                                        kOptions,
                                        "",
                                        kExitStatus,
                                        kDetails,
                                        1,
                                        kAnyCount,
                                        "give one translation file, or several with --layer",
                                        Run};

}  // namespace quorvin::tool
