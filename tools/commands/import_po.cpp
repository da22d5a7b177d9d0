// quorvin import-po: a translation file from a PO or POT file.
#include <optional>
#include <string>
#include <string_view>

#include "commands/commands.h"
#include "po/import.h"
#include "po/libgettextpo.h"
#include "support/charset.h"
#include "support/command_line.h"
#include "support/exit_status.h"
#include "support/input_file.h"
#include "support/output_file.h"

namespace quorvin::tool {
namespace {

// Its synopsis lines, after "quorvin import-po ".
constexpr std::string_view kUsage[] = {
    "[--charset NAME] [--transliterate] [--options WORDS] [-o FILE] FILE.po"};

// A raw string, so that `\040` and `\072` stand in the help as a backslash and digits instead of
// becoming a space and a colon.
constexpr std::string_view kDescription = R"txt(
Writes a translation file from a PO or POT file: for each message, an English block with its `msgid`
and a translated block with its `msgstr`. A message with plural forms gets a plural block with its
`msgid_plural` after the English block, and its `msgstr[0]` as the translated block, followed by a
plural block for each of `msgstr[1]`, `msgstr[2]`, ... The `Plural-Forms` value of the PO header
becomes a rule block (`:PLURAL-FORMS:`) at the top, but not a POT file's placeholder,
`nplurals=INTEGER`. A message with a `msgctxt` gets a context block (`:CONTEXT:`) with it right
before its English block, so that its key is the context, 0x04 and the English text, as gettext
keys it (an empty `msgctxt` gives an empty context block: the empty context).

An empty `msgstr` gives an empty translated block, which shows the English text; an empty
`msgstr[k]` an empty block, which shows the English text (k = 0) or its plural. A fuzzy message gets
empty blocks too, and its translation as a proposal in `# fuzzy: TEXT` comment lines before its
English block. The header's fields and comments, translator and extracted comments, references (but
those to the file being written), flags and previous msgids become comment lines (`#header NAME:
VALUE`, `# `, `#. `, `#: `, `#, `, `#| `), and obsolete messages `#~` lines at the end of the file:
export-po turns them back into the same PO entries. A `c-format` message of a PO file written by an
earlier export-po has its positional specifiers converted back from the POSIX form (`%1$s` becomes
`%1:s`).

The file begins with a `:CHARSET:` block that names its code page (`--charset`), which every command
and the library read. Every text is written so that the library reads it back exactly: escapes for
control bytes and backslashes (a trail byte 5C of a double-byte character among them), long texts
broken at spaces into lines of at most 254 bytes, `\040` for a line that would start with a space,
`\072` for one that would read as a header. A message with a text that cannot be so written (more
than 254 bytes without a space: a long Japanese or Chinese sentence) is written whole in joined
blocks (`:+CONTEXT:`, `:+ENGLISH:`, `:+TRANSLATED:`, `:+PLURAL:`), broken anywhere but inside a
character, whose lines the reader joins with nothing between them; a reader that does not know them
takes the whole message for comment lines, and shows it untranslated. Messages whose comment lines
do not convert to the code page, and one whose context holds the byte 0x04, are reported and left
out.

Texts are converted from the PO file's charset to the code page. A text with a character that the
code page lacks, or with one that does not read back from it as it was (CP932 holds U+2014 EM DASH as
81 5C, which reads back as U+2015 HORIZONTAL BAR), is reported at its line with the characters and
the column of the first: a `msgstr` (or `msgstr[k]`) that does not convert leaves its message
untranslated (empty translated and plural blocks; a fuzzy message loses its proposal), a `msgctxt`,
`msgid` or `msgid_plural` leaves the message out, as no lookup could find it. So an update round
with an unchanged template leaves every translation of the file as it was: what is in the file
reads back the same. After 100 such reports the others are counted. A last line counts the messages
and suggests a code page for the language of the PO header (`the PO file's language is ru: try
--charset CP1251`), or else `--transliterate` and `--charset UTF-8`, for an application whose texts
are UTF-8.
)txt";

constexpr std::string_view kNotes = R"txt(
Reports go to standard error.
)txt";

