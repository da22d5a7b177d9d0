// The program as a whole, for the main help and the manual.
#include "commands/program.h"

namespace quorvin::tool {
namespace {

// Only the sequence )txt" ends the literal, so quotes and parentheses may stand in the text as
// they are. The text begins and ends with a newline, because its first words are on the line after
// the opening parenthesis.
constexpr std::string_view kDescription = R"txt(
Checks, shows and converts translation files with the library's own reader and formatter, so that it
sees exactly what a host sees. The library reports nothing by design: a missing blank line, a
translated block with no English text before it, or a translation whose arguments do not fit its
English text silently gives fewer pairs, or the English message at run time. `quorvin` shows those
things before they ship.
)txt";

// The prefix examples hold only while each names a single option of its command: by the rule
// stated here, adding an `--output-dir` beside `--output-file` would make `--output` ambiguous and
// this text wrong. Check them when an option is added.
constexpr std::string_view kNotes = R"txt(
A long option may be cut to any prefix that names only one (`--output` for `--output-file`, `--stat`
for `--stats`), options and operands come in any order, letters may be bundled (`-qo FILE`), and
`--` ends the options. `-` names standard input as a file operand and standard output as the file of
`-o` (`--output-file`); a file that `-o` names is replaced only once it is written whole. Errors of
the tool go to standard error, as `quorvin COMMAND: message`.

`quorvin help COMMAND` and `quorvin COMMAND --help` show a command's help.
)txt";

// The numbers are typed by hand, while commands return kExitOk, kExitFindings and kExitTrouble. A
// change to those constants has to be repeated here and in each command's own exit status text,
// such as the one in update.cpp.
constexpr std::string_view kExitStatus = R"txt(
0 on success, 1 for findings (errors in a file, a text that the table does not translate, a message
formatted in English), 2 for usage errors and files that cannot be read or written.
)txt";

// Several statements here mirror code elsewhere and must change with it. `quorvin-update-XXXXXX`
// comes from the prefix that WorkDirectory in update.cpp gives to MakeTemporary. The file size
// limit gives `File too large` because the tool ignores SIGXFSZ, so the write fails with EFBIG
// instead of the signal ending the process; RunProgram gives msgmerge the default action back. A
// table row may run over a line break, even inside a code span, and goes on to its closing bar.
constexpr std::string_view kFiles = R"txt(
Every command treats its files alike. `-` as a file operand is standard input (findings name it
`<stdin>`), and as the file of `-o` standard output; a FIFO, such as the shell's `<(...)`, is read
like standard input, and devices are refused. A file that `-o` names is written to a temporary file
beside it (beside the file a symbolic link points to), checked at every write, flushed to the disk,
given the permissions of the file it replaces (or those of a new file), and only then renamed over
it: on any failure the temporary is removed and the file is left as it was. An error writing
standard output (`quorvin dump lang.txt > /dev/full`) is exit status 2 too, and so is a file size
limit (`ulimit -f`), which fails the write rather than ending the tool.

The temporary has no name until it is complete, where the file system allows it (Linux's
`O_TMPFILE`), so that not even `kill -9` leaves one. A signal that ends the tool (SIGINT, SIGTERM,
SIGHUP, ...) removes every temporary it made, standard input kept for reading and the work
directory of `update` included, and ends the program that `update` runs. Where a temporary must
have a name, it is `.NAME.quorvin-XXXXXX` beside the file (`quorvin-input-XXXXXX` and
`quorvin-update-XXXXXX` in `$TMPDIR`), and one that a killed tool left is removed by the next run
that writes there, once it has not changed for a minute.

