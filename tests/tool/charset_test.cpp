// Charsets: what import-po says about texts that do not convert to the
// file's code page (which text, its line and column, the character, what
// becomes of the message, what to try), --transliterate; and find, dump and
// format converting between the code page and a UTF-8 locale, or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_file.h"
#include "tool/run_tool.h"

namespace quorvin::testing {
namespace {

using Args = std::vector<std::string>;

// A French PO file with characters that CP1252 lacks: U+202F on the second
// line of a msgstr (line 9), U+2009 in a plural form (line 14), an arrow in
// a msgid (line 16) and a CJK letter (line 23), which has no approximation.
const char kFrench[] =
    "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: fr\\n\"\n"
    "\"Plural-Forms: nplurals=2; plural=(n > 1);\\n\"\n\n"
    "msgid \"Delete %1:s?\"\nmsgstr \"\"\n\"Supprimer %1:s\xE2\x80\xAF?\"\n\n"
    "msgid \"%1:d file\"\nmsgid_plural \"%1:d files\"\nmsgstr[0] \"%1:d fichier\"\n"
    "msgstr[1] \"%1:d fichiers\xE2\x80\x89!\"\n\n"
    "msgid \"Next \xE2\x86\x92\"\nmsgstr \"Suivant \xE2\x86\x92\"\n\n"
    "msgid \"Save\"\nmsgstr \"Enregistrer\xE2\x80\xA6\"\n\n"
    "msgid \"Day\"\nmsgstr \"\xE6\x97\xA5\"\n";

// One import-po run together with what dump prints of the translation file it wrote, so that a
// test can hold the reports against the resulting table.
struct Imported {
  ToolRun run;
  std::string dump;
};

// The options go before the PO file and after a fixed output name in the PO file's own directory.
// The dump is taken whatever the status of the import, since import-po still writes a translation
// file when some messages do not convert and it exits with 1.
Imported Import(const TempFile &po, Args options) {
  const std::string out = (po.directory() / "lang.txt").string();
  Args args = {"import-po", "-o", out};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(po.path());
  ToolRun run = RunTool(args);
  // Without the path a report starts at its line number, as in "9: warning: ...". The summary has
  // no line number, so what is left of it starts with a space.
  run.err = WithoutPath(run.err, po.path());
  // The import has to end before this second run, which reads the file named by out.
  return {run, RunTool({"dump", out}).out};
}

TEST(PoCharset, NamesTextLineColumnAndCharacterAndKeepsTheMessageUntranslated) {
  TempFile po(kFrench, "fr.po");
  const Imported imported = Import(po, {});
  EXPECT_EQ(imported.run.status, 1);
  EXPECT_EQ(imported.run.err,
            "9: warning: msgstr of \"Delete %1:s?\", column 16: U+202F NARROW NO-BREAK SPACE does not "
            "convert to CP1252; the message is kept untranslated\n"
            "14: warning: msgstr[1] of \"%1:d file\", column 25: U+2009 THIN SPACE does not convert to "
            "CP1252; the message is kept untranslated\n"
            "16: warning: msgid \"Next \\342\\206\\222\", column 13: U+2192 RIGHTWARDS ARROW does not "
            "convert to CP1252; the message is left out\n"
            "23: warning: msgstr of \"Day\", column 9: U+65E5 (CJK) does not convert to CP1252; the "
            "message is kept untranslated\n"
            " 4 of 5 messages could not be converted to CP1252; the PO file's language is fr: try "
            "--transliterate, or --charset UTF-8 if the application's texts are UTF-8\n");
  // The untranslated messages stay in the table with their English text. An untranslated plural
  // follows the English choice and not the file's rule: for n = 0 the rule (n > 1) would give form
  // 0, but the dump names form 1. The ellipsis is the byte 0x85, shown as octal 205.
  EXPECT_EQ(
      imported.dump,
      "plural rule: nplurals=2; plural=(n > 1);\n"
      "\"%1:d file\" -> \"%1:d file\" | \"%1:d files\"  (untranslated: form 0 for n == 1, form 1 otherwise)\n"
      "\"Day\" -> \"Day\"\n"
      "\"Delete %1:s?\" -> \"Delete %1:s?\"\n"
      "\"Save\" -> \"Enregistrer\\205\"\n");
}

// The same file as above, so the two tests show what the option changes: four texts now get an
// approximation and a report each, and one message still fails.
TEST(PoCharset, TransliteratesWhatHasAnApproximationAndSaysSoPerText) {
  TempFile po(kFrench, "fr.po");
  const Imported imported = Import(po, {"--transliterate"});
  EXPECT_EQ(imported.run.status, 1) << "the CJK letter still fails";
  EXPECT_EQ(imported.run.err,
            "9: warning: msgstr of \"Delete %1:s?\", column 16: transliterated to CP1252: U+202F NARROW "
            "NO-BREAK SPACE as \" \"\n"
            "14: warning: msgstr[1] of \"%1:d file\", column 25: transliterated to CP1252: U+2009 THIN "
            "SPACE as \" \"\n"
            "16: warning: msgid \"Next \\342\\206\\222\", column 13: transliterated to CP1252: U+2192 "
            "RIGHTWARDS ARROW as \"->\"\n"
            "17: warning: msgstr of \"Next \\342\\206\\222\", column 17: transliterated to CP1252: U+2192 "
            "RIGHTWARDS ARROW as \"->\"\n"
            "23: warning: msgstr of \"Day\", column 9: U+65E5 (CJK) does not convert to CP1252; the "
            "message is kept untranslated\n"
            " 1 of 5 messages could not be converted to CP1252; the PO file's language is fr: try "
            "--charset UTF-8 if the application's texts are UTF-8\n");
  EXPECT_NE(imported.dump.find("\"Delete %1:s?\" -> \"Supprimer %1:s ?\"\n"), std::string::npos)
      << imported.dump;
  // The msgid is transliterated as well as the msgstr, so the table's key is "Next ->" and a
  // lookup has to use that spelling.
  EXPECT_NE(imported.dump.find("\"Next ->\" -> \"Suivant ->\"\n"), std::string::npos) << imported.dump;
}

// The header gives the language as ru_RU, from which the summary takes the code page it suggests.
// Every letter of both translations lies outside CP1252.
TEST(PoCharset, ACyrillicFileSuggestsItsCodePageAndConvertsUnderIt) {
  TempFile po(
      "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: ru_RU\\n\"\n\n"
      "msgid \"Open\"\nmsgstr \"\xD0\x9E\xD1\x82\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C\"\n\n"
      "msgid \"Quit\"\nmsgstr \"\xD0\x92\xD1\x8B\xD1\x85\xD0\xBE\xD0\xB4\"\n",
      "ru.po");
  const Imported cp1252 = Import(po, {});
  EXPECT_EQ(cp1252.run.status, 1);
  // A text gets one report, for its first character that does not convert: "Open" has seven
  // Cyrillic letters, and U+041E at column 9 stands for them all.
  EXPECT_EQ(cp1252.run.err,
            "7: warning: msgstr of \"Open\", column 9: U+041E (Cyrillic) does not convert to CP1252; the "
            "message is kept untranslated\n"
            "10: warning: msgstr of \"Quit\", column 9: U+0412 (Cyrillic) does not convert to CP1252; the "
            "message is kept untranslated\n"
            " 2 of 2 messages could not be converted to CP1252; the PO file's language is ru_RU: try "
            "--charset CP1251\n");
  // Following the suggestion has to work: the same file under CP1251 gives status 0 and neither
  // reports nor a summary.
  const Imported cp1251 = Import(po, {"--charset", "CP1251"});
  EXPECT_EQ(cp1251.run.status, 0);
  EXPECT_EQ(cp1251.run.err, "");
  // The PO header has no Plural-Forms, so the dump shows the default rule. The first letter,
  // U+041E, is the byte 0xCE in CP1251, octal 316.
  EXPECT_EQ(cp1251.dump,
            "plural rule: nplurals=2; plural=(n != 1);\n"
            "\"Open\" -> \"\\316\\362\\352\\360\\373\\362\\374\"\n"
            "\"Quit\" -> \"\\302\\373\\365\\356\\344\"\n");
}

TEST(PoCharset, ShowsAHundredReportsAndCountsTheRest) {
  std::string text = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\nLanguage: bg\\n\"\n";
  // Each round adds a message with its own msgid, so that none is a duplicate, and a one-letter
  // translation that CP1252 lacks.
  for (int i = 0; i < 103; ++i) text += "\nmsgid \"m" + std::to_string(i) + "\"\nmsgstr \"\xD0\x96\"\n";
  TempFile po(text, "bg.po");
  const Imported imported = Import(po, {});
  EXPECT_EQ(imported.run.status, 1);
  // 100 reports, the line that counts the other 3 and the summary make 102 lines.
  EXPECT_EQ(std::count(imported.run.err.begin(), imported.run.err.end(), '\n'), 102);
  // The cap holds for the lines shown and not for the count: the summary still speaks of all 103
  // messages.
  EXPECT_TRUE(
      imported.run.err.ends_with(" 3 more texts that did not convert or were transliterated are not shown\n"
                                 " 103 of 103 messages could not be converted to CP1252; the PO file's "
                                 "language is bg: try --charset CP1251\n"))
      << imported.run.err;
}

// The environment variable `name` set for the life of the object.
class ScopedEnv {
 public:
  // The name is kept as a pointer, so its string has to outlive the object; the tests pass
  // literals.
  ScopedEnv(const char *name, const char *value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid once the variable is changed.
    if (const char *old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // A variable that was set to an empty string is set to that again, while one that was not set
    // is removed; the optional keeps the two apart.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char *name_;
  // Empty when the variable was not set at construction.
  std::optional<std::string> old_;
};

// Whether the C library can load C.UTF-8, which the terminal tests need and skip without. The test
// process goes back to the "C" locale either way, so the probe does not change how later tests
// treat characters.
bool HaveUtf8Locale() {
  const bool have = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  std::setlocale(LC_CTYPE, "C");
  return have;
}

// A CP1252 file: é, curly quotes, an ellipsis, and 0x81, which CP1252 leaves
// undefined.
const char kCp1252[] =
    ":ENGLISH:\nCaf\xE9 %1:s\n\n:TRANSLATED:\nCaf\xE9 \x93%1:s\x94\x85 \x81\n\n"
    ":ENGLISH:\nQuit\n\n:TRANSLATED:\nQuitter\n\n";

// One command line, the locale it runs in, and the status and exact standard output expected of
// it.
struct TerminalCase {
  const char *locale;
  Args args;  // FILE stands for the file
  int status;
  std::string out;
};

// Conversion takes both --convert and a locale whose codeset differs from the file's code page;
// --raw overrides --convert. Where nothing is converted, dump shows the bytes in octal, 0xE9 as
// \351, while find and format write them as they are. A query in UTF-8 without --convert does not
// match the CP1252 bytes, so find prints the query itself and exits with 1.
TEST(TerminalText, FindDumpAndFormatConvertOnlyWhenAskedAndTheLocaleDiffers) {
  if (!HaveUtf8Locale()) GTEST_SKIP() << "no C.UTF-8 locale";
  TempFile file(kCp1252);
  const TerminalCase cases[] = {
      // dump: characters, and an escape for the byte with no character
      {"C.UTF-8",
       {"dump", "--convert", "FILE"},
       0,
       "plural rule: nplurals=2; plural=(n != 1);\n\"Caf\xC3\xA9 %1:s\" -> \"Caf\xC3\xA9 \xE2\x80\x9C%1:s"
       "\xE2\x80\x9D\xE2\x80\xA6 \\201\"\n\"Quit\" -> \"Quitter\"\n"},
      // in a pipe, with --raw and in the C locale: the bytes, escaped
      {"C.UTF-8",
       {"dump", "FILE"},
       0,
       "plural rule: nplurals=2; plural=(n != 1);\n\"Caf\\351 %1:s\" -> \"Caf\\351 \\223%1:s\\224\\205 "
       "\\201\"\n\"Quit\" -> \"Quitter\"\n"},
      {"C.UTF-8",
       {"dump", "--convert", "--raw", "FILE"},
       0,
       "plural rule: nplurals=2; plural=(n != 1);\n\"Caf\\351 %1:s\" -> \"Caf\\351 \\223%1:s\\224\\205 "
       "\\201\"\n\"Quit\" -> \"Quitter\"\n"},
      {"C",
       {"dump", "--convert", "FILE"},
       0,
       "plural rule: nplurals=2; plural=(n != 1);\n\"Caf\\351 %1:s\" -> \"Caf\\351 \\223%1:s\\224\\205 "
       "\\201\"\n\"Quit\" -> \"Quitter\"\n"},
      // find: a query typed in UTF-8 matches; the answer in UTF-8 (the byte
      // with no character as it is)
      {"C.UTF-8",
       {"find", "--convert", "FILE", "Caf\xC3\xA9 %1:s"},
       0,
       "Caf\xC3\xA9 \xE2\x80\x9C%1:s\xE2\x80\x9D\xE2\x80\xA6 \x81\n"},
      {"C.UTF-8", {"find", "FILE", "Caf\xC3\xA9 %1:s"}, 1, "Caf\xC3\xA9 %1:s\n"},
      {"C.UTF-8", {"find", "FILE", "Caf\xE9 %1:s"}, 0, "Caf\xE9 \x93%1:s\x94\x85 \x81\n"},
      {"C.UTF-8",
       {"find", "--convert", "--escaped", "FILE", "Caf\\351 %1:s"},
       0,
       "Caf\xC3\xA9 \xE2\x80\x9C%1:s\xE2\x80\x9D\xE2\x80\xA6 \\201\n"},
      // format: ENGLISH and the text argument typed in UTF-8
      {"C.UTF-8",
       {"format", "--convert", "FILE", "Caf\xC3\xA9 %1:s", "Zo\xC3\xAB"},
       0,
       "Caf\xC3\xA9 \xE2\x80\x9CZo\xC3\xAB\xE2\x80\x9D\xE2\x80\xA6 \x81\n"},
      {"C.UTF-8", {"format", "FILE", "Caf\xE9 %1:s", "Zo\xEB"}, 0, "Caf\xE9 \x93Zo\xEB\x94\x85 \x81\n"},
      // a file in UTF-8 under a UTF-8 locale: nothing to convert
      {"C.UTF-8", {"find", "--convert", "--charset", "UTF-8", "FILE", "Quit"}, 0, "Quitter\n"},
  };
  for (const TerminalCase &c : cases) {
    // LC_ALL takes precedence over LC_CTYPE and LANG, so the row's locale holds whatever the
    // environment of the test run. The object ends with the round, before the next row sets its
    // own.
    ScopedEnv locale("LC_ALL", c.locale);
    Args args = c.args;
    for (std::string &a : args) {
      if (a == "FILE") a = file.path();
    }
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, c.status) << args[0] << " " << args[1] << " " << c.locale << "\n" << run.err;
    EXPECT_EQ(run.out, c.out) << args[0] << " " << args[1] << " " << c.locale;
  }
}

TEST(TerminalText, CommandsReadTheFilesOwnCodePageUnlessCharsetNamesAnother) {
  if (!HaveUtf8Locale()) GTEST_SKIP() << "no C.UTF-8 locale";
  TempFile file(":CHARSET:\nCP1251\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\n\xCE\xF2\xEA\xF0\xFB\xF2\xFC\n\n");
  ScopedEnv locale("LC_ALL", "C.UTF-8");
  // The block names CP1251, in which the byte CE is U+041E, written in UTF-8 as D0 9E.
  EXPECT_EQ(RunTool({"find", "--convert", file.path(), "Open"}).out,
            "\xD0\x9E\xD1\x82\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C\n");
  // The option wins over the file's block: the same byte CE read as CP1252 is U+00CE, in UTF-8 C3
  // 8E.
  EXPECT_EQ(RunTool({"find", "--convert", "--charset", "CP1252", file.path(), "Open"}).out,
            "\xC3\x8E\xC3\xB2\xC3\xAA\xC3\xB0\xC3\xBB\xC3\xB2\xC3\xBC\n");
  EXPECT_NE(RunTool({"dump", "--convert", file.path()}).out.find("\"Open\" -> \"\xD0\x9E\xD1\x82"),
            std::string::npos);
}

// The translation reads %1:s where the English has %1:d, which makes check report it and so print
// its text.
TEST(TerminalText, CheckShowsTheTextsOfItsFindingsAsDumpDoes) {
  if (!HaveUtf8Locale()) GTEST_SKIP() << "no C.UTF-8 locale";
  TempFile file(
      ":CHARSET:\nCP1251\n\n:ENGLISH:\n%1:d files\n\n:TRANSLATED:\n%1:s \xF4\xE0\xE9\xEB\xEE\xE2\n\n");
  ScopedEnv locale("LC_ALL", "C.UTF-8");
  const std::string converted = RunTool({"check", "--convert", file.path()}).out;
  EXPECT_NE(
      converted.find("translation \"%1:s \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xBE\xD0\xB2\" does not fit"),
      std::string::npos)
      << converted;
  // Without --convert the Cyrillic bytes appear in octal, the first, F4, as \364.
  const std::string piped = RunTool({"check", file.path()}).out;
  EXPECT_NE(piped.find("translation \"%1:s \\364\\340\\351\\353\\356\\342\""), std::string::npos) << piped;
}

TEST(TerminalText, RefusesATypedCharacterThatTheCodePageLacks) {
  if (!HaveUtf8Locale()) GTEST_SKIP() << "no C.UTF-8 locale";
  TempFile file(kCp1252);
  ScopedEnv locale("LC_ALL", "C.UTF-8");
  // The arrow comes once in the English text for find and once in an argument for format. Both are
  // refused with status 2, which keeps a text that cannot be typed in the code page apart from one
  // that is not found, status 1.
  for (const Args &args : {Args{"find", "--convert", file.path(), "Quit \xE2\x86\x92"},
                           Args{"format", "--convert", file.path(), "%1:s", "\xE2\x86\x92"}}) {
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(
        run.err.find("U+2192 RIGHTWARDS ARROW does not convert to CP1252 (--raw takes the text as bytes)"),
        std::string::npos)
        << run.err;
  }
  // An unknown name fails when the conversion is set up, and the message names both of its ends.
  const ToolRun unknown = RunTool({"dump", "--convert", "--charset", "NO-SUCH-CHARSET", file.path()});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("cannot convert between NO-SUCH-CHARSET and the locale's codeset UTF-8"),
            std::string::npos)
      << unknown.err;
}

TEST(TerminalText, ATerminalSeesCharactersWithoutBeingAsked) {
  if (!HaveUtf8Locale()) GTEST_SKIP() << "no C.UTF-8 locale";
  // A trial run of script with a command that does nothing shows whether the program and a
  // pseudo-terminal can be had here.
  if (RunShell("script -qec true /dev/null >/dev/null 2>&1 </dev/null") != 0) {
    GTEST_SKIP() << "no script(1), or no pseudo-terminal, to give a terminal";
  }
  TempFile file(kCp1252);
  const std::string out = (file.directory() / "typescript").string();
  // The outer shell reads the double quotes, and the shell that script starts reads the single
  // quotes around the paths. The typescript file is /dev/null; what the terminal shows comes out
  // on script's standard output and goes to the file out. With -e script exits with the status of
  // its command, here that of dump, the last one.
  const std::string command = std::string("LC_ALL=C.UTF-8 script -qec \"'") + QUORVIN_TOOL + "' find '" +
                              file.path() + "' Quit; '" + QUORVIN_TOOL + "' dump '" + file.path() +
                              "'\" /dev/null >'" + out + "' </dev/null";
  ASSERT_EQ(RunShell(command), 0);
  const std::string typescript = ReadFile(out);
  // The terminal turns "\n" into "\r\n", so the carriage return shows that find did write to a
  // terminal.
  EXPECT_NE(typescript.find("Quitter\r\n"), std::string::npos) << typescript;
  // No --convert was given, yet the text is in UTF-8, unlike the octal bytes that dump writes into
  // a pipe.
  EXPECT_NE(typescript.find("\"Caf\xC3\xA9 %1:s\" -> \"Caf\xC3\xA9 \xE2\x80\x9C"), std::string::npos)
      << typescript;
}

}  // namespace
}  // namespace quorvin::testing
