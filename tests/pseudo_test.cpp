// Pseudo-translation: each rewrite alone, then together, then as a file
// selects them.
#include <gtest/gtest.h>

#include <string>

#include "support/table_pairs.h"
#include "table/read/pseudo.h"

namespace quorvin::testing {
namespace {

std::string Rewrite(const std::string &text, OptionFlags flags, std::uint64_t line = 1) {
  BlockText block, scratch;
  block.buffer.Append(text.data(), text.size());
  block.buffer.Terminate();
  block.present = true;
  ApplyOptions(block, scratch, flags, line);
  EXPECT_EQ(block.text()[block.length()], '\0');
  return std::string(block.text(), block.length());
}

struct RewriteCase {
  const char *text;
  OptionFlags flags;
  std::uint64_t line;
  const char *expected;
};

class Rewrites : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(Rewrites, GiveTheExpectedText) {
  const RewriteCase &c = GetParam();
  EXPECT_EQ(Rewrite(c.text, c.flags, c.line), c.expected) << c.text << " flags " << c.flags;
}

INSTANTIATE_TEST_SUITE_P(
    Options, Rewrites,
    ::testing::Values(RewriteCase{"Hello", OPT_ELBONIAN, 1, "He\xEBllo\xF6&"},
                      RewriteCase{"Why?", OPT_ELBONIAN, 1, "Why\xFF?\xBF&"},
                      RewriteCase{"", OPT_ELBONIAN, 1, "&"},
                      RewriteCase{"AEIOU aeiouy Y!", OPT_XTDELBON, 1,
                                  "A\xC4"
                                  "E\xCB"
                                  "I\xCF"
                                  "O\xD6"
                                  "U\xDC "
                                  "a\xE4"
                                  "e\xEB"
                                  "i\xEF"
                                  "o\xF6"
                                  "u\xFC"
                                  "y\xFF Y!\xA1&"},
                      RewriteCase{"Hello", OPT_ELBONIAN | OPT_XTDELBON, 1, "He\xEBllo\xF6&"},
                      RewriteCase{"  x  ", OPT_STARS, 1, "$ * $"},
                      RewriteCase{"Hi there", OPT_STARS, 1, "$* ****$"},
                      RewriteCase{"a\tb\nc", OPT_STARS, 1, "$\t*\n$"}, RewriteCase{"x", OPT_STARS, 1, "$"},
                      RewriteCase{"", OPT_STARS, 1, ""}, RewriteCase{"text", OPT_LINENUM, 7, "7: text"},
                      RewriteCase{"", OPT_LINENUM, 12, "12: "},
                      // Past 2^31 lines the count goes on: it never turns negative.
                      RewriteCase{"t", OPT_LINENUM, 2147483648u, "2147483648: t"},
                      RewriteCase{"t", OPT_LINENUM, 4294967296u, "4294967296: t"},
                      RewriteCase{"t", OPT_LINENUM, UINT64_MAX, "18446744073709551615: t"},
                      RewriteCase{"Hi!", OPT_ELBONIAN | OPT_STARS | OPT_LINENUM, 12, "12: $****$"},
                      RewriteCase{"Hello", OPT_ELBONIAN | OPT_STARS, 1, "$******$"},
                      RewriteCase{"Hello", OPT_STARS | OPT_LINENUM, 3, "3: $***$"},
                      RewriteCase{"Hello", 16 | 32, 3, "Hello"}));

TEST(Rewrites, AccentTableTextDoublesAndGainsTheMarker) {
  const std::string all = "!?AEIOUaeiouy";
  EXPECT_EQ(Rewrite(all, OPT_ELBONIAN).size(), 2 * all.size() + 1);
}

std::string File(const std::string &options_line) {
  return ":OPTIONS:\n" + options_line + "\n\n:ENGLISH:\nHello\n\n:TRANSLATED:\nBonjour\n\n";
}

TEST(OptionsBlocks, SelectTheRewritesOfLaterPairs) {
  EXPECT_EQ(LoadPairs(File("stars")), (Pairs{{"Hello", "$*****$"}}));
  EXPECT_EQ(LoadPairs(File("stars linenum")), (Pairs{{"Hello", "9: $*****$"}}));
  EXPECT_EQ(LoadPairs(File("LineNum, STARS")), (Pairs{{"Hello", "9: $*****$"}}));
  EXPECT_EQ(LoadPairs(File("nostars")), (Pairs{{"Hello", "$*****$"}}));
  EXPECT_EQ(LoadPairs(File("xtdelbon")), (Pairs{{"Hello", "Bo\xF6njo\xF6u\xFCr&"}}));
  EXPECT_EQ(LoadPairs(File("none of them")), (Pairs{{"Hello", "Bonjour"}}));
}

TEST(OptionsBlocks, KeywordsAreReadAfterUnescaping) {
  EXPECT_EQ(LoadPairs(File(R"(\x73tars)")), (Pairs{{"Hello", "$*****$"}}));
}

TEST(OptionsBlocks, KeywordSplitByALongLineCutNoLongerMatches) {
  std::string line = std::string(252, ' ') + "stars";  // the cut falls after "sta"
  EXPECT_EQ(LoadPairs(File(line)), (Pairs{{"Hello", "Bonjour"}}));
}

TEST(OptionsBlocks, ApplyOnlyAfterTheyAreRead) {
  std::string file =
      ":ENGLISH:\nOne\n\n:TRANSLATED:\nUn\n\n"
      ":ENGLISH:\nTwo\n\n:OPTIONS:\nstars\n\n:TRANSLATED:\nDeux\n\n"
      ":ENGLISH:\nThree\n\n:TRANSLATED:\nTrois\n\n"
      ":OPTIONS:\nlinenum\n\n"
      ":ENGLISH:\nFour\n\n:TRANSLATED:\nQuatre\n\n";
  EXPECT_EQ(LoadPairs(file),
            (Pairs{{"Four", "30: $****$"}, {"One", "Un"}, {"Three", "$***$"}, {"Two", "$**$"}}));
}

TEST(OptionsBlocks, LineNumberIsTheLineThatEndsTheTranslatedBlock) {
  // Ended by the end of the file (line 12), by its blank line (line 9), and
  // an empty block at the end of the file, copied from its English text
  // (line 13, its header line).
  EXPECT_EQ(LoadPairs(":OPTIONS:\nlinenum\n\n:TRANSLATED:\nX\n\n"
                      ":ENGLISH:\nA\n\n:TRANSLATED:\nfirst\nsecond"),
            (Pairs{{"A", "12: first second"}}));
  EXPECT_EQ(LoadPairs(":OPTIONS:\nlinenum elbonian\n\n:ENGLISH:\nA\n\n:TRANSLATED:\nX\n\n"
                      ":ENGLISH:\nBye\n\n:TRANSLATED:\n"),
            (Pairs{{"A", "9: X&"},
                   {"Bye",
                    "13: By\xFF"
                    "e\xEB&"}}));
}

}  // namespace
}  // namespace quorvin::testing