| Case | Message (exit status 2) |
| a missing file | `quorvin dump: cannot read lang.txt: No such file or directory` |
| a directory | `quorvin find: cannot read po: Is a directory` |
| a file that cannot be opened | `quorvin check: cannot read lang.txt: Permission denied` |
| a device | `quorvin dump: cannot read /dev/zero: not a regular file` |
| no PO file (the first 20 of libgettextpo's errors are shown, then their count) | `quorvin
import-po: cannot read lang.txt: it is not a valid PO file` |
| a full file system, or a file size limit | `quorvin import-po: cannot write lang.txt: No space
left on device` (`File too large`) |
| `-o` in a directory that is missing, or is a file | `quorvin export-po: cannot write po/fr.po: No
such file or directory` (`Not a directory`) |
| `-o` in a directory that cannot be written | `quorvin export-po: cannot write fr.po: Permission
denied` |
| `-o` naming a directory | `quorvin export-po: cannot write po: Is a directory` |
| standard output | `quorvin dump: cannot write standard output: No space left on device` |
)txt";

// The sample output can be checked by hand. In CP1252, À is the byte 0xC0, octal 300, so an
// unconverted dump prints \300 and a converting one prints À. In "Quit →" the four letters and the
// space take columns 1 to 5, which puts the arrow in column 6. The arrow and À are typed directly
// into the literal, so saving this source in an encoding other than UTF-8 would spoil the
// examples.
constexpr std::string_view kTerminalText = R"txt(
A translation file holds the bytes of its code page: the one that its `:CHARSET:` block names, UTF-8
after a byte order mark, or, for a file that names none, CP1252; `--charset NAME` names another in
its place. A terminal shows its locale's codeset (`nl_langinfo(CODESET)` of `LC_CTYPE`, from `LANG`
or `LC_ALL`). `find`, `dump`, `format` and `check` convert between the two, both ways: the texts typed
on the command line (TEXT, ENGLISH, PLURAL and the ARGs for `s`) from the codeset to the file's code
page, and what they print back to the codeset (the texts that `check` quotes in its findings). They
do so when all of these hold:

- standard output is a terminal, or `--convert` is given (for a pipe into `less`, say);
- the codeset is known to iconv, is not ASCII (the C locale's `ANSI_X3.4-1968`) and is not the
file's code page;
- `--raw` is not given.

Otherwise bytes go in and come out as they are (and `dump` escapes those from 0x7F up): in a pipe,
in the C locale and with `--raw`, a script sees the file's own bytes. When converting, `dump` and
`--escaped` show characters instead of `\351`, and escape only the control bytes, quotes,
backslashes and the bytes that have no character in the codeset (CP1252's undefined 0x81, for
instance); without `--escaped` such a byte is written as it is. A typed character that the code page
lacks is a usage error that names it, and so is a `--charset` that iconv does not know:

  $ quorvin find examples/lang.txt "Quit →"
  quorvin find: "Quit →", column 6: U+2192 RIGHTWARDS ARROW does not convert to CP1252 (--raw takes the text as bytes)
  Try 'quorvin find --help'.

On a UTF-8 terminal, and in a pipe:

  $ quorvin find examples/win32/lang-fr.txt "&About..."
  À &propos...
  $ quorvin dump examples/win32/lang-fr.txt | grep About
  "&About..." -> "\300 &propos..."
  "About" -> "\300 propos"
  $ quorvin dump --convert examples/win32/lang-fr.txt | grep About
  "&About..." -> "À &propos..."
  "About" -> "À propos"
)txt";

// The guide is named by its path in the source tree, so moving or renaming it means changing this
// text too.
constexpr std::string_view kSeeAlso = R"txt(
`msgfmt`(1), `msgmerge`(1), `msginit`(1), `xgettext`(1), `iconv`(1). The translators' guide,
docs/translators.md in the project's sources, has the file format and the work with gettext's
tools: from an application's sources to a translation file, an update round, and what a PO file
carries in a translation file.
)txt";

// The order here is the order in which kProgram hands the sections on. A new section needs only an
// entry here, since the span takes its length from the array. The array has static storage, so
// that span stays valid for the whole run.
constexpr ManualSection kSections[] = {{"Files", kFiles}, {"Texts on a terminal", kTerminalText}};

}  // namespace

// Stands outside the unnamed namespace so that other sources can link to it: a const object has
// internal linkage by default, and the extern declaration in program.h, included above, is what
// changes that. constinit makes the compiler refuse any initializer that would have to run at
// startup, so code that runs before main can read it too. The designated initializers must keep
// the order of the struct's members.
constinit const Program kProgram = {
    .summary = "check, show and convert translation files with the library's own reader and formatter",
    .description = kDescription,
    .notes = kNotes,
    .exit_status = kExitStatus,
    .sections = kSections,
    .see_also = kSeeAlso};

}  // namespace quorvin::tool