constexpr std::string_view kExitStatus = R"txt(
0, 1 when a message (or the plural rule) was left out or the file holds what the library will not
use (reported as `check` reports it: a plural rule that is malformed, or that selects a form at or
above nplurals or divides by zero, and the forms of a message past the 16 that a pair keeps), 2 when
a file cannot be read or written or on a usage error.
)txt";

// The ru.po sample follows the limit of 100 reports: of 580 texts that do not convert, 100 are
// shown and 580 - 100 = 480 are only counted. The string is raw, so the octal escapes in the
// sample appear as they are printed.
constexpr std::string_view kDetails = R"txt(
A character is named for the translator: by name for those that translators meet (spaces, dashes,
quotes, the ellipsis, currency and typographic signs), by script for the letters of one, else as
`U+XXXX`. The code page suggested for a language is its usual
Windows code page: CP1251 for ru, uk, bg, sr, be, mk, kk, ky, tt, mn, tg, ba and uz@cyrillic; CP1250 for pl, cs, sk, hu, sl,
hr, ro, bs, sq and sr@latin; CP1253 for el; CP1254 for tr, az and uz; CP1255 for he; CP1256 for ar, fa, ur
and ug; CP1257 for lt, lv and et; CP1258 for vi; CP874 for th; CP932 for ja; CP936 for zh_CN; CP949 for ko;
CP950 for zh_TW. With `--transliterate`, a character that the code page lacks is written as its nearest form
there (iconv's `//TRANSLIT`: U+202F and U+2009 as a space, U+2192 as `->`), and one that reads back
as another is kept as converted; each text says so, with the characters and what they became; a
character with no such form (iconv's `?`, a CJK letter under CP1252) still fails.

A file exported and imported again gives the same table, unless it has options blocks (give them
again with `--options`; `linenum` then counts the lines of the new file) or plural pairs whose
number of forms is not the rule's nplurals or that have no English plural. A PO file imported and
exported again, with the same `--charset`, gives the same entries, header and comments included, but
for the placeholder comments that export adds and what import reported leaving out.

  $ quorvin import-po fr.po -o lang.txt
  fr.po:14: warning: msgstr of "Delete %1:s?", column 23: U+202F NARROW NO-BREAK SPACE does not convert to CP1252; the message is kept untranslated
  fr.po:31: warning: msgid "Next \342\206\222", column 13: U+2192 RIGHTWARDS ARROW does not convert to CP1252; the message is left out
  fr.po: 2 of 580 messages could not be converted to CP1252; the PO file's language is fr: try --transliterate, or --charset UTF-8 if the application's texts are UTF-8
  $ quorvin import-po ru.po -o lang.txt
  ru.po:7: warning: msgstr of "Open", column 9: U+041E (Cyrillic) does not convert to CP1252; the message is kept untranslated
  ...
  ru.po: 480 more texts that did not convert or were transliterated are not shown
  ru.po: 580 of 580 messages could not be converted to CP1252; the PO file's language is ru: try --charset CP1251
  $ quorvin import-po fr.po --options elbonian -o lang-pseudo.txt
)txt";

// The default named in the help for `--charset` is only text; the one in force is the "CP1252"
// passed to line.Value in Run, and the two must be changed together.
constexpr OptionSpec kOptions[] = {
    {"charset", 0, "NAME",
     "the code page of the translation file (default CP1252), named in its `:CHARSET:` block; texts are "
     "converted to it from the PO file's charset"},
    {"transliterate", 0, "",
     "write a character that the code page lacks as its nearest form there (iconv's `//TRANSLIT`: U+202F as "
     "a space, U+2192 as `->`), and keep one that reads back as another as converted, reported per text; "
     "one with no such form still fails"},
    {"options", 0, "WORDS",
     "put an options block with these keywords at the top (`elbonian`, `stars`, `linenum`, `xtdelbon`), for "
     "a "
     "pseudo-translated build"},
    {"output-file", 'o', "FILE",
     "write there instead of standard output (`-`), replacing the file once it is written whole"}};

// Everything that can be refused is checked before the output is opened: the option words, the PO
// file, and then the two charsets. The file is written after that, and it takes its place only
// with the Commit at the end.
int Run(const CommandLine &line) {
  const std::string options = line.Value("options", "");
  // CheckOptionWords answers with an error text, and an empty one means that the words are
  // accepted. Without `--options` it is given an empty string.
  if (std::string bad = CheckOptionWords(options); !bad.empty()) return UsageError("import-po", bad);

  const std::optional<InputFile> input = OpenInput("import-po", line.operands[0], StandardInput::kByName);
  if (!input) return kExitTrouble;
  // Takes the input's name, not its path: po_file_read opens the path, and the settings below
  // receive both. It is a reference into `input`, which lives until Run returns.
  const std::string &path = input->name;
  PoProblems problems;
  // `po` is a plain handle that nothing frees by itself, so each return after this line has to
  // call po_file_free first, as the ones below do.
  po_file_t po = po_file_read(input->path.c_str(), CollectInto(problems));
  // The collected errors are printed before the decision below, so the user sees them ahead of the
  // closing message that the file cannot be read.
  PrintProblems("import-po", problems.errors);
  // A handle alone is not enough: the library can report errors and still return one. Such a file
  // is refused as a whole rather than imported in part, and its handle is freed.
  if (!po || !problems.errors.empty()) {
    if (po) po_file_free(po);
    // With errors collected, the file is called invalid. A null handle without a single error is
    // put down to memory.
    return CannotRead("import-po", line.operands[0],
                      problems.errors.empty() ? "out of memory" : "it is not a valid PO file");
  }
  std::string from = HeaderCharset(po);
  // A header that names no charset is read as UTF-8 too, not only one with the placeholder. The
  // comparison is exact, so only the spelling in capitals counts as the placeholder.
  if (from.empty() || from == "CHARSET") from = "UTF-8";  // a POT file's placeholder
  const std::string charset = line.Value("charset", "CP1252");
  const bool transliterate = line.Has("transliterate");
  // The target comes first and the source second, as in iconv_open. Both are strings, so
  // exchanging them would compile and convert the wrong way.
  const CharsetConversion convert(charset, from, transliterate);
  // Works alongside `convert` for characters that convert but come back as another one: under
  // CP932, U+2014 becomes the bytes 81 5C, which read back as U+2015.
  const ReadBack read_back(charset, from);
  // Both conversions are needed, so either one failing ends the run. It counts as a usage error,
  // and it comes before the output is opened, so a mistyped code page leaves the target alone.
  if (!convert.ok() || !read_back.ok()) {
    po_file_free(po);
    return UsageError("import-po", "cannot convert from " + from + " to " + charset);
  }

  // "-" stands for standard output and is also the default. The settings below turn it into an
  // empty own-file name, since there is then no file that references could point to.
  const std::string target = line.Value("output-file", "-");
  OutputFile output;
  if (!output.Open("import-po", target)) {
    po_file_free(po);
    return kExitTrouble;
  }
  // "title-source" and "own-file" are no options of the command line:
  // update names its POT file and the file it updates so.
  const ImportSettings settings{path,
                                input->path,
                                SameCharset(from, "UTF-8"),
                                charset,
                                line.Value("title-source", path),
                                line.Value("own-file", target == "-" ? "" : target),
                                options,
                                transliterate};
  // The returned status has three outcomes for the lines below: success, findings such as messages
  // left out, and trouble. The PO handle is used during this call and freed right after it,
  // whatever the status is.
  const int status = WriteTranslationFile(po, convert, read_back, settings, output.stream());
  po_file_free(po);
  // Leaves without Commit, which is the step that puts the new content in place.
  if (status == kExitTrouble) return status;  // the target stays as it was
  // Findings do not prevent the Commit: a file with some messages left out is still put in place,
  // and the status for findings is returned. If the Commit itself fails, kExitTrouble replaces
  // whatever status the writing had.
  return output.Commit() ? status : kExitTrouble;
}

}  // namespace

// Least and greatest number of operands are both 1, so Run can use operands[0] without a check and
// has no others to look at.
constinit const Command kImportPoCommand = {"import-po",
                                            "FILE.po",
                                            "write a translation file from a PO or POT file",
                                            kUsage,
                                            kDescription,
                                            kOptions,
                                            kNotes,
                                            kExitStatus,
                                            kDetails,
                                            1,
                                            1,
                                            "give one PO or POT file",
                                            Run};

}  // namespace quorvin::tool
