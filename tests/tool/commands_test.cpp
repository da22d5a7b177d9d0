// quorvin dump, find and format, the program's help and version, the
// command table's help and usage errors for every command, and the exit
// statuses: 0, 1 for findings, 2 for usage errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "support/temp_file.h"
#include "tool/run_tool.h"

namespace quorvin::testing {
namespace {

using Args = std::vector<std::string>;

// Shared by the Dump, Find and Format tests, so a new entry also changes the full listing that
// Dump expects. Backslashes are doubled for C++: the file holds the four characters \351, which
// the tool reads as the byte E9. The second entry has an empty translation, and two others read
// argument 1 differently from their English text or with a kind that formatting refuses.
const char kFile[] =
    ":ENGLISH:\nzebra\n\n:TRANSLATED:\nz\\351bre\n\n"
    ":ENGLISH:\nTab\\there \"quoted\" \\\\\n\n:TRANSLATED:\n\n"
    ":ENGLISH:\n%1:s has %2:d\n\n:TRANSLATED:\n%2:d pour %1:s\n\n"
    ":ENGLISH:\n%1:*.*f|%2:lc|%3:ls|%4:lld|%5:x\n\n:TRANSLATED:\n%5:x|%4:lld|%3:ls|%2:lc|%1:*.*f\n\n"
    ":ENGLISH:\n%1:d files\n\n:TRANSLATED:\n%1:s fichiers\n\n"
    ":ENGLISH:\n%1:s\n\n:TRANSLATED:\n%1:q\n\n"
    ":ENGLISH:\nCount%1:n\n\n:TRANSLATED:\nCompte%1:n\n\n";

TEST(Dump, ShowsTheTableInItsOrderWithEscapes) {
  TempFile file(kFile);
  const ToolRun run = RunTool({"dump", file.path()});
  // Entries come out in byte order of the English text, not in file order: '%' sorts before 'C',
  // 'T' and 'z', and "%1:s" before the longer "%1:s has %2:d". The entry without a translation is
  // listed with its English text on both sides.
  EXPECT_EQ(run.out,
            "plural rule: nplurals=2; plural=(n != 1);\n"
            "\"%1:*.*f|%2:lc|%3:ls|%4:lld|%5:x\" -> \"%5:x|%4:lld|%3:ls|%2:lc|%1:*.*f\"\n"
            "\"%1:d files\" -> \"%1:s fichiers\"\n"
            "\"%1:s\" -> \"%1:q\"\n"
            "\"%1:s has %2:d\" -> \"%2:d pour %1:s\"\n"
            "\"Count%1:n\" -> \"Compte%1:n\"\n"
            "\"Tab\\there \\\"quoted\\\" \\\\\" -> \"Tab\\there \\\"quoted\\\" \\\\\"\n"
            "\"zebra\" -> \"z\\351bre\"\n");
  EXPECT_EQ(run.status, 0);
}

TEST(Dump, AppliesPseudoTranslation) {
  TempFile file(":OPTIONS:\nelbonian linenum\n\n:ENGLISH:\nHello\n\n:TRANSLATED:\nHi!\n\n");
  EXPECT_EQ(RunTool({"dump", file.path()}).out,
            "plural rule: nplurals=2; plural=(n != 1);\n\"Hello\" -> \"9: Hi\\357!\\241&\"\n");
}

TEST(Dump, LayeredShowsTheTableOfTheLayersAndWhereEachEntryComesFrom) {
  TempDirectory directory;
  const std::string fr = directory.Write("fr.txt",
                                         ":PLURAL-FORMS:\nnplurals=2; plural=(n > 1);\n\n:OPTIONS:\nstars\n\n"
                                         ":ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n"
                                         ":ENGLISH:\nSave\n\n:TRANSLATED:\nEnregistrer\n\n");
  // This layer names no plural rule, so the n > 1 in the listing can only come from fr. Save is in
  // both layers, Open and Quit in one each, which gives the three kinds of origin note.
  const std::string ca = directory.Write("fr-CA.txt",
                                         ":ENGLISH:\nSave\n\n:TRANSLATED:\nSauvegarder\n\n"
                                         ":ENGLISH:\nQuit\n\n:TRANSLATED:\nQuitter\n\n");
  // fr's options mask fr's translations only.
  const ToolRun run = RunTool({"dump", "--layer", fr, ca});
  // "Ouvrir" is masked to its own length of six, "$****$". The paths are spliced in because the
  // temporary directory differs from run to run.
  EXPECT_EQ(run.out,
            "plural rule: nplurals=2; plural=(n > 1);\n"
            "\"Open\" -> \"$****$\"  [" +
                fr + ", falls back]\n\"Quit\" -> \"Quitter\"  [" + ca +
                "]\n"
                "\"Save\" -> \"Sauvegarder\"  [" +
                ca + ", over " + fr + "]\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(RunTool({"dump", fr, ca}).status, 2);  // several files need --layer
}

struct Lookup {
  Args args;
  // The whole of standard output, with its final newline.
  std::string out;
  int status;
};

class Find : public ::testing::TestWithParam<Lookup> {};

TEST_P(Find, AnswersAsQuorvinFind) {
  TempFile file(kFile);
  Args args = {"find"};
  const Lookup &l = GetParam();
  // The parameters are built before the temporary file exists, so the word FILE stands for its
  // path and is replaced here. A case can therefore not look up the text "FILE" itself.
  for (const std::string &a : l.args) args.push_back(a == "FILE" ? file.path() : a);
  const ToolRun run = RunTool(args);
  EXPECT_EQ(run.out, l.out);
  EXPECT_EQ(run.status, l.status);
}

// A miss prints the text asked for and gives status 1, and case counts. The last case shows that
// -e unescapes the operand as well as escaping the output, and that an empty translation is still
// a hit. The byte is written in octal because a hex escape would take the following 'b' as another
// digit.
INSTANTIATE_TEST_SUITE_P(Lookups, Find,
                         ::testing::Values(Lookup{{"FILE", "zebra"}, "z\351bre\n", 0},
                                           Lookup{{"--escaped", "FILE", "zebra"}, "z\\351bre\n", 0},
                                           Lookup{{"FILE", "Zebra"}, "Zebra\n", 1},
                                           Lookup{{"-e", "FILE", "Tab\\there \\\"quoted\\\" \\\\"},
                                                  "Tab\\there \\\"quoted\\\" \\\\\n",
                                                  0}));

struct Message {
  Args args;  // after the file
  std::string out;
  int status;
  std::string err;  // a part of standard error, or empty for none
};

class Format : public ::testing::TestWithParam<Message> {};

TEST_P(Format, FormatsAsAHostDoes) {
  TempFile file(kFile);
  Args args = {"format", file.path()};
  const Message &m = GetParam();
  args.insert(args.end(), m.args.begin(), m.args.end());
  const ToolRun run = RunTool(args);
  EXPECT_EQ(run.out, m.out);
  EXPECT_EQ(run.status, m.status);
  // Searching for an empty string succeeds in any text, so a case without an expected error needs
  // this exact comparison.
  if (m.err.empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find(m.err), std::string::npos) << run.err;
  }
}

// Status 1 means that the text was formatted from the English or not at all, 2 that the operands
// do not fit it. In the star case the operands 6, 2 and 3.14159 all feed %1:*.*f, giving "  3.14",
// so seven operands fill five specifiers. 4294967296 is 2^32 and must be refused, not wrapped to
// 0.
INSTANTIATE_TEST_SUITE_P(
    Messages, Format,
    ::testing::Values(
        Message{{"%1:s has %2:d", "Ann", "3"}, "3 pour Ann\n", 0, ""},
        Message{{"%1:s has %2:d", "Ann", "-0x10"}, "-16 pour Ann\n", 0, ""},
        // Stars, wide kinds, long long and unsigned, all through one variadic call.
        Message{{"%1:*.*f|%2:lc|%3:ls|%4:lld|%5:x", "6", "2", "3.14159", "A", "wide", "-9000000000",
                 "4294967295"},
                "ffffffff|-9000000000|wide|A|  3.14\n",
                0,
                ""},
        Message{{"--escaped", "%1:s has %2:d", "A\\tB", "1"}, "1 pour A\\tB\n", 0, ""},
        Message{{"Untranslated %1:s", "x"}, "Untranslated x\n", 1, "no translation"},
        Message{{"%1:d files", "12"},
                "12 files\n",
                1,
                "it reads argument 1 as narrow string (%1:s), the English text as int (%1:d)"},
        Message{{"%1:s", "x"}, "", 1, "QuorvinFormat returns -1"},
        Message{{"%1:s has %2:d", "Ann"}, "", 2, "reads 2 argument(s), 1 given"},
        Message{{"%1:s has %2:d", "Ann", "three"}, "", 2, "must be an integer that fits int"},
        Message{{"%1:s has %2:d", "Ann", "4294967296"}, "", 2, "must be an integer that fits int"},
        Message{{"Count%1:n", "0"}, "", 2, "stores a count through a pointer"},
        Message{{"50%"}, "", 1, "is malformed: in the specifier at byte 3, '%' ends the text"}));

TEST(Program, HelpVersionAndUsageErrors) {
  struct Case {
    Args args;
    int status;
    std::string part;  // of standard output (status 0) or standard error
  };
  // The --output case shows that -V is honoured after an option with a value and without the PO
  // file operand.
  const Case cases[] = {
      {{"--help"}, 0, "Usage: quorvin COMMAND"},
      {{"help"}, 0, "Usage: quorvin COMMAND"},
      {{"--version"}, 0, "quorvin (quorvin) 1."},
      {{"-V"}, 0, "\nLicense MIT"},
      {{"check", "--version"}, 0, "quorvin (quorvin) 1."},
      {{"import-po", "--output", "x.txt", "-V"}, 0, "quorvin (quorvin) 1."},
      {{"dump", "-h"}, 0, "Usage: quorvin dump"},
      {{}, 2, "no command given"},
      {{"lint"}, 2, "unknown command 'lint'"},
      {{"help", "lint"}, 2, "unknown command 'lint'"},
      {{"help", "check", "dump"}, 2, "give one command"},
      {{"import-po", "--options", "bogus", "x.po"}, 2, "no options keyword: bogus"},
      {{"export-po", "--charset"}, 2, "needs a value"},
      {{"dump", "/nonexistent/lang.txt"}, 2, "cannot read"},
  };
  for (const Case &c : cases) {
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, c.status) << c.part;
    EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.part), std::string::npos) << c.part << "\n"
                                                                                   << run.out << run.err;
  }
}

