// quorvin export-po: a translation file as a PO file.
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "commands/commands.h"
#include "host/table_view.h"
#include "po/export.h"
#include "po/libgettextpo.h"
#include "po/write_po.h"
#include "scan/scan.h"
#include "support/command_line.h"
#include "support/exit_status.h"
#include "support/input_file.h"
#include "support/output_file.h"

namespace quorvin::tool {
namespace {

constexpr const char *kHelp = R"(Usage: quorvin export-po [--charset NAME] [--language LL] [-o FILE.po] FILE

Writes the pairs of the translation file FILE as a PO file: the English text
as msgid, byte for byte as the application has it (so that msgmerge and
translation memories match it), the translation as the file gives it (before
any pseudo-translation; empty for an empty translated block) as msgstr. Of
the pairs that give one English text, only the one that lookups return is
written; the others are reported. A message with placeholders gets the
extracted comment "placeholders: %1:s %2:d".

What import-po kept in comment lines comes back: the header's fields (with
this charset and the table's plural rule), translator and extracted
comments, references (else the line of the English block), flags, fuzzy
proposals (as a fuzzy message, while the translated blocks are empty) and
the messages that the application dropped (as obsolete messages).

A plural message (a pair with plural forms or an English plural) gets its
English plural as msgid_plural (the English text where the file gives none,
reported) and its forms as msgstr[0], msgstr[1], ...: exactly as many as
the plural rule's nplurals, so that msgfmt --check accepts the file. A pair
with fewer forms gets empty ones, and the forms of a pair with more are left
out; both are reported. An empty block gives an empty form. The header's
Plural-Forms is the table's rule, written "nplurals=N; plural=EXPRESSION;"
(the default rule when the file has none or its rule is malformed); a rule
that selects a form at or above nplurals, which gettext refuses, is written
"plural=(EXPRESSION) < N ? (EXPRESSION) : 0;", which selects the same forms.

Options:
  --charset NAME     the code page of the file's texts, declared in the PO
                     header (default CP1252); the bytes are written as they are
  --language LL      the header's Language (else the one import-po kept, or
                     und, undetermined)
  -o FILE            write there instead of standard output ("-"), replacing
                     the file once it is written whole (--output-file FILE)
  -q, --quiet        leave warnings out
  -h, --help         show this help

gettext requires msgid and msgstr both to begin with a line feed or
neither, and both to end with one or neither: a translation that does not is
written with the line feeds its msgid has, and kept as it stands in the
translator comment "quorvin msgstr: TEXT", which import-po reads back.

Reports go to standard error. Exit status: 0, 1 when a translation or a
plural form was left out, 2 when a file cannot be read or written or on a
usage error.
)";

constexpr OptionSpec kOptions[] = {
    {"charset", 0, "NAME",
     "the code page of the file's texts, declared in the PO header (default CP1252); the bytes are written "
     "as they are"},
    {"language", 0, "LL", "the header's Language (else the one import-po kept, or und, undetermined)"},
    {"output-file", 'o', "FILE",
     "write there instead of standard output (\"-\"), replacing the file once it is written whole"}};

int Run(const CommandLine &line) {
  const std::optional<InputFile> input = OpenInput("export-po", line.operands[0]);
  if (!input) return kExitTrouble;
  std::string error = "out of memory";
  std::optional<Scan> scan = ScanFile(input->path, error);
  Table table = scan ? LoadTable(input->path) : nullptr;
  if (!scan || !table) return CannotRead("export-po", line.operands[0], error);
  const std::string target = line.Value("output-file", "-");
  OutputFile output;
  if (!output.Open("export-po", target)) return kExitTrouble;

  const ExportSettings settings{line.Value("charset", "CP1252"), line.Value("language", "")};
  int left_out = 0;
  po_file_t po = ExportPoFile(input->name, input->path, *scan, *table, settings, left_out);
  PoProblems problems;
  const bool written = WritePoFile(po, output.stream(), problems);
  po_file_free(po);
  PrintProblems("export-po", problems.errors);
  if (!written) {  // the output's destructor leaves the target as it was
    const int reason = errno;
    return Trouble("export-po",
                   "cannot write " + (target == "-" ? "standard output" : target) +
                       (problems.errors.empty() ? ": " + std::string(std::strerror(reason)) : ""));
  }
  if (!output.Commit()) return kExitTrouble;
  return left_out ? kExitFindings : kExitOk;
}

}  // namespace

constinit const Command kExportPoCommand = {
    "export-po", "FILE", "write the file's pairs as a PO file", kHelp, kOptions,
    1,           1,      "give one translation file",           Run};

}  // namespace quorvin::tool
