// The tool's writing of translation files and of POSIX positional
// specifiers, from the inside: what import-po writes, the library's reader
// reads back exactly.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "po/block_writer.h"
#include "po/positional.h"
#include "support/table_pairs.h"

namespace quorvin::testing {
namespace {

using tool::BlockLines;

// The pair that the library reads from an English block and a translated
// block written with these texts.
std::optional<std::pair<std::string, std::string>> ReadBack(const std::string &english,
                                                            const std::string &translated) {
  const auto e = BlockLines(english), t = BlockLines(translated);
  if (!e || !t) return std::nullopt;
  std::string file;
  for (const auto &[header, lines] : {std::pair{":ENGLISH:", *e}, std::pair{":TRANSLATED:", *t}}) {
    file += std::string(header) + "\n";
    for (const std::string &line : lines) file += line + "\n";
    file += "\n";
  }
  const Pairs pairs = LoadPairs(file);
  if (pairs.size() != 1) return std::nullopt;
  return pairs[0];
}

TEST(BlockLines, HardTextsReadBackExactly) {
  const std::string texts[] = {
      "plain",
      "   ",
      " ",
      "\t",
      "a  b",
      "trailing ",
      " leading",
      "back\\slash\\",
      "\\n is not a line feed",
      "\x1A\x01\x7F\r\n\v\f\a\b",
      "\xE9\xFF\x80",
      ":ENGLISH: inside",
      ":Translated:",
      ":options:x",
      "\\101 is not A",
      "\\0",
      "\001"
      "2",
      std::string(254, 'x'),
      std::string(600, ' '),
      std::string(200, 'a') + " " + std::string(200, 'b'),
      "x" + std::string(253, ' ') + "y",
  };
  for (const std::string &text : texts) {
    const auto pair = ReadBack("key " + text, text.empty() ? "-" : text);
    ASSERT_TRUE(pair) << text;
    EXPECT_EQ(pair->first, "key " + text);
    EXPECT_EQ(pair->second, text);
  }
}

TEST(BlockLines, LinesStayUnderTheReadersLimitOrTheTextIsRefused) {
  EXPECT_FALSE(BlockLines(std::string(255, 'x')));
  EXPECT_FALSE(BlockLines("a " + std::string(255, 'x') + " b"));
  EXPECT_FALSE(BlockLines(std::string(64, '\x01')));  // 256 bytes of octal escapes
  const auto spaces = BlockLines(std::string(5000, ' '));
  ASSERT_TRUE(spaces);
  for (const std::string &line : *spaces) {
    EXPECT_LE(line.size(), 254u);
  }
  EXPECT_TRUE(BlockLines("")->empty());
}

TEST(BlockLines, RandomTextsReadBackExactly) {
  std::mt19937 random(7);
  const std::string alphabet = std::string("  ab\\:\t\n\r\x1A\xE9%1") + "ENGLISH";
  for (int round = 0; round < 300; ++round) {
    std::string text(random() % 700 + 1, ' ');
    for (char &c : text) c = alphabet[random() % alphabet.size()];
    const auto pair = ReadBack("k", text);
    if (!BlockLines(text)) continue;  // a run of 255 bytes and more without a space
    ASSERT_TRUE(pair);
    ASSERT_EQ(pair->second, text) << round;
  }
}

// PO files written under the rule that exported %1:s as %1$s still import:
// each "%N$" comes back as "%N:", and nothing else changes.
TEST(Positional, ReadsThePosixFormBack) {
  const std::pair<const char *, const char *> cases[] = {
      {"Hello", "Hello"},
      {"100%% of %1$s", "100%% of %1:s"},
      {"%2$d pour %1$-5.2f", "%2:d pour %1:-5.2f"},
      {"%1$s costs 5$", "%1:s costs 5$"},
      {"%%1$s %1$s %0$s %$ %12$d", "%%1$s %1:s %0$s %$ %12:d"},
  };
  for (const auto &[posix, text] : cases) EXPECT_EQ(tool::FromPosix(posix), text) << posix;
}

}  // namespace
}  // namespace quorvin::testing