// Every command of the tool, with operands of a number it refuses and the
// usage error that they give.
struct CommandCase {
  std::string name;
  // Each inner list is one run; an empty one runs the command with no operands.
  std::vector<Args> wrong_counts;
  std::string count_error;

  // GoogleTest finds this by argument-dependent lookup; without it, a failure would show the
  // struct as raw bytes.
  friend void PrintTo(const CommandCase &c, std::ostream *out) { *out << c.name; }
};

// The main help must list exactly as many commands as there are rows here, so a new command needs
// a row. check and format have no case of too many operands.
const CommandCase kCommands[] = {
    {"check", {{}}, "no translation file given"},
    {"dump", {{}, {"a", "b"}}, "give one translation file, or several with --layer"},
    {"find", {{"a"}, {"a", "b", "c"}}, "give a translation file and a text (and with --plural, its plural)"},
    {"format", {{"a"}}, "give a translation file and a text"},
    {"export-po", {{}, {"a", "b"}}, "give one translation file"},
    {"import-po", {{}, {"a.po", "b.po"}}, "give one PO or POT file"},
    {"update", {{"a"}, {"a", "b.pot", "c"}}, "give a translation file and a POT file"},
};

std::string FirstLine(const std::string &text) { return text.substr(0, text.find('\n')); }

