// Conversions between charsets: what converts, which character stops a
// conversion (its offset, length and code point), what transliteration
// makes of it; and the names that reports give code pages and characters.
#include "support/charset.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/character_names.h"

namespace quorvin::testing {
namespace {

using tool::CharsetConversion;
using tool::Transliterated;
using tool::Unconverted;

TEST(CharsetConversion, ConvertsOrNamesTheCharacterThatStopsIt) {
  // The target charset comes first and the source second, as in iconv_open. Swapping them would
  // still give a valid conversion, in the wrong direction.
  const CharsetConversion to_cp1252("CP1252", "UTF-8");
  ASSERT_TRUE(to_cp1252.ok());
  EXPECT_EQ(to_cp1252.Convert("caf\xc3\xa9"), "caf\xe9");
  // An empty text converts to an empty text, which is a success and not the empty optional that
  // stands for failure.
  EXPECT_EQ(to_cp1252.Convert(""), "");

  struct Case {
    std::string text;
    // Both count bytes of the source text, not characters, so a caller can cut the offending bytes
    // out of it.
    std::size_t offset, length;
    std::optional<char32_t> code_point;
  };
  // In the first text the "a" takes byte 0 and the arrow the three bytes from 1, which decode to
  // 0x2192. The byte 0xFF begins no UTF-8 sequence, so a length of 1 is reported without a code
  // point. The literal is split before "b" because a hex escape would take that letter as a
  // further digit.
  const Case cases[] = {
      {"a\xe2\x86\x92"
       "b",
       1, 3, 0x2192},                  // RIGHTWARDS ARROW: no CP1252 form
      {"ab\xff", 2, 1, std::nullopt},  // not UTF-8 at all
      {"\xe4\xb8\xad", 0, 3, 0x4E2D},  // a CJK letter
  };
  // `failure` is new in each round, so a value left by the case before cannot make a check pass.
  // The null pointer says that no list of approximations is wanted.
  for (const Case &c : cases) {
    Unconverted failure;
    EXPECT_EQ(to_cp1252.Convert(c.text, failure, nullptr), std::nullopt) << c.text;
    EXPECT_EQ(failure.offset, c.offset) << c.text;
    EXPECT_EQ(failure.length, c.length) << c.text;
    EXPECT_EQ(failure.code_point, c.code_point) << c.text;
  }
  // An unknown charset shows in ok() and not as an exception, so callers have to ask before they
  // convert.
  EXPECT_FALSE(CharsetConversion("NO-SUCH-SET", "UTF-8").ok());
}

TEST(CharsetConversion, TransliteratesWhatHasAnApproximationAndSaysWhich) {
  const CharsetConversion approximating("CP1252", "UTF-8", true);
  Unconverted failure;
  std::vector<Transliterated> approximated;
  // The arrow becomes the two characters "->" and the narrow no-break space, U+202F, becomes a
  // plain space. Both are recorded with their place in the source, the arrow at byte 1.
  EXPECT_EQ(approximating.Convert("a\xe2\x86\x92"
                                  "b\xe2\x80\xaf"
                                  "c",
                                  failure, &approximated),
            "a->b c");
  // An ASSERT, since the lines below index both elements.
  ASSERT_EQ(approximated.size(), 2u);
  EXPECT_EQ(approximated[0].character.offset, 1u);
  EXPECT_EQ(approximated[0].as, "->");
  EXPECT_EQ(approximated[1].character.code_point, 0x202Fu);
  // iconv's "?" is no approximation: the letter still stops it.
  EXPECT_EQ(approximating.Convert("\xe4\xb8\xad", failure, &approximated), std::nullopt);
}

TEST(CharsetConversion, ConvertWithHandsOverWhatDoesNotConvert) {
  const CharsetConversion to_terminal("UTF-8", "CP1252");
  std::vector<std::string> handed;
  // The callback gets the output so far and appends whatever it wants in place of the bytes. The
  // conversion then goes on behind them, as the "!" after 0x81 shows.
  const std::string shown =
      to_terminal.ConvertWith("\xe0 \x81!", [&](std::string &out, std::string_view bytes) {
        handed.emplace_back(bytes);
        out += "?";
      });
  EXPECT_EQ(shown, "\xc3\xa0 ?!");  // CP1252 leaves 0x81 undefined
  // One call with one byte: the 0xE0 before it is a letter in CP1252 and converts by itself.
  EXPECT_EQ(handed, std::vector<std::string>{"\x81"});
}

TEST(ReadBack, NamesTheCharactersThatComeBackAsOthers) {
  // CP932 holds U+2014 as 81 5C, which reads back as U+2015; CP1255 holds
  // vav and dagesh, each of which reads back alone, but together they read
  // back as one presentation form, U+FB35.
  const tool::ReadBack cp932("CP932", "UTF-8");
  const std::string dash =
      "a\xE2\x80\x94"
      "b";
  // Changed compares the source with what its converted form reads back as, so it needs both. The
  // dereference relies on the conversion succeeding: the loss is in the way back, not in the way
  // out.
  std::vector<tool::ChangedCharacter> changed = cp932.Changed(dash, *cp932.forward().Convert(dash));
  ASSERT_EQ(changed.size(), 1u);
  // The offset is that of the dash in the UTF-8 source, after the one byte of "a".
  EXPECT_EQ(changed[0].character.offset, 1u);
  EXPECT_EQ(changed[0].character.code_point, U'\u2014');
  EXPECT_EQ(changed[0].reads_back, "\xE2\x80\x95");
  EXPECT_TRUE(cp932.Changed("ab", "ab").empty());
  const tool::ReadBack cp1255("CP1255", "UTF-8");
  // Two characters of two bytes each: U+05D5 and U+05BC.
  const std::string vav = "\xD7\x95\xD6\xBC";
  changed = cp1255.Changed(vav, *cp1255.forward().Convert(vav));
  // Two source characters that merge on the way back give one entry, which carries the code point
  // of the first.
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].character.code_point, U'\u05D5');
  EXPECT_EQ(changed[0].reads_back, "\xEF\xAC\xB5");
}

