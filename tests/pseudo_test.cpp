// Pseudo-translation: each rewrite alone, then together, then as a file
// selects them; then in the code pages that have characters of more than
// one byte, on their own and as a file names them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "support/table_pairs.h"
#include "table/read/line_reader.h"
#include "table/read/pseudo.h"

namespace quorvin::testing {
namespace {

std::string Rewrite(const std::string &text, OptionFlags flags, std::uint64_t line = 1,
                    const char *code_page = "") {
  BlockText block, scratch;
  block.buffer.Append(text.data(), text.size());
  block.buffer.Terminate();
  block.present = true;
  ApplyOptions(block, scratch, flags, line, CodePageNamed(code_page, std::strlen(code_page)));
  EXPECT_EQ(block.text()[block.length()], '\0');
  return std::string(block.text(), block.length());
}

struct RewriteCase {
  const char *text;
  OptionFlags flags;
  // 64 bits wide, so the cases can pass counts beyond 2^32 and up to UINT64_MAX.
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
  // 13 characters, each followed by its accented partner, and one closing marker: 27 bytes.
  EXPECT_EQ(Rewrite(all, OPT_ELBONIAN).size(), 2 * all.size() + 1);
}

std::string File(const std::string &options_line) {
  return ":OPTIONS:\n" + options_line + "\n\n:ENGLISH:\nHello\n\n:TRANSLATED:\nBonjour\n\n";
}

// Keywords are found anywhere in the block and in any case, even inside a longer word: `nostars`
// switches the stars on.
TEST(OptionsBlocks, SelectTheRewritesOfLaterPairs) {
  EXPECT_EQ(LoadPairs(File("stars")), (Pairs{{"Hello", "$*****$"}}));
  EXPECT_EQ(LoadPairs(File("stars linenum")), (Pairs{{"Hello", "9: $*****$"}}));
  EXPECT_EQ(LoadPairs(File("LineNum, STARS")), (Pairs{{"Hello", "9: $*****$"}}));
  EXPECT_EQ(LoadPairs(File("nostars")), (Pairs{{"Hello", "$*****$"}}));
  EXPECT_EQ(LoadPairs(File("xtdelbon")), (Pairs{{"Hello", "Bo\xF6njo\xF6u\xFCr&"}}));
  EXPECT_EQ(LoadPairs(File("none of them")), (Pairs{{"Hello", "Bonjour"}}));
}

TEST(OptionsBlocks, KeywordsAreReadAfterUnescaping) {
  // The raw string puts the backslash itself into the file; the reader turns \x73 into `s` before
  // it looks for keywords.
  EXPECT_EQ(LoadPairs(File(R"(\x73tars)")), (Pairs{{"Hello", "$*****$"}}));
}

TEST(OptionsBlocks, KeywordSplitByALongLineCutNoLongerMatches) {
  // 252 blanks and the 3 letters `sta` fill 255 bytes, so the rest of the word falls on the other
  // side of the cut.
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

struct PageCase {
  const char *code_page;
  const char *text;
  OptionFlags flags;
  const char *expected;
};

class RewritesInACodePage : public ::testing::TestWithParam<PageCase> {};

TEST_P(RewritesInACodePage, GiveTheExpectedBytes) {
  const PageCase &c = GetParam();
  EXPECT_EQ(Rewrite(c.text, c.flags, 12, c.code_page), c.expected) << c.code_page << " " << c.text;
}

constexpr OptionFlags kAll = OPT_ELBONIAN | OPT_STARS | OPT_LINENUM;

// Привет мир, テスト and ｱ (a half-width katakana, one byte in CP932).
#define PRIVET "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"
#define MIR "\xD0\xBC\xD0\xB8\xD1\x80"
#define TESUTO "\x83\x65\x83\x58\x83\x67"

INSTANTIATE_TEST_SUITE_P(
    CodePages, RewritesInACodePage,
    ::testing::Values(
        // UTF-8: the inserted forms as UTF-8, each character masked once.
        PageCase{"UTF-8", "Hello", OPT_ELBONIAN, "He\xC3\xABllo\xC3\xB6&"},
        PageCase{"utf8", "Why?", OPT_XTDELBON, "Why\xC3\xBF?\xC2\xBF&"},
        PageCase{"UTF-8",
                 "\xC3\x96"
                 "ffnen",
                 OPT_ELBONIAN,
                 "\xC3\x96"
                 "ffne\xC3\xABn&"},
        PageCase{"UTF-8", PRIVET, OPT_ELBONIAN, PRIVET "&"},
        PageCase{"UTF-8", PRIVET " " MIR, OPT_STARS, "$***** **$"},
        PageCase{"UTF-8", "\xD0\x96", OPT_STARS, "$"},
        PageCase{"UTF-8", "a\xFF\xC3z", OPT_STARS, "$**$"},        // bytes of no character: one each
        PageCase{"UTF-8", "\xFA\xBA\xBA\xBA", OPT_STARS, "$**$"},  // no lead byte above F4
        PageCase{"UTF-8", "\xF0\x9F\x98\x80!", OPT_ELBONIAN | OPT_STARS, "$**$"},
        PageCase{"UTF-8", PRIVET, OPT_LINENUM, "12: " PRIVET}, PageCase{"UTF-8", "Hi!", kAll, "12: $****$"},
        // CP932: a double-byte character is never changed, whatever its
        // trail byte (テ is 83 65, an 'e'); single-byte vowels are doubled;
        // every byte is masked.
        PageCase{"CP932", TESUTO, OPT_ELBONIAN, TESUTO "&"},
        PageCase{"SHIFT_JIS", "Hello " TESUTO "!", OPT_XTDELBON, "Heelloo " TESUTO "!!&"},
        PageCase{"CP932", "Yes \xB1", OPT_ELBONIAN, "Yees \xB1&"},
        PageCase{"CP932", "a\x83", OPT_ELBONIAN, "aa\x83&"},    // a lead byte at the end
        PageCase{"CP932", "\x83 e", OPT_ELBONIAN, "\x83 ee&"},  // a lead byte without its trail
        PageCase{"CP932", TESUTO " a", OPT_STARS, "$***** $"},
        PageCase{"CP932", TESUTO, OPT_LINENUM, "12: " TESUTO}, PageCase{"CP932", "Hi!", kAll, "12: $****$"},
        // Other double-byte pages by their own trail bytes: Big5's 0x40 to
        // 0x7E, CP949's letters.
        PageCase{"BIG5", "\xA4\x61o", OPT_ELBONIAN, "\xA4\x61oo&"},
        PageCase{"CP949", "\xB0\x61 \xB0\x3Fo", OPT_ELBONIAN, "\xB0\x61 \xB0??oo&"},
        // CP1252, and a name the library does not know: one byte a character.
        PageCase{"CP1252", "Hello", OPT_ELBONIAN, "He\xEBllo\xF6&"},
        PageCase{"CP1252", "H\xE9llo", OPT_STARS, "$***$"}, PageCase{"CP1252", "Hi!", kAll, "12: $****$"},
        PageCase{"KOI8-R", "\xF0\xD2\xC9", OPT_STARS, "$*$"}));

#undef PRIVET
#undef MIR
#undef TESUTO

// What a file's code page does to its pseudo-translations. The code page
// holds for the whole file, so a :CHARSET: block after the pairs counts for
// them too.
struct FileCase {
  const char *name;
  std::string file;
  Pairs expected;
};

void PrintTo(const FileCase &c, std::ostream *os) { *os << c.name; }

class CodePageOfTheFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(CodePageOfTheFile, DecidesThePseudoTranslations) {
  EXPECT_EQ(LoadPairs(GetParam().file), GetParam().expected);
}

const std::string kOpen = PairRecord("Open",
                                     "\xC3\x96"
                                     "ffnen");
const Pairs kUtf8Open = {{"Open",
                          "\xC3\x96"
                          "ffne\xC3\xABn&"}};
const Pairs kLatin1Open = {{"Open",
                            "\xC3\x96"
                            "ffne\xEBn&"}};

INSTANTIATE_TEST_SUITE_P(
    Files, CodePageOfTheFile,
    ::testing::Values(
        FileCase{"BeforeTheOptions", ":CHARSET:\nUTF-8\n\n:OPTIONS:\nelbonian\n\n" + kOpen, kUtf8Open},
        FileCase{"AfterThePairs", ":OPTIONS:\nelbonian\n\n" + kOpen + ":CHARSET:\nUTF-8\n\n", kUtf8Open},
        FileCase{"TheLastBlockForEveryPair",
                 ":CHARSET:\nCP1252\n\n:OPTIONS:\nelbonian\n\n" + kOpen +
                     ":CHARSET:\nCP932\n\n:CHARSET:\nUTF-8\n\n",
                 kUtf8Open},
        FileCase{"NotABlockBetweenTheOptionsAndTheLast",
                 ":OPTIONS:\nelbonian\n\n:CHARSET:\nCP1252\n\n" + kOpen + ":CHARSET:\nUTF-8\n\n", kUtf8Open},
        FileCase{"ByteOrderMark", "\xEF\xBB\xBF:OPTIONS:\nelbonian\n\n" + kOpen, kUtf8Open},
        FileCase{"NoneDeclared", ":OPTIONS:\nelbonian\n\n" + kOpen, kLatin1Open},
        FileCase{"NotReadPastACtrlZ", ":OPTIONS:\nelbonian\n\n" + kOpen + "\x1A:CHARSET:\nUTF-8\n\n",
                 kLatin1Open},
        FileCase{"NotAHeaderInsideABlock",
                 ":OPTIONS:\nelbonian\n\n" + kOpen + ":ENGLISH:\nx\n:CHARSET:\nUTF-8\n\n", kLatin1Open},
        FileCase{
            "LineNumbersUnchangedByTheReadAhead",
            ":OPTIONS:\nstars linenum\n\n" + PairRecord("A", "\xD0\x96\xD0\x96") + ":CHARSET:\nUTF-8\n\n",
            {{"A", "9: $$"}}}));

TEST(CodePageOfTheFile, IsReadAheadOverManyReadBlocksAndTheLoadGoesOn) {
  // The read ahead reads the whole file, four read blocks; the load goes on
  // from where it stood, in its first block, and keeps every pair.
  std::string file = ":OPTIONS:\nelbonian\n\n";
  Pairs expected;
  for (int i = 0; file.size() < 4 * kReadBlockSize; ++i) {
    const std::string n = std::to_string(i);
    file += PairRecord("K" + n, "\xD0\x96" + n);
    expected.emplace_back("K" + n, "\xD0\x96" + n + "&");
  }
  file += ":CHARSET:\nUTF-8\n\n";
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(LoadPairs(file), expected);
}

}  // namespace
}  // namespace quorvin::testing
