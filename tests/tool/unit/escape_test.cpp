// The escapes of texts: every byte that EscapeForFile or Escape writes, the
// file's own unescape step reads back as it was.
#include "support/escape.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvin::testing {
namespace {

TEST(Escape, EveryByteReadsBackEvenBeforeADigit) {
  for (int b = 1; b < 256; ++b) {
    // A digit after the byte must stay a digit: octal escapes have three.
    const std::string text = std::string(1, static_cast<char>(b)) + "7";
    EXPECT_EQ(tool::Unescape(tool::EscapeForFile(text)), text) << b;
    EXPECT_EQ(tool::Unescape(tool::Escape(text)), text) << b;
  }
}

TEST(Escape, ForFileKeepsWhatALineHoldsForDisplayAlsoQuotesAndHighBytes) {
  struct Case {
    std::string text, for_file, for_display;
  };
  const Case cases[] = {
      {"plain", "plain", "plain"},
      {"a\\b", "a\\\\b", "a\\\\b"},
      {"tab\tnl\n", "tab\\tnl\\n", "tab\\tnl\\n"},
      {"\"q\"", "\"q\"", "\\\"q\\\""},
      {"caf\xe9", "caf\xe9", "caf\\351"},
      {"\x1a\x7f", "\\032\\177", "\\032\\177"},  // Ctrl-Z would end a file
  };
  for (const Case &c : cases) {
    EXPECT_EQ(tool::EscapeForFile(c.text), c.for_file) << c.text;
    EXPECT_EQ(tool::Escape(c.text), c.for_display) << c.text;
  }
}

TEST(Escape, QuoteCutsLongTexts) {
  EXPECT_EQ(tool::Quote("abc"), "\"abc\"");
  EXPECT_EQ(tool::Quote("abcdef", 3), "\"abc\"...");
  EXPECT_EQ(tool::Quote("a\nb", 3), "\"a\\nb\"");  // the limit counts the text, not its escapes
}

}  // namespace
}  // namespace quorvin::testing
