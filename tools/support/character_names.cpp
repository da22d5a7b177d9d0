/*
 * Turns a code point into a label for a report, in up to two parts. The number comes first, then
 * two fixed tables are searched: one holds full names for single characters, the other holds
 * ranges that give only a script. The first match ends the search, and a character found in
 * neither table keeps its bare number, so there is a label for whatever value comes in. Both
 * tables are constant, so a call leaves nothing behind for the next one.
 */
#include "support/character_names.h"

#include <cstdio>
#include <string_view>

namespace quorvin::tool {
namespace {

struct Named {
  char32_t code_point;
  std::string_view name;
};

// In the order of their code points.
constexpr Named kNames[] = {
    {0x00A0, "NO-BREAK SPACE"},
    {0x00A2, "CENT SIGN"},
    {0x00A3, "POUND SIGN"},
    {0x00A5, "YEN SIGN"},
    {0x00A7, "SECTION SIGN"},
    {0x00A9, "COPYRIGHT SIGN"},
    {0x00AB, "LEFT-POINTING DOUBLE ANGLE QUOTATION MARK"},
    {0x00AC, "NOT SIGN"},
    {0x00AD, "SOFT HYPHEN"},
    {0x00AE, "REGISTERED SIGN"},
    {0x00B0, "DEGREE SIGN"},
    {0x00B6, "PILCROW SIGN"},
    {0x00B7, "MIDDLE DOT"},
    {0x00BB, "RIGHT-POINTING DOUBLE ANGLE QUOTATION MARK"},
    {0x00D7, "MULTIPLICATION SIGN"},
    {0x2002, "EN SPACE"},
    {0x2003, "EM SPACE"},
    {0x2007, "FIGURE SPACE"},
    {0x2009, "THIN SPACE"},
    {0x200A, "HAIR SPACE"},
    {0x200B, "ZERO WIDTH SPACE"},
    {0x200C, "ZERO WIDTH NON-JOINER"},
    {0x200D, "ZERO WIDTH JOINER"},
    {0x200E, "LEFT-TO-RIGHT MARK"},
    {0x200F, "RIGHT-TO-LEFT MARK"},
    {0x2010, "HYPHEN"},
    {0x2011, "NON-BREAKING HYPHEN"},
    {0x2012, "FIGURE DASH"},
    {0x2013, "EN DASH"},
    {0x2014, "EM DASH"},
    {0x2015, "HORIZONTAL BAR"},
    {0x2016, "DOUBLE VERTICAL LINE"},
    {0x2018, "LEFT SINGLE QUOTATION MARK"},
    {0x2019, "RIGHT SINGLE QUOTATION MARK"},
    {0x201A, "SINGLE LOW-9 QUOTATION MARK"},
    {0x201C, "LEFT DOUBLE QUOTATION MARK"},
    {0x201D, "RIGHT DOUBLE QUOTATION MARK"},
    {0x201E, "DOUBLE LOW-9 QUOTATION MARK"},
    {0x2020, "DAGGER"},
    {0x2021, "DOUBLE DAGGER"},
    {0x2022, "BULLET"},
    {0x2026, "HORIZONTAL ELLIPSIS"},
    {0x202F, "NARROW NO-BREAK SPACE"},
    {0x2030, "PER MILLE SIGN"},
    {0x2032, "PRIME"},
    {0x2033, "DOUBLE PRIME"},
    {0x2039, "SINGLE LEFT-POINTING ANGLE QUOTATION MARK"},
    {0x203A, "SINGLE RIGHT-POINTING ANGLE QUOTATION MARK"},
    {0x2060, "WORD JOINER"},
    {0x20A9, "WON SIGN"},
    {0x20AA, "NEW SHEQEL SIGN"},
    {0x20AB, "DONG SIGN"},
    {0x20AC, "EURO SIGN"},
    {0x20B4, "HRYVNIA SIGN"},
    {0x20B9, "INDIAN RUPEE SIGN"},
    {0x20BA, "TURKISH LIRA SIGN"},
    {0x20BD, "RUBLE SIGN"},
    {0x2116, "NUMERO SIGN"},
    {0x2122, "TRADE MARK SIGN"},
    {0x2190, "LEFTWARDS ARROW"},
    {0x2192, "RIGHTWARDS ARROW"},
    {0x2212, "MINUS SIGN"},
    {0x2225, "PARALLEL TO"},
    {0x3000, "IDEOGRAPHIC SPACE"},
    {0x3001, "IDEOGRAPHIC COMMA"},
    {0x3002, "IDEOGRAPHIC FULL STOP"},
    {0x300C, "LEFT CORNER BRACKET"},
    {0x300D, "RIGHT CORNER BRACKET"},
    {0x301C, "WAVE DASH"},
    {0xFEFF, "ZERO WIDTH NO-BREAK SPACE"},
    {0xFF0C, "FULLWIDTH COMMA"},
    {0xFF0D, "FULLWIDTH HYPHEN-MINUS"},
    {0xFF1A, "FULLWIDTH COLON"},
    {0xFF5E, "FULLWIDTH TILDE"},
    {0xFFE0, "FULLWIDTH CENT SIGN"},
    {0xFFE1, "FULLWIDTH POUND SIGN"},
    {0xFFE2, "FULLWIDTH NOT SIGN"},
};

// A range of code points with both ends included: U+052F is still Cyrillic, and U+0530 is already
// Armenian.
struct Block {
  char32_t first, last;
  std::string_view script;
};

// The ranges do not overlap, so at most one row matches. A script with separate ranges has a row
// for each, as Latin and Hebrew do. Latin starts at U+0100, so U+00E9 gets no script and is
// reported as its number alone.
constexpr Block kBlocks[] = {
    {0x0100, 0x024F, "Latin"},      {0x0370, 0x03FF, "Greek"},    {0x0400, 0x052F, "Cyrillic"},
    {0x0530, 0x058F, "Armenian"},   {0x0590, 0x05FF, "Hebrew"},   {0x0600, 0x06FF, "Arabic"},
    {0x0900, 0x097F, "Devanagari"}, {0x0E00, 0x0E7F, "Thai"},     {0x10A0, 0x10FF, "Georgian"},
    {0x1E00, 0x1EFF, "Latin"},      {0x3040, 0x309F, "Hiragana"}, {0x30A0, 0x30FF, "Katakana"},
    {0x4E00, 0x9FFF, "CJK"},        {0xAC00, 0xD7AF, "Hangul"},   {0xFB1D, 0xFB4F, "Hebrew"},
};

}  // namespace

std::string CharacterName(char32_t code_point) {
  // Room for "U+", the eight hexadecimal digits that 32 bits can need, and the final zero. The 4
  // in the format is a minimum: U+41 is padded to U+0041, while U+1F600 keeps its five digits.
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code_point));
  std::string name = number;
  // A full name wins over a script. No row of this table lies inside one of the blocks now, but
  // one added there would take precedence.
  for (const Named &row : kNames) {
    if (row.code_point == code_point) return name + " " + std::string(row.name);
  }
  for (const Block &block : kBlocks) {
    if (block.first <= code_point && code_point <= block.last)
      return name + " (" + std::string(block.script) + ")";
  }
  return name;
}

}  // namespace quorvin::tool
