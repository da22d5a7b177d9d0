// quorvin export-po: a translation file as a PO file, for the editors,
// translation memories and merge tools of the gettext world.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli.h"
#include "commands.h"
#include "diagnostic.h"
#include "escape.h"
#include "input_file.h"
#include "output_file.h"
#include "pair_checks.h"
#include "po_support.h"
#include "po_write.h"
#include "positional.h"
#include "scan.h"
#include "table_view.h"

namespace quorvin::tool {
namespace {

constexpr const char *kHelp = R"(Usage: quorvin export-po [--charset NAME] [-o FILE.po] FILE

Writes the pairs of the translation file FILE as a PO file: the English text
as msgid, the translation as the file gives it (before any pseudo-
translation; empty for an empty translated block) as msgstr, the line of the
English block as a reference. Of the pairs that give one English text, only
the one that lookups return is written; the others are reported.

A message whose English text and translation both convert to the POSIX
positional form and back byte for byte (numbers used consecutively from 1,
no star, nothing between a number and its colon: %1:s becomes %1$s), and
that gettext's format check then accepts, is converted and marked c-format;
any other message is written as it stands and marked no-c-format.

Options:
  --charset NAME     the code page of the file's texts, declared in the PO
                     header (default CP1252); the bytes are written as they are
  -o, --output-file FILE  write there instead of standard output ("-");
                     the file is replaced once the PO file is written whole
  -q, --quiet        leave warnings out
  -h, --help         show this help

A translation that gettext does not accept whatever its marks (msgid and
msgstr must both end with a line feed or neither, and both begin with one or
neither) is left out, kept in a comment of the message, and reported.

Reports go to standard error. Exit status: 0, 1 when a translation was left
out, 2 when a file cannot be read or written or on a usage error.
)";

constexpr OptionSpec kOptions[] = {{"charset", 0, true}, {"output-file", 'o', true}};

void Warn(const std::string &path, int line, const std::string &text) {
  Print(stderr, path, {line, Severity::kWarning, text});
}

// gettext's own check of a message, as msgfmt makes it; the first
// problem, or empty.
std::string Problem(po_message_t message, po_message_iterator_t at) {
  PoProblems problems;
  po_message_check_all(message, at, CollectInto(problems));
  return problems.errors.empty() ? "" : problems.errors.front();
}

// The message's texts in POSIX form when both convert and gettext accepts
// them as c-format; otherwise the texts as they stand, no-c-format. A
// translation that gettext does not accept even so (msgid and msgstr must
// both end with a line feed or neither, and both begin with one or
// neither) is left out, kept in a comment; the problem is returned.
std::string SetTexts(po_message_t message, po_message_iterator_t at, const std::string &english,
                     const std::string &translation) {
  const auto posix_english = ToPosix(english);
  const auto posix_translation = ToPosix(translation);
  if (posix_english && posix_translation) {
    po_message_set_msgid(message, posix_english->c_str());
    po_message_set_msgstr(message, posix_translation->c_str());
    po_message_set_format(message, "c-format", 1);
    if (Problem(message, at).empty()) return "";
  }
  po_message_set_msgid(message, english.c_str());
  po_message_set_msgstr(message, translation.c_str());
  po_message_set_format(message, "c-format", 0);
  std::string problem = Problem(message, at);
  if (problem.empty()) return "";
  po_message_set_msgstr(message, "");
  po_message_set_comments(message, ("quorvin: translation left out, as gettext does not accept "
                                    "it: " + Quote(translation, 200) + "\n").c_str());
  return problem;
}

po_message_t HeaderMessage(const std::string &charset) {
  po_message_t header = po_message_create();
  po_message_set_msgid(header, "");
  const std::string fields = "MIME-Version: 1.0\nContent-Type: text/plain; charset=" + charset +
                             "\nContent-Transfer-Encoding: 8bit\nX-Generator: quorvin " +
                             QUORVIN_VERSION + "\n";
  po_message_set_msgstr(header, fields.c_str());
  return header;
}

// The pairs that lookups return; the count of translations left out.
int AddPairs(po_message_iterator_t at, const std::string &path, const Scan &scan,
             const std::vector<std::size_t> &winners) {
  int left_out = 0;
  for (std::size_t w : winners) {
    const ScannedPair &pair = scan.pairs[w];
    if (pair.english.empty()) {  // the msgid of a PO file's header
      Warn(path, pair.english_line, "the empty English text is not exported");
      continue;
    }
    po_message_t message = po_message_create();
    po_message_add_filepos(message, path.c_str(), static_cast<std::size_t>(pair.english_line));
    const std::string problem =
        SetTexts(message, at, pair.english, pair.empty_block ? std::string() : pair.raw);
    if (!problem.empty()) {
      Warn(path, pair.translated_line,
           "translation " + Quote(pair.raw) + " left out (kept in a comment): " + problem);
      ++left_out;
    }
    po_message_insert(at, message);
  }
  return left_out;
}

void ReportLeftOut(const std::string &path, const Scan &scan, const Winners &winners) {
  Diagnostics duplicates;
  CheckDuplicates(scan.pairs, winners, duplicates);
  SortByLine(duplicates);
  for (Diagnostic &d : duplicates) {
    d.text = "not exported: " + d.text;
    Print(stderr, path, d);
  }
  if (scan.options && !Quiet()) {
    const std::string words = OptionWords(scan.options);
    std::fprintf(stderr,
                 "%s: warning: the options in force (%s) are not exported; msgstr holds the "
                 "translations before pseudo-translation (import-po --options '%s' adds them)\n",
                 path.c_str(), words.c_str(), words.c_str());
  }
}

int Run(const CommandLine &line) {
  const std::optional<InputFile> input = OpenInput("export-po", line.operands[0]);
  if (!input) return kExitTrouble;
  const std::string &path = input->name;
  std::string error = "out of memory";
  std::optional<Scan> scan = ScanFile(input->path, error);
  Table table = scan ? LoadTable(input->path) : nullptr;
  if (!scan || !table) return CannotRead("export-po", line.operands[0], error);
  const std::string target = line.Value("output-file", "-");
  OutputFile output;
  if (!output.Open("export-po", target)) return kExitTrouble;

  const Winners winners = WinningPairs(scan->pairs, *table);
  ReportLeftOut(path, *scan, winners);
  po_file_t po = po_file_create();
  po_message_iterator_t at = po_message_iterator(po, nullptr);
  po_message_insert(at, HeaderMessage(line.Value("charset", "CP1252")));
  const int left_out = AddPairs(at, path, *scan, winners.pairs);
  po_message_iterator_free(at);

  PoProblems problems;
  const bool written = WritePoFile(po, output.stream(), problems);
  po_file_free(po);
  PrintProblems("export-po", problems.errors);
  if (!written) {  // the output's destructor leaves the target as it was
    const int reason = errno;
    return Trouble("export-po", "cannot write " + (target == "-" ? "standard output" : target) +
                                    (problems.errors.empty() ? ": " + std::string(std::strerror(reason)) : ""));
  }
  if (!output.Commit()) return kExitTrouble;
  return left_out ? kExitFindings : kExitOk;
}

}  // namespace

constinit const Command kExportPoCommand = {
    "export-po", "FILE", "write the file's pairs as a PO file", kHelp, kOptions,
    1, 1, "give one translation file", Run};

}  // namespace quorvin::tool