TEST(CharsetNames, SameCharsetIgnoresCaseAndPunctuation) {
  // The digits still count, as the last line shows: dropping punctuation must not make
  // neighbouring code pages equal.
  EXPECT_TRUE(tool::SameCharset("utf8", "UTF-8"));
  EXPECT_TRUE(tool::SameCharset("cp_1252", "CP1252"));
  EXPECT_FALSE(tool::SameCharset("CP1251", "CP1252"));
}

TEST(CharsetNames, PortableNamesAreTheOnesGettextTakes) {
  // An empty result means that there is no portable name, whether the charset is a real one, such
  // as CP1255, or an invented one. SJIS and WINDOWS-31J stay apart, although they are closely
  // related.
  const std::pair<const char *, const char *> names[] = {{"CP936", "GBK"},
                                                         {"ms936", "GBK"},
                                                         {"windows-1251", "CP1251"},
                                                         {"cp1251", "CP1251"},
                                                         {"SJIS", "SHIFT_JIS"},
                                                         {"WINDOWS-31J", "CP932"},
                                                         {"utf8", "UTF-8"},
                                                         {"ISO8859-2", "ISO-8859-2"},
                                                         {"UHC", "CP949"},
                                                         {"BIG-5", "BIG5"},
                                                         {"CP1258", ""},
                                                         {"KLINGON-8", ""},
                                                         {"CP1255", ""}};
  for (const auto &[name, portable] : names) EXPECT_EQ(tool::PortableCharsetName(name), portable) << name;
}

TEST(CharsetNames, LanguagesGiveTheirCodePagesAndCharactersTheirNames) {
  // The region decides for Chinese, and the modifier after "@" decides where a language has two
  // scripts: "sr" is Cyrillic unless marked as Latin, "uz" the other way round. An encoding after
  // the dot has no influence. An empty result means that the language asks for no particular code
  // page.
  const std::pair<const char *, const char *> languages[] = {{"ru", "CP1251"},
                                                             {"uk_UA", "CP1251"},
                                                             {"sr", "CP1251"},
                                                             {"sr@latin", "CP1250"},
                                                             {"pl", "CP1250"},
                                                             {"el_GR.UTF-8", "CP1253"},
                                                             {"zh_CN", "CP936"},
                                                             {"zh_TW", "CP950"},
                                                             {"ja", "CP932"},
                                                             {"fr", ""},
                                                             {"pt_BR", ""},
                                                             {"", ""},
                                                             {"th", "CP874"},
                                                             {"uz", "CP1254"},
                                                             {"uz@cyrillic", "CP1251"}};
  for (const auto &[language, code_page] : languages) {
    EXPECT_EQ(tool::CodePageForLanguage(language), code_page) << language;
  }
  // The reports fall back in steps: the full name where one is known, else the script in
  // parentheses, else the bare code point. The number has at least four hex digits, hence U+0416.
  EXPECT_EQ(tool::CharacterName(0x202F), "U+202F NARROW NO-BREAK SPACE");
  EXPECT_EQ(tool::CharacterName(0x2014), "U+2014 EM DASH");
  EXPECT_EQ(tool::CharacterName(0x0416), "U+0416 (Cyrillic)");
  EXPECT_EQ(tool::CharacterName(0x1F600), "U+1F600");
}

}  // namespace
}  // namespace quorvin::testing
