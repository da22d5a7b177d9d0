// The command line as getopt_long reads it: every form of option and
// operand a user types, one row each, and the usage errors.
#include "support/command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvin::testing {
namespace {

using tool::CommandLine;
using tool::OptionSpec;

// Options shaped like those of the real commands: long only, with a
// letter, with and without a value, and two that share a prefix.
constexpr OptionSpec kSpecs[] = {
    {"stats", 0, "", ""},     {"charset", 0, "NAME", ""},       {"plural", 'p', "N", ""},
    {"escaped", 'e', "", ""}, {"output-file", 'o', "FILE", ""}, {"options", 0, "WORDS", ""},
};

std::vector<char *> Argv(std::vector<std::string> &words) {
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  return argv;
}

std::optional<CommandLine> Parse(std::vector<std::string> words) {
  const std::vector<char *> argv = Argv(words);
  return tool::ParseCommandLine("test", argv, kSpecs);
}

struct Form {
  std::vector<std::string> words;
  std::map<std::string, std::string> options;
  std::vector<std::string> operands;

  friend void PrintTo(const Form &f, std::ostream *out) {
    for (const std::string &w : f.words) *out << w << ' ';
  }
};

const Form kForms[] = {
    {{"--stats", "a"}, {{"stats", ""}}, {"a"}},
    {{"--charset=CP1251", "a"}, {{"charset", "CP1251"}}, {"a"}},
    {{"--charset", "CP1251", "a"}, {{"charset", "CP1251"}}, {"a"}},
    {{"--charset="}, {{"charset", ""}}, {}},
    {{"--char", "CP1251"}, {{"charset", "CP1251"}}, {}},  // a prefix that names one option
    {{"--output", "x.po"}, {{"output-file", "x.po"}}, {}},
    {{"-p", "5"}, {{"plural", "5"}}, {}},
    {{"-p5"}, {{"plural", "5"}}, {}},
    {{"-qh"}, {{"quiet", ""}, {"help", ""}}, {}},  // letters bundled
    {{"-qeo", "x.po", "a"}, {{"quiet", ""}, {"escaped", ""}, {"output-file", "x.po"}}, {"a"}},
    {{"-qox.po"}, {{"quiet", ""}, {"output-file", "x.po"}}, {}},
    {{"a", "--stats", "b"}, {{"stats", ""}}, {"a", "b"}},  // options among operands
    {{"a", "--", "--stats", "-q"}, {}, {"a", "--stats", "-q"}},
    {{"-"}, {}, {"-"}},  // standard input
    {{"-o", "-"}, {{"output-file", "-"}}, {}},
    {{"f", "%1:d", "-5", "-.5", "-1e3"}, {}, {"f", "%1:d", "-5", "-.5", "-1e3"}},  // negative numbers
    {{"-p", "-5"}, {{"plural", "-5"}}, {}},  // a negative number as a value
    {{"--plural=-5", "-7"}, {{"plural", "-5"}}, {"-7"}},
    {{"--stats", "--stats"}, {{"stats", ""}}, {}},
    {{"-p", "1", "--plural", "2"}, {{"plural", "2"}}, {}},  // the last one wins
};

class Forms : public ::testing::TestWithParam<Form> {};

TEST_P(Forms, ReadAsGnuToolsReadThem) {
  const Form &form = GetParam();
  const std::optional<CommandLine> line = Parse(form.words);
  ASSERT_TRUE(line.has_value());
  const std::map<std::string, std::string> options(line->options.begin(), line->options.end());
  EXPECT_EQ(options, form.options);
  EXPECT_EQ(line->operands, form.operands);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, Forms, ::testing::ValuesIn(kForms));

struct Refused {
  std::vector<std::string> words;
  std::string error;
};

TEST(CommandLine, RefusesWhatNamesNoOptionOrMissesAValue) {
  const Refused cases[] = {
      {{"--bogus", "a"}, "unknown option --bogus"},
      {{"--bogus=1"}, "unknown option --bogus=1"},
      {{"-x"}, "unknown option -x"},
      {{"-qx"}, "unknown option -x"},
      {{"--o", "x"}, "ambiguous option --o"},  // --output-file and --options
      {{"--charset"}, "option --charset needs a value"},
      {{"-p"}, "option --plural needs a value"},
      {{"--stats=1"}, "option --stats takes no value"},
      {{"--quiet=yes"}, "option --quiet takes no value"},
  };
  for (const Refused &c : cases) {
    ::testing::internal::CaptureStderr();
    const std::optional<CommandLine> line = Parse(c.words);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(line.has_value()) << c.words[0];
    EXPECT_EQ(err, "quorvin test: " + c.error + "\nTry 'quorvin test --help'.\n");
  }
}

TEST(CommandLine, EachReadingStartsAfresh) {
  // getopt_long keeps its state between calls: a reading after one that
  // stopped at an error must not go on where that one stopped.
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Parse({"a", "-qx", "b"}).has_value());
  ::testing::internal::GetCapturedStderr();
  const std::optional<CommandLine> line = Parse({"-q", "c"});
  ASSERT_TRUE(line.has_value());
  EXPECT_TRUE(line->Has("quiet"));
  EXPECT_EQ(line->operands, std::vector<std::string>{"c"});
}

TEST(CommandLine, CountsAreDecimalNumbersUpToUlongMax) {
  EXPECT_EQ(tool::ParseCount("0"), 0ul);
  EXPECT_EQ(tool::ParseCount("18446744073709551615"), 18446744073709551615ul);
  for (const char *word : {"", "-1", "+1", "1.0", "0x10", "18446744073709551616", "1 "})
    EXPECT_EQ(tool::ParseCount(word), std::nullopt) << word;
}

}  // namespace
}  // namespace quorvin::testing