std::string UsageError(const std::string &command, const std::string &message) {
  return "quorvin " + command + ": " + message + "\nTry 'quorvin " + command + " --help'.\n";
}

TEST(Program, MainHelpListsEveryCommand) {
  const std::string help = RunTool({"--help"}).out;
  const std::size_t begin = help.find("\nCommands:\n");
  ASSERT_NE(begin, std::string::npos) << help;
  const std::size_t end = help.find("\n\n", begin);
  const std::string list = help.substr(begin, end - begin);
  // The list starts at the newline before "Commands:" and stops before the last entry's newline,
  // so n entries give n + 1 newlines. An entry wrapped onto a second line would break the count.
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), std::size(kCommands) + 1) << list;
}

class EveryCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(EveryCommand, HelpCMDIsItsHelpAndTheMainHelpAgrees) {
  const std::string &name = GetParam().name;
  const ToolRun own = RunTool({name, "--help"});
  const ToolRun asked = RunTool({"help", name});
  EXPECT_EQ(own.status, 0);
  EXPECT_EQ(asked.status, 0);
  EXPECT_EQ(asked.out, own.out);
  // rfind from position 0 can match only at the start.
  EXPECT_EQ(own.out.rfind("Usage: quorvin " + name + " ", 0), 0u) << own.out;

  // "  NAME OPERANDS   summary": the operands end the command's usage line.
  const std::string help = RunTool({"--help"}).out;
  const std::size_t at = help.find("\n  " + name + " ");
  ASSERT_NE(at, std::string::npos) << help;
  // The 4 skips the newline, the two spaces before the name and the one after it.
  const std::string entry = FirstLine(help.substr(at + 4 + name.size()));
  // Two spaces end the operands, so they may hold only single ones.
  const std::string operands = entry.substr(0, entry.find("  "));
  EXPECT_TRUE(FirstLine(own.out).ends_with(" " + operands)) << operands << "\n" << own.out;
}

TEST_P(EveryCommand, RefusesAWrongOperandCountAndAnUnknownOption) {
  const CommandCase &c = GetParam();
  for (const Args &operands : c.wrong_counts) {
    Args args = {c.name};
    args.insert(args.end(), operands.begin(), operands.end());
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 2) << args.size();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, UsageError(c.name, c.count_error));
  }
  // Two operands are a wrong count for some commands, such as dump, so this also requires the
  // unknown option to be reported first.
  const ToolRun run = RunTool({c.name, "--bogus", "a", "b"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, UsageError(c.name, "unknown option --bogus"));
}

INSTANTIATE_TEST_SUITE_P(Commands, EveryCommand, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<CommandCase> &param) {
                           std::string name = param.param.name;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so export-po becomes export_po.
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace quorvin::testing
