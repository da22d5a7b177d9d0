// The tool's plural commands: dump's rule line and forms, find --plural and
// format --plural on a table of cases, and plural messages through
// export-po and import-po (msgfmt --check accepts the export, and a file
// exported and imported again gives the same table).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_file.h"
#include "tool/run_tool.h"

namespace quorvin::testing {
namespace {

using Args = std::vector<std::string>;

// Worked through: 21 ends in 1 and 21%100 is not 11, so it takes form 0, while 11 fails that test
// and falls to form 2. 22 ends in 2 and 22%100 is at least 20, so it takes form 1, while 12 is
// neither below 10 nor at least 20 and takes form 2. The lookup cases below pick their numbers by
// this.
constexpr const char kRussianRule[] =
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";

// Three forms under the rule of Russian, written in ASCII: a message whose
// forms all fit, one whose singular shows no number and whose last form
// does not fit, one with a malformed form, an untranslated one and a pair
// without plural forms.
const std::string kPluralFile =
    std::string(":PLURAL-FORMS:\n") + kRussianRule +
    "\n\n"
    ":ENGLISH:\n%1:lu file\n\n:PLURAL:\n%1:lu files\n\n"
    ":TRANSLATED:\n%1:lu fajl\n\n:PLURAL:\n%1:lu fajla\n\n:PLURAL:\n%1:lu fajlov\n\n"
    ":ENGLISH:\none folder\n\n:PLURAL:\n%1:d folders\n\n"
    ":TRANSLATED:\nodna papka\n\n:PLURAL:\n%1:d papki\n\n:PLURAL:\n%1:s papok\n\n"
    ":ENGLISH:\n%1:d bad\n\n:PLURAL:\n%1:d bads\n\n"
    ":TRANSLATED:\n%1:d plohoj\n\n:PLURAL:\n50%\n\n:PLURAL:\n%1:d plohih\n\n"
    ":ENGLISH:\ndir\n\n:PLURAL:\ndirs\n\n:TRANSLATED:\n\n:PLURAL:\n\n"
    ":ENGLISH:\nlink\n\n:PLURAL:\nlinks\n\n:TRANSLATED:\n\n"
    ":ENGLISH:\nQuit\n\n:TRANSLATED:\nVyhod\n\n";

TEST(PluralDump, ShowsTheRuleThenEveryFormAndHowUntranslatedMessagesChoose) {
  TempFile file(kPluralFile);
  const ToolRun run = RunTool({"dump", file.path()});
  EXPECT_EQ(run.status, 0);
  // The lines are expected in byte order of the English texts, not in the file's order: '%' sorts
  // before 'Q' and 'Q' before the lower-case letters. "dir" and "link" differ in their empty
  // blocks: "dir" has a second one, so the table itself supplies "dirs", while "link" has one and
  // must take the caller's plural.
  EXPECT_EQ(run.out,
            std::string("plural rule: ") + kRussianRule + "\n" +
                "\"%1:d bad\" -> \"%1:d plohoj\" | \"50%\" | \"%1:d plohih\"\n"
                "\"%1:lu file\" -> \"%1:lu fajl\" | \"%1:lu fajla\" | \"%1:lu fajlov\"\n"
                "\"Quit\" -> \"Vyhod\"\n"
                "\"dir\" -> \"dir\" | \"dirs\"  (untranslated: form 0 for n == 1, form 1 otherwise)\n"
                "\"link\" -> \"link\"  (untranslated: form 0 for n == 1, the caller's plural otherwise)\n"
                "\"one folder\" -> \"odna papka\" | \"%1:d papki\" | \"%1:s papok\"\n");
}

// The rule ends in an operator without its right operand. dump must print the rule that lookups
// fall back to, not the text found in the file.
TEST(PluralDump, ShowsTheDefaultRuleForAMalformedOne) {
  TempFile file(":PLURAL-FORMS:\nnplurals=2; plural=n %\n\n:ENGLISH:\na\n\n:TRANSLATED:\nb\n\n");
  EXPECT_EQ(RunTool({"dump", file.path()}).out,
            "plural rule: nplurals=2; plural=(n != 1);\n\"a\" -> \"b\"\n");
}

// One run of the tool, used for find and format alike; args exclude the command name. In the cases
// below, status 0 means that the file answered, 1 that the English text was used or that
// formatting failed, and 2 that the arguments were refused.
struct Case {
  Args args;  // FILE stands for the file
  // Compared whole, final newline included, whereas err is only searched for.
  std::string out;
  int status;
  std::string err;  // a part of standard error, or empty for none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// With it a failing case is shown as its command line instead of raw bytes.
void PrintTo(const Case &c, std::ostream *out) {
  for (const std::string &a : c.args) *out << a << ' ';
}

// The parameter lists are built before a test body has made its file, so they hold the word FILE,
// and the real path is put in here. Only an argument that is exactly FILE is replaced; a text that
// merely contains the word passes unchanged.
ToolRun RunOnFile(const TempFile &file, const std::string &command, const Args &args) {
  Args all = {command};
  for (const std::string &a : args) all.push_back(a == "FILE" ? file.path() : a);
  return RunTool(all);
}

void ExpectCase(const ToolRun &run, const Case &c) {
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.status, c.status);
  // An empty err demands silence on standard error. It does not mean that the case leaves it
  // unchecked: find for the absent "cat" must exit with 1 and still print no message.
  if (c.err.empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

// An empty fixture that ties the lookup cases to their own test; format needs another one, or its
// cases would run through find as well.
class FindPlural : public ::testing::TestWithParam<Case> {};

TEST_P(FindPlural, AnswersAsQuorvinFindPlural) {
  TempFile file(kPluralFile);
  ExpectCase(RunOnFile(file, "find", GetParam().args), GetParam());
}

// 18446744073709551615 is the largest 64-bit number; it ends in 5, so form 2 answers, and one more
// is refused. 21 on "link" shows that an untranslated message ignores the file's rule: the rule
// would give form 0, but 21 is not 1, so the caller's plural comes back. 3 on "%1:d bad" returns
// "50%" with status 0, because find hands out a form without judging its placeholders. With -e,
// escapes are read in the arguments and written in the output.
INSTANTIATE_TEST_SUITE_P(
    Lookups, FindPlural,
    ::testing::Values(
        Case{{"--plural", "1", "FILE", "%1:lu file", "%1:lu files"}, "%1:lu fajl\n", 0, ""},
        Case{{"--plural", "2", "FILE", "%1:lu file", "%1:lu files"}, "%1:lu fajla\n", 0, ""},
        Case{{"-p", "5", "FILE", "%1:lu file", "%1:lu files"}, "%1:lu fajlov\n", 0, ""},
        Case{{"-p", "11", "FILE", "%1:lu file", "%1:lu files"}, "%1:lu fajlov\n", 0, ""},
        Case{{"-p", "21", "FILE", "%1:lu file", "%1:lu files"}, "%1:lu fajl\n", 0, ""},
        Case{{"-p", "18446744073709551615", "FILE", "%1:lu file", "%1:lu files"}, "%1:lu fajlov\n", 0, ""},
        // PLURAL is TEXT when not given; the file's forms do not depend on it.
        Case{{"-p", "22", "FILE", "%1:lu file"}, "%1:lu fajla\n", 0, ""},
        // A form the pair lacks gives form 0.
        Case{{"-p", "5", "FILE", "Quit", "Quits"}, "Vyhod\n", 0, ""},
        // Untranslated: chosen by n == 1, from the file's copies or the caller's plural.
        Case{{"-p", "1", "FILE", "dir", "folders"}, "dir\n", 0, ""},
        Case{{"-p", "2", "FILE", "dir", "folders"}, "dirs\n", 0, ""},
        Case{{"-p", "21", "FILE", "link", "hyperlinks"}, "hyperlinks\n", 1, ""},
        Case{{"-p", "1", "FILE", "cat", "cats"}, "cat\n", 1, ""},
        Case{{"-p", "0", "FILE", "cat", "cats"}, "cats\n", 1, ""},
        Case{{"-p", "0", "FILE", "cat"}, "cat\n", 1, ""},
        Case{{"-e", "-p", "3", "FILE", "%1:d bad", "x\\ty"}, "50%\n", 0, ""},
        Case{{"-e", "-p", "3", "FILE", "a\\tb", "a\\tbs"}, "a\\tbs\n", 1, ""},
        Case{{"-p", "-1", "FILE", "cat"}, "", 2, "--plural needs a number"},
        Case{{"-p", "18446744073709551616", "FILE", "cat"}, "", 2, "--plural needs a number"},
        Case{{"-p", "x", "FILE", "cat"}, "", 2, "--plural needs a number"},
        Case{{"FILE", "cat", "cats"}, "", 2, "give a translation file and a text"}));

class FormatPlural : public ::testing::TestWithParam<Case> {};

TEST_P(FormatPlural, FormatsAsQuorvinFormatPlural) {
  TempFile file(kPluralFile);
  ExpectCase(RunOnFile(file, "format", GetParam().args), GetParam());
}

// A bad form matters only when the number selects it: "%1:d bad" fails for 2, which selects "50%",
// but formats for 7. For 5, "%1:s papok" is well formed but reads a string where the English
// plural reads an int, so the English plural is shown with status 1. An English text that
// disagrees with its own plural fails without output, even for 4, where the plural would be the
// one shown.
INSTANTIATE_TEST_SUITE_P(
    Messages, FormatPlural,
    ::testing::Values(
        Case{{"-p", "1", "FILE", "%1:lu file", "%1:lu files", "1"}, "1 fajl\n", 0, ""},
        Case{{"-p", "22", "FILE", "%1:lu file", "%1:lu files", "22"}, "22 fajla\n", 0, ""},
        Case{
            {"--plural", "18446744073709551615", "FILE", "%1:lu file", "%1:lu files", "18446744073709551615"},
            "18446744073709551615 fajlov\n",
            0,
            ""},
        // A form that shows no number reads and hides its argument.
        Case{{"-p", "1", "FILE", "one folder", "%1:d folders", "1"}, "odna papka\n", 0, ""},
        Case{{"-p", "3", "FILE", "one folder", "%1:d folders", "3"}, "3 papki\n", 0, ""},
        Case{{"-p", "5", "FILE", "one folder", "%1:d folders", "5"},
             "5 folders\n",
             1,
             "form \"%1:s papok\" does not fit the English plural: it reads argument 1 as narrow string "
             "(%1:s), "
             "the English plural as int (%1:d); QuorvinFormatPlural shows the English plural instead"},
        Case{{"-p", "2", "FILE", "%1:d bad", "%1:d bads", "2"}, "", 1, "form \"50%\" is malformed"},
        Case{{"-p", "7", "FILE", "%1:d bad", "%1:d bads", "7"}, "7 plohih\n", 0, ""},
        Case{
            {"-p", "1", "FILE", "%1:d cat", "%1:d cats", "1"}, "1 cat\n", 1, "the English text is formatted"},
        Case{{"-p", "4", "FILE", "%1:d cat", "%1:d cats", "4"},
             "4 cats\n",
             1,
             "the English plural is formatted"},
        Case{
            {"-p", "4", "FILE", "%1:s cat", "%1:d cats", "4"},
            "",
            1,
            "English text \"%1:s cat\" does not fit its English plural \"%1:d cats\": it reads argument 1 as "
            "narrow string (%1:s), the English plural as int (%1:d); QuorvinFormatPlural fails (-1)"},
        Case{{"-p", "4", "FILE", "%1:d cat", "50%"}, "", 1, "English plural \"50%\" is malformed"},
        Case{{"-e", "-p", "2", "FILE", "%1:s\\tone", "%1:s\\tmany", "a\\tb"},
             "a\\tb\\tmany\n",
             1,
             "the English plural is formatted"},
        // The English plural decides what the caller passes.
        Case{{"-p", "2", "FILE", "%1:lu file", "%1:lu files"},
             "",
             2,
             "the English plural reads 1 argument(s), 0 given"},
        Case{{"-p", "2", "FILE", "one folder", "%1:d folders", "x"},
             "",
             2,
             "must be an integer that fits int"},
        Case{{"-p", "2", "FILE", "one folder"}, "", 2, "give a translation file, a text and its plural"}));

struct Exported {
  ToolRun run;
  std::string po;
};

Exported Export(const TempFile &file) {
  const std::string po = (file.directory() / "out.po").string();
  // The members of a braced list are evaluated from left to right, so the tool has finished
  // writing before the file is read. Keep run declared ahead of po.
  return {RunTool({"export-po", "--output", po, file.path()}), ReadFile(po)};
}

// The part of a PO file from the message with this msgid to the blank line after it.
std::string Message(const std::string &po, const std::string &msgid) {
  // The closing quote is part of the search, so "two" cannot match a longer text that starts with
  // it, and the blank after msgid keeps msgid_plural lines out.
  const std::size_t at = po.find("msgid \"" + msgid + "\"");
  if (at == std::string::npos) return "";
  // For the last message there is no blank line and find returns npos; npos - at still exceeds
  // what remains, so substr runs to the end of the file.
  std::string message = po.substr(at, po.find("\n\n", at) - at);
  // Only a message at the end of the file still has its newline here. Dropping it lets the
  // expected texts be written alike wherever the message stands.
  if (message.ends_with('\n')) message.pop_back();
  return message;
}

// The messages differ in how many blocks they have against nplurals=3. The empty third block of
// "%1:d file" counts as a form and gives no warning, while "two" lacks the block and is reported.
TEST(PluralPoExport, WritesExactlyNpluralsFormsAndTheRuleSoThatMsgfmtChecksAccept) {
  TempFile file(std::string(":PLURAL-FORMS:\nPlural-Forms: nplurals=3; plural=n%3;\n\n") +
                ":ENGLISH:\n%1:d file\n\n:PLURAL:\n%1:d files\n\n"
                ":TRANSLATED:\n%1:d f0\n\n:PLURAL:\n%1:d f1\n\n:PLURAL:\n\n"
                ":ENGLISH:\ntwo\n\n:PLURAL:\ntwos\n\n:TRANSLATED:\nt0\n\n:PLURAL:\nt1\n\n"
                ":ENGLISH:\nfour\n\n:PLURAL:\nfours\n\n"
                ":TRANSLATED:\nq0\n\n:PLURAL:\nq1\n\n:PLURAL:\nq2\n\n:PLURAL:\nq3\n\n"
                ":ENGLISH:\nbare\n\n:TRANSLATED:\nb0\n\n:PLURAL:\nb1\n\n:PLURAL:\nb2\n\n"
                ":ENGLISH:\nnone\n\n:PLURAL:\nnones\n\n:TRANSLATED:\n\n"
                ":ENGLISH:\nplain\n\n:TRANSLATED:\nsimple\n\n");
  const Exported exported = Export(file);
  EXPECT_EQ(exported.run.status, 1) << "a form was left out";
  // The leading numbers locate block headers in the input text above: 24 is the :TRANSLATED: of
  // "two", 45 the :PLURAL: that holds q3, and 48 the :ENGLISH: of "bare". Adding or removing input
  // lines before them changes these numbers.
  EXPECT_EQ(
      WithoutPath(exported.run.err, file.path()),
      "24: warning: translation of \"two\" has 2 forms, the plural rule 3: msgstr[2] is written empty\n"
      "45: warning: translation of \"four\" has 4 forms, the plural rule 3: form 3 and later are not "
      "exported\n"
      "48: warning: English text \"bare\" has no English plural: its msgid_plural is the English text\n");
  // The input rule already carries the name Plural-Forms. Because the search begins at the opening
  // quote, a header that repeated the name would not match.
  EXPECT_NE(exported.po.find("\"Plural-Forms: nplurals=3; plural=n%3;\\n\""), std::string::npos)
      << exported.po;
  EXPECT_EQ(Message(exported.po, "%1:d file"),
            "msgid \"%1:d file\"\nmsgid_plural \"%1:d files\"\n"
            "msgstr[0] \"%1:d f0\"\nmsgstr[1] \"%1:d f1\"\nmsgstr[2] \"\"");
  EXPECT_NE(exported.po.find("#. placeholders: %1:d\n#: "), std::string::npos) << exported.po;
  EXPECT_EQ(Message(exported.po, "two"),
            "msgid \"two\"\nmsgid_plural \"twos\"\nmsgstr[0] \"t0\"\nmsgstr[1] \"t1\"\nmsgstr[2] \"\"");
  EXPECT_EQ(Message(exported.po, "four"),
            "msgid \"four\"\nmsgid_plural \"fours\"\nmsgstr[0] \"q0\"\nmsgstr[1] \"q1\"\nmsgstr[2] \"q2\"");
  EXPECT_EQ(Message(exported.po, "bare"),
            "msgid \"bare\"\nmsgid_plural \"bare\"\nmsgstr[0] \"b0\"\nmsgstr[1] \"b1\"\nmsgstr[2] \"b2\"");
  // One empty block is enough for an untranslated message: it is filled up to three empty forms
  // without a warning, unlike the partly translated "two".
  EXPECT_EQ(Message(exported.po, "none"),
            "msgid \"none\"\nmsgid_plural \"nones\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\nmsgstr[2] \"\"");
  // Comparing the whole message also proves that no msgid_plural was written for a message without
  // plural forms.
  EXPECT_EQ(Message(exported.po, "plain"), "msgid \"plain\"\nmsgstr \"simple\"");
  const std::string po = (file.directory() / "out.po").string();
  EXPECT_EQ(RunShell("msgfmt --check -o /dev/null '" + po + "' 2>/dev/null"), 0);
}

// Without a rule the default has two forms, which the two blocks here match, so nothing is left
// out and the status is 0.
TEST(PluralPoExport, WritesTheDefaultRuleWithoutOne) {
  TempFile file(":ENGLISH:\nfile\n\n:PLURAL:\nfiles\n\n:TRANSLATED:\nfichier\n\n:PLURAL:\nfichiers\n\n");
  const Exported exported = Export(file);
  EXPECT_EQ(exported.run.status, 0) << exported.run.err;
  EXPECT_NE(exported.po.find("\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\""), std::string::npos);
  const std::string po = (file.directory() / "out.po").string();
  EXPECT_EQ(RunShell("msgfmt --check -o /dev/null '" + po + "' 2>/dev/null"), 0);
}

TEST(PluralPoExport, BoundsARuleThatGettextRefusesForItsRangeAndReportsOneThatDividesByZero) {
  struct RuleCase {
    std::string rule;
    std::string header;  // the Plural-Forms value written
    // Only zero or nonzero is compared, so 1 stands for whatever failure status msgfmt returns.
    int msgfmt_status;
    std::string report;
    int import_status;  // 1: import-po reports the rule as check does
  };
  // In the first rule n = 2 gives 2%3 = 2, which is not below nplurals; the written header adds a
  // bound, so that 2 becomes form 0 and msgfmt accepts it. The second divides by zero at n = 5; it
  // is written unchanged, msgfmt refuses it, and import-po reports it too.
  const RuleCase cases[] = {
      {"nplurals=2; plural=n%3;", "nplurals=2; plural=(n%3) < 2 ? (n%3) : 0;", 0,
       "1: warning: the plural rule selects a form at or above nplurals for n = 2, which gettext refuses", 0},
      {"nplurals=2; plural=n/(n-5);", "nplurals=2; plural=n/(n-5);", 1,
       "1: warning: the plural rule divides by zero, which gettext refuses", 1},
  };
  for (const RuleCase &c : cases) {
    TempFile file(":PLURAL-FORMS:\n" + c.rule +
                  "\n\n:ENGLISH:\nfile\n\n:PLURAL:\nfiles\n\n"
                  ":TRANSLATED:\nf0\n\n:PLURAL:\nf1\n\n");
    const Exported exported = Export(file);
    // A questionable rule is only a warning to export-po: both forms are still written, so the
    // status stays 0.
    EXPECT_EQ(exported.run.status, 0) << c.rule;
    EXPECT_NE(WithoutPath(exported.run.err, file.path()).find(c.report), std::string::npos)
        << exported.run.err;
    EXPECT_NE(exported.po.find("\"Plural-Forms: " + c.header + "\\n\""), std::string::npos) << exported.po;
    EXPECT_NE(exported.po.find("msgstr[0] \"f0\"\nmsgstr[1] \"f1\""), std::string::npos) << exported.po;
    const std::string po = (file.directory() / "out.po").string();
    EXPECT_EQ(RunShell("msgfmt --check -o /dev/null '" + po + "' 2>/dev/null") != 0, c.msgfmt_status != 0)
        << c.rule;
    // The rule written selects what the file's rule selects.
    const std::string back = (file.directory() / "back.txt").string();
    // Stops here on a wrong status, since the lookups below need the table that this import
    // writes.
    ASSERT_EQ(RunTool({"import-po", "--output", back, po}).status, c.import_status);
    // 2, 5 and 8 leave the range of the first rule, and 5 is the zero divisor of the second. The
    // others show that the numbers around them keep their forms.
    for (const char *n : {"0", "1", "2", "4", "5", "6", "7", "8"}) {
      EXPECT_EQ(RunTool({"find", "-p", n, back, "file", "files"}).out,
                RunTool({"find", "-p", n, file.path(), "file", "files"}).out)
          << c.rule << " n=" << n;
    }
  }
}

// \072 is the octal escape for a colon; it keeps a form that begins with :PLURAL: from being read
// as the start of another block. The empty middle block of "one tab" must survive as well, or its
// third form would move down to form 1.
TEST(PluralPoRoundTrip, ExportThenImportGivesTheSameTable) {
  // Forms that look like headers, escapes, an empty plural block, an
  // untranslated message, and forms without the English plural's number.
  TempFile file(
      std::string(":PLURAL-FORMS:\n") + kRussianRule + "\n\n" +
      ":ENGLISH:\n%1:d file\n\n:PLURAL:\n%1:d files\n\n"
      ":TRANSLATED:\n%1:d fajl\n\n:PLURAL:\n\\072PLURAL: %1:d fajla\n\n:PLURAL:\n\\072plural-forms: %1:d\n\n"
      ":ENGLISH:\none tab\n\n:PLURAL:\n%1:d tabs\\t\n\n"
      ":TRANSLATED:\nodin\\ttab\n\n:PLURAL:\n\n:PLURAL:\n%1:d tabov\\t\n\n"
      ":ENGLISH:\ndir\n\n:PLURAL:\ndirs\n\n:TRANSLATED:\n\n:PLURAL:\n\n:PLURAL:\n\n"
      ":ENGLISH:\nQuit\n\n:TRANSLATED:\nVyhod\n\n");
  const Exported exported = Export(file);
  ASSERT_EQ(exported.run.status, 0) << exported.run.err;
  const std::string po = (file.directory() / "out.po").string();
  EXPECT_EQ(RunShell("msgfmt --check -o /dev/null '" + po + "' 2>/dev/null"), 0) << exported.po;
  const std::string back = (file.directory() / "back.txt").string();
  const ToolRun imported = RunTool({"import-po", "--output", back, po});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const ToolRun original = RunTool({"dump", file.path()});
  // The dumps are compared, not the files, because import-po adds lines of its own, such as the
  // charset and the header comments, that do not change the messages.
  EXPECT_EQ(RunTool({"dump", back}).out, original.out);
  // Two dumps could agree and both be wrong, so this checks that the escape was really decoded to
  // a colon in the original table.
  EXPECT_NE(original.out.find("| \":PLURAL: %1:d fajla\" |"), std::string::npos) << original.out;
  EXPECT_EQ(RunTool({"check", back}).out, "") << "import writes no line that check would question";
}

// Besides the blocks, the expected text shows the placeholders rewritten from %1$d to %1:d, and a
// form that starts with :ENGLISH: written with its colon escaped.
TEST(PluralPoImport, WritesTheRuleAndEachFormAsABlock) {
  TempFile po(
      "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Plural-Forms: nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;\\n\"\n\n"
      "#, c-format\nmsgid \"%1$d file\"\nmsgid_plural \"%1$d files\"\n"
      "msgstr[0] \"%1$d fichier\"\nmsgstr[1] \":ENGLISH: %1$d\"\nmsgstr[2] \"\"\n\n"
      "#, fuzzy\nmsgid \"dir\"\nmsgid_plural \"dirs\"\nmsgstr[0] \"d0\"\nmsgstr[1] \"d1\"\nmsgstr[2] "
      "\"d2\"\n",
      "fr.po");
  const ToolRun run = RunTool({"import-po", po.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  // Drops everything up to and including the first blank line, so the comparison starts at the
  // :CHARSET: block.
  const std::string written = run.out.substr(run.out.find("\n\n") + 2);
  // A fuzzy message's forms are proposals in comments beside empty blocks.
  EXPECT_EQ(written,
            ":CHARSET:\nCP1252\n\n"
            "#header Content-Type: text/plain; charset=UTF-8\n"
            "#header Plural-Forms: nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;\n\n"
            ":PLURAL-FORMS:\nnplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;\n\n"
            ":ENGLISH:\n%1:d file\n\n:PLURAL:\n%1:d files\n\n"
            ":TRANSLATED:\n%1:d fichier\n\n:PLURAL:\n\\072ENGLISH: %1:d\n\n:PLURAL:\n\n"
            "# fuzzy: d0\n# fuzzy[1]: d1\n# fuzzy[2]: d2\n"
            ":ENGLISH:\ndir\n\n:PLURAL:\ndirs\n\n:TRANSLATED:\n\n:PLURAL:\n\n:PLURAL:\n\n");
  // find needs a table on disk, so the same import runs again with an output file.
  const std::string out = (po.directory() / "lang.txt").string();
  ASSERT_EQ(RunTool({"import-po", "-o", out, po.path()}).status, 0);
  // 2 proves that the escaped colon reads back as a plain one. 3 selects form 2, which the PO file
  // leaves empty, so the English plural is returned instead of an empty text.
  for (const auto &[n, form] : std::vector<std::pair<std::string, std::string>>{
           {"1", "%1:d fichier\n"}, {"2", ":ENGLISH: %1:d\n"}, {"3", "%1:d files\n"}}) {
    EXPECT_EQ(RunTool({"find", "-p", n, out, "%1:d file", "%1:d files"}).out, form) << n;
  }
}

}  // namespace
}  // namespace quorvin::testing
