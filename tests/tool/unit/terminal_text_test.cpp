// TerminalText in a UTF-8 locale: texts typed there reach the file's code
// page, and the file's bytes come back as characters, escaped where asked
// and where the codeset has none, in texts and in findings; --raw and the C
// locale leave bytes alone.
#include "support/terminal_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace quorvin::testing {
namespace {

using tool::CommandLine;
using tool::TerminalText;

class TerminalTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale here";
    ::setenv("LC_ALL", "C.UTF-8", 1);
  }
  void TearDown() override {
    ::unsetenv("LC_ALL");
    std::setlocale(LC_CTYPE, "C");
  }

  static std::optional<TerminalText> Text(std::initializer_list<const char *> options,
                                          const std::string &charset = "CP1252") {
    CommandLine line;
    for (const char *option : options) line.options[option] = "";
    std::string error;
    return TerminalText::FromCommandLine(line, charset, error);
  }
};

TEST_F(TerminalTextTest, ConvertsBothWaysWhenAsked) {
  const std::optional<TerminalText> text = Text({"convert"});
  ASSERT_TRUE(text && text->converting());
  std::string error;
  EXPECT_EQ(text->FromUser("caf\xc3\xa9", error), "caf\xe9");
  EXPECT_EQ(text->Shown("caf\xe9", false), "caf\xc3\xa9");
  // CP1252 has no character at 0x81: as it is, or escaped.
  EXPECT_EQ(text->Shown("\xe0\x81\"\n", false), "\xc3\xa0\x81\"\n");
  EXPECT_EQ(text->Shown("\xe0\x81\"\n", true), "\xc3\xa0\\201\\\"\\n");
  EXPECT_EQ(text->FromUser("Quit \xe2\x86\x92", error), std::nullopt);
  EXPECT_EQ(
      error,
      "\"Quit \xe2\x86\x92\", column 6: U+2192 RIGHTWARDS ARROW does not convert to CP1252 (--raw takes "
      "the text as bytes)");
}

TEST_F(TerminalTextTest, ShowsTheQuotedTextsOfAFindingAsCharacters) {
  // A character that a quote cut short stays escaped, and so do escapes of
  // other bytes; the trail byte of a double-byte character may be a letter.
  const std::optional<TerminalText> cp1251 = Text({"convert"}, "CP1251");
  ASSERT_TRUE(cp1251 && cp1251->converting());
  EXPECT_EQ(cp1251->ShownFinding(R"(translation "\316\362\352\\360\n" of "Open")"),
            "translation \"\xD0\x9E\xD1\x82\xD0\xBA\\\\360\\n\" of \"Open\"");
  const std::optional<TerminalText> sjis = Text({"convert"}, "CP932");
  EXPECT_EQ(sjis->ShownFinding(R"(text "\203e\203X\203" in)"), "text \"\xE3\x83\x86\xE3\x82\xB9\\203\" in");
  const std::optional<TerminalText> utf8 = Text({"convert"}, "UTF-8");
  EXPECT_FALSE(utf8->converting());
  EXPECT_EQ(utf8->ShownFinding(R"("\320\226")"), R"("\320\226")") << "as the file holds it";
}

TEST_F(TerminalTextTest, RawAndTheCLocaleLeaveBytesAlone) {
  for (bool c_locale : {false, true}) {
    if (c_locale) ::setenv("LC_ALL", "C", 1);
    const std::optional<TerminalText> text = c_locale ? Text({"convert"}) : Text({"convert", "raw"});
    ASSERT_TRUE(text.has_value());
    EXPECT_FALSE(text->converting());
    std::string error;
    EXPECT_EQ(text->FromUser("caf\xc3\xa9", error), "caf\xc3\xa9");
    EXPECT_EQ(text->Shown("caf\xe9", false), "caf\xe9");
    EXPECT_EQ(text->Shown("caf\xe9", true), "caf\\351");
  }
}

}  // namespace
}  // namespace quorvin::testing
