// quorvin export-po: a translation file as a PO file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "commands/commands.h"
#include "host/file_code_page.h"
#include "host/table_view.h"
#include "po/comment_lines.h"
#include "po/export.h"
#include "po/export_charset.h"
#include "po/libgettextpo.h"
#include "po/write_po.h"
#include "scan/scan.h"
#include "support/command_line.h"
#include "support/diagnostic.h"
#include "support/exit_status.h"
#include "support/input_file.h"
#include "support/output_file.h"

namespace quorvin::tool {
namespace {

// Its synopsis lines, after "quorvin export-po ".
constexpr std::string_view kUsage[] = {"[--charset NAME] [--language LL] [-o FILE.po] FILE"};

// The promises made here about refusing a file, converting to UTF-8 and replacing the output are
// kept by the order of steps in Run, so the two need to change together.
constexpr std::string_view kDescription = R"txt(
Writes the pairs of the translation file FILE as a PO file, for the editors, translation memories
and merge tools of the gettext world: the English text as `msgid`, byte for byte as the application
has it (`%1:s` stays `%1:s`), so that `msgmerge` and translation memories match it against the POT
file that `xgettext` makes; the context of a message that has one (from its context block, or
before the first 0x04 of its English text) as `msgctxt`, so that `msgmerge` matches messages on
context and text as gettext does; the translation as the file gives it (before any
pseudo-translation; empty for an empty translated block) as `msgstr`. Of the pairs that give one English text in
one context, only the one that lookups return is written; the others are reported, and so are options blocks, which a PO
file cannot carry. A message with placeholders gets them in the extracted comment `#. placeholders:
%1:s %2:d`, which PO editors show beside the text. The specifiers are not C's, so no message is
marked `c-format`: gettext's tools would check them as C's.

What import-po kept in comment lines comes back: the header's fields, translator and extracted
comments, references (else the line of the English block), flags, fuzzy proposals (as a fuzzy
message, while the translated blocks are empty) and the messages that the application dropped (as
obsolete messages).

The header is complete, so that `msgfmt --check` says nothing: the fields that the file kept, in
their order, with a POT file's placeholders (`PACKAGE VERSION`, `FULL NAME <EMAIL@ADDRESS>`, an
empty `Language`, ...) given as for a new file, else `Project-Id-Version` (the file's name),
`PO-Revision-Date` (now), `Last-Translator`, `Language-Team` and `Language`; then `MIME-Version`,
`Content-Type` with the charset, `Content-Transfer-Encoding` and `Plural-Forms`.

The charset is the file's code page (its `:CHARSET:` block; UTF-8 after a byte order mark; or
`--charset`), named as gettext's tools call it portable (`GBK` for CP936, `CP1251` for
WINDOWS-1251), and the bytes are written as they are. A code page that gettext has no such name
for (CP1258), or whose PO files gettext cannot read (CP1255), gives a PO file in UTF-8, its texts
converted, which import-po converts back. A file that names no code page was written in CP1252 or
in the code page of its language, which its bytes do not tell apart: it is exported as CP1252 unless
its language (`--language`, or the `Language` that import-po kept) has another code page, or its
translations hold UTF-8, a byte that CP1252 leaves undefined, or mostly letters that are not ASCII;
then no PO file is written and the exit status is 1, rather than a PO file whose every later tool
would turn its texts into others.

A plural message (a pair with plural forms or an English plural) gets its English plural as
`msgid_plural` (the English text where the file gives none, reported) and its forms as `msgstr[0]`,
`msgstr[1]`, ...: exactly as many as the plural rule's nplurals, so that `msgfmt --check` accepts
the file. A pair with fewer forms gets empty ones, and the forms of a pair with more are left out;
both are reported. An empty block gives an empty form. The header's `Plural-Forms` is the table's
rule, written `nplurals=N; plural=EXPRESSION;` (the default rule when the file has none or its rule
is malformed); a rule that selects a form at or above nplurals, which gettext refuses, is written
`plural=(EXPRESSION) < N ? (EXPRESSION) : 0;`, which selects the same forms. A rule that divides by
zero is written as it stands and reported: gettext refuses it, whatever the tool writes.
)txt";

// In this raw literal the `\n` of `Fini\n` is a backslash and a letter, shown to the reader as
// such, while the line breaks of the text are real ones.
constexpr std::string_view kNotes = R"txt(
gettext requires `msgid` and `msgstr` both to begin with a line feed or neither, and both to end
with one or neither. A translation that does not (`Done` and `Fini\n`) is written with the line
feeds its `msgid` has (`msgstr "Fini"`), and kept as it stands in the translator comment `quorvin
msgstr: TEXT` (`quorvin msgstr[K]: TEXT` for plural form K; TEXT in the escapes of blocks), which
survives `msgmerge`: import-po takes the comment's text back while the `msgstr` is still what
export-po wrote, and the `msgstr` once a translator has changed it.

Reports go to standard error.
)txt";

// Status 1 covers two different outcomes in Run: a PO file that was written with something left
// out, and no PO file at all because no charset could be chosen. A script that needs the file
// cannot tell them apart by the status alone.
constexpr std::string_view kExitStatus = R"txt(
0, 1 when a translation or a plural form was left out or the file's code page cannot be told (or is
one that iconv does not know), 2 when a file cannot be read or written or on a usage error.
)txt";

constexpr std::string_view kDetails = R"txt(
  $ quorvin export-po examples/lang.txt --language fr -o fr.po
  $ msgfmt --check -o /dev/null fr.po
)txt";

