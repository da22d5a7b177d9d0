// quorvin dump, find and format, the program's help and version, and the
// exit statuses: 0, 1 for findings, 2 for usage errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_file.h"
#include "tool/run_tool.h"

namespace quorvin::testing {
namespace {

using Args = std::vector<std::string>;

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
  EXPECT_EQ(run.out,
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
  EXPECT_EQ(RunTool({"dump", file.path()}).out, "\"Hello\" -> \"9: Hi\\357!\\241&\"\n");
}

struct Lookup {
  Args args;
  std::string out;
  int status;
};

class Find : public ::testing::TestWithParam<Lookup> {};

TEST_P(Find, AnswersAsQuorvinFind) {
  TempFile file(kFile);
  Args args = {"find"};
  const Lookup &l = GetParam();
  for (const std::string &a : l.args) args.push_back(a == "FILE" ? file.path() : a);
  const ToolRun run = RunTool(args);
  EXPECT_EQ(run.out, l.out);
  EXPECT_EQ(run.status, l.status);
}

INSTANTIATE_TEST_SUITE_P(Lookups, Find,
                         ::testing::Values(Lookup{{"FILE", "zebra"}, "z\351bre\n", 0},
                                           Lookup{{"--escaped", "FILE", "zebra"}, "z\\351bre\n", 0},
                                           Lookup{{"FILE", "Zebra"}, "Zebra\n", 1},
                                           Lookup{{"-e", "FILE", "Tab\\there \\\"quoted\\\" \\\\"},
                                                  "Tab\\there \\\"quoted\\\" \\\\\n", 0}));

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
  if (m.err.empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find(m.err), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, Format,
    ::testing::Values(
        Message{{"%1:s has %2:d", "Ann", "3"}, "3 pour Ann\n", 0, ""},
        Message{{"%1:s has %2:d", "Ann", "-0x10"}, "-16 pour Ann\n", 0, ""},
        // Stars, wide kinds, long long and unsigned, all through one variadic call.
        Message{{"%1:*.*f|%2:lc|%3:ls|%4:lld|%5:x", "6", "2", "3.14159", "A", "wide",
                 "-9000000000", "4294967295"},
                "ffffffff|-9000000000|wide|A|  3.14\n", 0, ""},
        Message{{"--escaped", "%1:s has %2:d", "A\\tB", "1"}, "1 pour A\\tB\n", 0, ""},
        Message{{"Untranslated %1:s", "x"}, "Untranslated x\n", 1, "no translation"},
        Message{{"%1:d files", "12"}, "12 files\n", 1,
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
  const Case cases[] = {
      {{"--help"}, 0, "Usage: quorvin COMMAND"},
      {{"--version"}, 0, "quorvin 1."},
      {{"check", "--help"}, 0, "Usage: quorvin check"},
      {{"dump", "-h"}, 0, "Usage: quorvin dump"},
      {{"find", "--help"}, 0, "Usage: quorvin find"},
      {{"format", "--help"}, 0, "Usage: quorvin format"},
      {{"export-po", "--help"}, 0, "Usage: quorvin export-po"},
      {{"import-po", "--help"}, 0, "Usage: quorvin import-po"},
      {{}, 2, "no command given"},
      {{"lint"}, 2, "unknown command 'lint'"},
      {{"check"}, 2, "no translation file given"},
      {{"check", "--color", "x"}, 2, "unknown option --color"},
      {{"dump", "a", "b"}, 2, "give one translation file"},
      {{"find", "x"}, 2, "give a translation file and a text"},
      {{"import-po", "--options", "bogus", "x.po"}, 2, "no options keyword: bogus"},
      {{"export-po", "--charset"}, 2, "needs a value"},
      {{"dump", "/nonexistent/lang.txt"}, 2, "cannot read"},
  };
  for (const Case &c : cases) {
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, c.status) << c.part;
    EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.part), std::string::npos)
        << c.part << "\n" << run.out << run.err;
  }
}

}  // namespace
}  // namespace quorvin::testing