// `--charset` has an entry of its own here instead of the shared kCharsetOption that dump uses,
// because its help must also say that the name is declared in the PO header.
constexpr OptionSpec kOptions[] = {
    {"charset", 0, "NAME",
     "the code page of the file's texts, in place of the one its `:CHARSET:` block names; declared in the PO "
     "header"},
    {"language", 0, "LL", "the header's Language (else the one import-po kept, or `und`, undetermined)"},
    {"output-file", 'o', "FILE",
     "write there instead of standard output (`-`), replacing the file once it is written whole"}};

// The language of the PO file: --language, else the Language that
// import-po kept.
std::string Language(const CommandLine &line, const std::string &path) {
  // The option wins without the file's comments being read at all. Comments that cannot be read
  // are not an error here: the language just stays empty, as it does when no field was kept.
  if (line.Has("language")) return line.Value("language", "");
  const std::optional<FileComments> kept = ReadComments(path);
  if (!kept) return "";
  for (const std::string &field : kept->header_fields) {
    // The colon in the test keeps `Language-Team: French` from matching, since its ninth character
    // is a hyphen. A field such as `Language: fr` is given a line feed and parsed as a header of
    // one line, so that PoHeader separates the value from the name. The first match decides.
    if (field.starts_with("Language:")) return PoHeader(field + "\n").Field("Language").value_or("");
  }
  return "";
}

// Goes from input to output in stages: scan and load the file, choose the charset, open the
// output, build the PO file in memory, convert it if needed, write it and commit. What can refuse
// the input comes before the output is opened, and Commit comes last, so a run that fails on the
// way does not replace an existing target.
int Run(const CommandLine &line) {
  const std::optional<InputFile> input = OpenInput("export-po", line.operands[0]);
  if (!input) return kExitTrouble;
  // Serves both loads: it is the message when the table cannot be loaded although the scan
  // succeeded, as LoadTable gives back no reason.
  std::string error = "out of memory";
  std::optional<Scan> scan = ScanFile(input->path, error);
  Table table = scan ? LoadTable(input->path) : nullptr;
  if (!scan || !table) return CannotRead("export-po", line.operands[0], error);
  std::string why;
  // The language takes part in this choice because a file that names no code page can be exported
  // as CP1252 only if its language does not point to another one. `why` is used only when there is
  // no result.
  const std::optional<PoCharset> charset =
      ChoosePoCharset(CodePageOf(line, *table), *scan, Language(line, input->path), why);
  // Printed even under `--quiet`, unlike the warning below, because it is the only explanation for
  // the missing PO file.
  if (!charset) {
    std::fprintf(stderr, "quorvin export-po: %s: %s; no PO file is written\n", input->name.c_str(),
                 why.c_str());
    return kExitFindings;
  }
  // The run goes on after this warning and it does not affect the exit status: conversion alone
  // still ends in kExitOk.
  if (charset->converted && !Quiet()) {
    std::fprintf(
        stderr,
        "quorvin export-po: warning: gettext's tools take no PO file in %s: the PO file is written in "
        "UTF-8, which import-po converts back\n",
        charset->file_code_page.c_str());
  }
  const std::string target = line.Value("output-file", "-");
  OutputFile output;
  // Opened before the export is built, so that an output that cannot be opened ends the command
  // before that work is done. Open gets the command's name and no error text comes back, so
  // nothing is printed here.
  if (!output.Open("export-po", target)) return kExitTrouble;

  // Only the option's value is passed on, not the result of Language(), which served the choice of
  // charset; a Language kept in the file's comments is not part of these settings.
  const ExportSettings settings{charset->declared, line.Value("language", "")};
  int left_out = 0;
  po_file_t po = ExportPoFile(input->name, input->path, *scan, *table, settings, left_out);
  // Comes after the export, which works on the scan and the table in the file's own code page, and
  // before the writing, so that the bytes agree with the charset declared in the header. Without a
  // conversion the texts are written as they are.
  if (charset->converted) ConvertPoTexts(po, charset->declared, charset->file_code_page);
  PoProblems problems;
  const bool written = WritePoFile(po, output.stream(), problems);
  // Freed before the result is looked at, so that the failure return and the normal one both leave
  // nothing allocated; `po` must not be used below this line.
  po_file_free(po);
  PrintProblems("export-po", problems.errors);
  if (!written) {  // the output's destructor leaves the target as it was
    const int reason = errno;
    return Trouble("export-po",
                   "cannot write " + (target == "-" ? "standard output" : target) +
                       (problems.errors.empty() ? ": " + std::string(std::strerror(reason)) : ""));
  }
  // Until this succeeds the target has not been replaced, so its failure outranks any findings.
  // Messages left out do not hold the file back: with `left_out` at 2 the PO file is still put in
  // place, and only the status changes, to kExitFindings.
  if (!output.Commit()) return kExitTrouble;
  return left_out ? kExitFindings : kExitOk;
}

}  // namespace

// The minimum and maximum of 1 are what allow Run to use operands[0] without a check.
constinit const Command kExportPoCommand = {"export-po",
                                            "FILE",
                                            "write the file's pairs as a PO file",
                                            kUsage,
                                            kDescription,
                                            kOptions,
                                            kNotes,
                                            kExitStatus,
                                            kDetails,
                                            1,
                                            1,
                                            "give one translation file",
                                            Run};

}  // namespace quorvin::tool
