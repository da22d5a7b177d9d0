// The grammar of positional specifiers, the parse of a whole text and the
// compatibility of a translation with its English text, from the inside.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "format/compat.h"
#include "format/grammar.h"
#include "format/parse.h"
#include "support/fault_alloc.h"

namespace quorvin::testing {
namespace {

// A conversion as the C library is handed it, with its kind and stars.
struct Read {
  // The text rebuilt for the C library, which need not equal what was parsed: "08I64X" comes back
  // as "%08llX", and "I32u" as plain "%u".
  std::string library;
  ArgumentKind kind;
  int stars;
  bool operator==(const Read &) const = default;
};

// GoogleTest prints a value through this operator when a comparison fails, so a wrong row shows
// its conversion, kind and stars in words.
std::ostream &operator<<(std::ostream &os, const Read &r) {
  return os << r.library << " reads " << KindName(r.kind) << " after " << r.stars << " stars";
}

// Parses `text` as the bytes after a colon; the conversion must end at its
// conversion character, so bytes after it are left alone. The reason when
// it is malformed.
std::variant<Read, std::string_view> ReadConversion(const std::string &text) {
  // The suffix also matters for rows without a conversion character. For "" the parser reads
  // "tail" itself, where 't' is a size prefix and 'a' is no conversion, so the reason is still an
  // unknown conversion. A suffix starting with 'd' would turn the row "5" into a valid "5d".
  const std::string followed = text + "tail";
  Conversion c;
  // `c` is looked at only after kNone. It points into `followed`, so that string has to outlive
  // every use of `c` below.
  const Malformed why = ParseConversion(followed.c_str(), c);
  if (why != Malformed::kNone) return grammar::MalformedName(why);
  EXPECT_EQ(std::string(c.text + c.length), "tail") << text;
  // The string is sized by LibraryConversionLength before anything is written, and the pointer
  // that WriteLibraryConversion returns must be exactly its end. The two functions therefore have
  // to agree: for "I32u" both must come to the 2 characters of "%u", although the parsed text has
  // 4. A '?' left in the result marks a byte that was not written.
  std::string library(LibraryConversionLength(c), '?');
  EXPECT_EQ(WriteLibraryConversion(c, library.data()), library.data() + library.size());
  return Read{library, c.kind, c.stars};
}

struct ConversionCase {
  const char *text;
  // The alternative held here decides whether the row is meant to parse.
  std::variant<Read, std::string_view> expected;  // what it reads, or the name of the reason
};

// GoogleTest finds this by argument-dependent lookup and shows the conversion text as the
// parameter of a failing row.
void PrintTo(const ConversionCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

// The valid and the malformed rows share this fixture and its one test body.
class Conversions : public ::testing::TestWithParam<ConversionCase> {};

// Two variants are equal only when they hold the same alternative, so a conversion that parses
// where a reason is expected fails here, and so does the reverse.
TEST_P(Conversions, FollowTheGrammar) { EXPECT_EQ(ReadConversion(GetParam().text), GetParam().expected); }

// The names of the reasons, as ReadConversion gives them.
constexpr std::string_view kUnknown = grammar::MalformedName(Malformed::kUnknownConversion);
// The reasons are compared as names, by content, so a failure prints a readable word instead of a
// number.
constexpr std::string_view kPrefix = grammar::MalformedName(Malformed::kPrefixDoesNotFit);
constexpr std::string_view kFlag = grammar::MalformedName(Malformed::kFlagOutOfPlace);
constexpr std::string_view kWidth = grammar::MalformedName(Malformed::kWidthTooLarge);
constexpr std::string_view kPrecision = grammar::MalformedName(Malformed::kPrecisionTooLarge);

using K = ArgumentKind;

// The kinds follow what a variadic call passes: "hhx" and "hu" are kInt because char and short are
// promoted to int. For %n the prefix does change the kind, since it decides the size of the object
// stored to. 65535 is the largest width and precision taken, and ".065535f" shows that the value
// is bounded, not the count of digits.
INSTANTIATE_TEST_SUITE_P(
    Valid, Conversions,
    ::testing::Values(
        ConversionCase{"d", Read{"%d", K::kInt, 0}},
        ConversionCase{"-+ #012.5ld", Read{"%-+ #012.5ld", K::kLong, 0}},
        ConversionCase{"hhx", Read{"%hhx", K::kInt, 0}}, ConversionCase{"hu", Read{"%hu", K::kInt, 0}},
        ConversionCase{"I32u", Read{"%u", K::kInt, 0}},
        ConversionCase{"08I64X", Read{"%08llX", K::kLongLong, 0}},
        ConversionCase{"lli", Read{"%lli", K::kLongLong, 0}},
        ConversionCase{"jd", Read{"%jd", K::kIntmax, 0}}, ConversionCase{"zu", Read{"%zu", K::kSize, 0}},
        ConversionCase{"to", Read{"%to", K::kPtrdiff, 0}}, ConversionCase{"c", Read{"%c", K::kInt, 0}},
        ConversionCase{"lc", Read{"%lc", K::kWint, 0}}, ConversionCase{"C", Read{"%C", K::kWint, 0}},
        ConversionCase{"-20s", Read{"%-20s", K::kNarrowString, 0}},
        ConversionCase{".3ls", Read{"%.3ls", K::kWideString, 0}},
        ConversionCase{"S", Read{"%S", K::kWideString, 0}},
        ConversionCase{"*.*f", Read{"%*.*f", K::kDouble, 2}},
        ConversionCase{".*e", Read{"%.*e", K::kDouble, 1}}, ConversionCase{"lG", Read{"%lG", K::kDouble, 0}},
        ConversionCase{"Lg", Read{"%Lg", K::kLongDouble, 0}},
        ConversionCase{".f", Read{"%.f", K::kDouble, 0}},
        ConversionCase{"65535d", Read{"%65535d", K::kInt, 0}},
        ConversionCase{".065535f", Read{"%.065535f", K::kDouble, 0}},
        ConversionCase{"p", Read{"%p", K::kPointer, 0}}, ConversionCase{"n", Read{"%n", K::kIntCount, 0}},
        ConversionCase{"hhn", Read{"%hhn", K::kSignedCharCount, 0}},
        ConversionCase{"hn", Read{"%hn", K::kShortCount, 0}},
        ConversionCase{"ln", Read{"%ln", K::kLongCount, 0}},
        ConversionCase{"lln", Read{"%lln", K::kLongLongCount, 0}},
        ConversionCase{"jn", Read{"%jn", K::kIntmaxCount, 0}},
        ConversionCase{"zn", Read{"%zn", K::kSizeCount, 0}},
        ConversionCase{"tn", Read{"%tn", K::kPtrdiffCount, 0}}));

// A row is kPrefix when prefix and character both exist but do not go together, as in "hs", and
// kUnknown when no conversion can be read, as in "hhhd". In "-5-d" the second '-' comes after the
// width, and in "*0d" the '0' comes after the star, so both are flags out of place, while "*5d" is
// simply unknown. 65536 is one above the limit, and 99999999999 must be refused without wrapping
// around an int.
INSTANTIATE_TEST_SUITE_P(
    Malformed, Conversions,
    ::testing::Values(
        ConversionCase{"", kUnknown}, ConversionCase{"5", kUnknown}, ConversionCase{"%d", kUnknown},
        ConversionCase{"$d", kUnknown}, ConversionCase{"'d", kUnknown}, ConversionCase{"abc", kUnknown},
        ConversionCase{"ms", kUnknown}, ConversionCase{"qd", kUnknown}, ConversionCase{"**d", kUnknown},
        ConversionCase{"*5d", kUnknown}, ConversionCase{"5*d", kUnknown}, ConversionCase{".**d", kUnknown},
        ConversionCase{"..5d", kUnknown}, ConversionCase{"5.5.5d", kUnknown}, ConversionCase{"-5-d", kFlag},
        ConversionCase{"5.2#f", kFlag}, ConversionCase{"*0d", kFlag}, ConversionCase{"65536d", kWidth},
        ConversionCase{".65536f", kPrecision}, ConversionCase{"99999999999d", kWidth},
        ConversionCase{"5.99999999999d", kPrecision}, ConversionCase{"hs", kPrefix},
        ConversionCase{"lls", kPrefix}, ConversionCase{"lC", kPrefix}, ConversionCase{"lS", kPrefix},
        ConversionCase{"hc", kPrefix}, ConversionCase{"Ld", kPrefix}, ConversionCase{"hhf", kPrefix},
        ConversionCase{"llf", kPrefix}, ConversionCase{"Ln", kPrefix}, ConversionCase{"I64n", kPrefix},
        ConversionCase{"I32n", kPrefix}, ConversionCase{"I64f", kPrefix}, ConversionCase{"I6d", kUnknown},
        ConversionCase{"I3", kUnknown}, ConversionCase{"lp", kPrefix}, ConversionCase{"hhhd", kUnknown},
        ConversionCase{"lll", kUnknown}, ConversionCase{"F", kUnknown}, ConversionCase{"a", kUnknown},
        ConversionCase{"A", kUnknown}));

// The expected row is compared by address, so a pair listed in two rows, or caught by an earlier
// row with a shorter prefix, fails for one of them. A new row in kConversionRules is covered here
// without a change to the test.
TEST(ConversionRules, EachPairOfPrefixAndCharacterIsReadByItsOwnRow) {
  for (const ConversionRule &rule : kConversionRules) {
    for (char character : rule.characters) {
      const std::string text = std::string(rule.prefix) + character;
      Conversion c;
      ASSERT_EQ(ParseConversion(text.c_str(), c), Malformed::kNone) << text;
      EXPECT_EQ(c.rule, &rule) << text;
      EXPECT_EQ(c.length, text.size()) << text;
      // A character that a row uses must also stand in kConversionCharacters; the opposite
      // direction is not checked.
      EXPECT_NE(kConversionCharacters.find(character), std::string_view::npos) << text;
    }
  }
}

struct NumberCase {
  const char *text;
  // Empty when the number is malformed; `digits_end` is then not compared, and its 0 is only a
  // filler.
  std::optional<std::int32_t> number;
  std::size_t digits_end;  // where reading stops
  Malformed why = Malformed::kNone;
};

// Blanks and one '+' may come before the digits, but no blank may follow the sign. The sign is
// judged before the size, so "-99999999999999999999" is below one and not too large. An empty text
// means that the '%' was the last byte, which has its own reason, whereas " " has merely no
// number.
TEST(ArgumentNumbers, ReadAsScanfReadsThemButWithoutOverflow) {
  using M = Malformed;
  const NumberCase cases[] = {
      {"1:", 1, 1},
      {" 1", 1, 2},
      {"\t\n\v\f\r+7", 7, 7},
      {"+1", 1, 2},
      {"0001x", 1, 4},
      {"2147483647", INT32_MAX, 10},
      {"2147483648", {}, 0, M::kNumberTooLarge},
      {"99999999999999999999", {}, 0, M::kNumberTooLarge},
      {"0", {}, 0, M::kNumberBelowOne},
      {"-1", {}, 0, M::kNumberBelowOne},
      {"-0", {}, 0, M::kNumberBelowOne},
      {"-99999999999999999999", {}, 0, M::kNumberBelowOne},
      {"", {}, 0, M::kPercentAtEnd},
      {" ", {}, 0, M::kNoNumber},
      {"+", {}, 0, M::kNoNumber},
      {"+ 1", {}, 0, M::kNoNumber},
      {"- 1", {}, 0, M::kNoNumber},
      {":", {}, 0, M::kNoNumber},
      {"x1", {}, 0, M::kNoNumber},
  };
  for (const NumberCase &c : cases) {
    std::int32_t number = 0;
    const char *end = nullptr;
    const Malformed why = ParseArgumentNumber(c.text, number, &end);
    EXPECT_EQ(grammar::MalformedName(why), grammar::MalformedName(c.why)) << '"' << c.text << '"';
    const bool read = why == Malformed::kNone;
    // On failure the value left in `number` is ignored, so the test asks nothing about it.
    EXPECT_EQ(read ? std::optional(number) : std::nullopt, c.number) << '"' << c.text << '"';
    if (read) {
      // The end is an offset from the start of the text: "\t\n\v\f\r+7" has five blanks, a sign
      // and a digit, so reading stops at 7.
      EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.digits_end) << c.text;
    }
  }
}

// A malformed specifier of a text: the column of its '%', counted from 1,
// and why.
struct DiagnosisCase {
  const char *text;
  // 0 stands for a text without a malformed specifier, so it cannot be mistaken for the first
  // column.
  std::size_t column;
  Malformed why;
};

// Only the first malformed specifier counts, and a doubled "%%" is passed over as a pair. In
// "%%%1:s % " the pair takes columns 1 and 2, the good specifier 3 to 6 and the space 7, so the
// lone '%' is reported at 8.
TEST(Specifiers, MalformedOnesAreFoundAtTheirPercentSignWithTheirReason) {
  using M = Malformed;
  const DiagnosisCase cases[] = {
      {"50%", 3, M::kPercentAtEnd},
      {"%1:s %", 6, M::kPercentAtEnd},
      {"50% done", 3, M::kNoNumber},
      {"%s", 1, M::kNoNumber},
      {"%%%1:s % ", 8, M::kNoNumber},
      {"%0:d", 1, M::kNumberBelowOne},
      {"ab %-2:d", 4, M::kNumberBelowOne},
      {"%2147483648:d", 1, M::kNumberTooLarge},
      {"%1d", 1, M::kNoColon},
      {"%1:s and %2 no colon", 10, M::kNoColon},
      {"%1:5-d", 1, M::kFlagOutOfPlace},
      {"%1:70000d", 1, M::kWidthTooLarge},
      {"x%1:.70000f", 2, M::kPrecisionTooLarge},
      {"%1:hs", 1, M::kPrefixDoesNotFit},
      {"%1:%d", 1, M::kUnknownConversion},
      {"%1:ms", 1, M::kUnknownConversion},
      {"Total: %1:", 8, M::kUnknownConversion},
      {"%1 ignored: but not this", 1, M::kUnknownConversion},
      {"100%% of %1:s", 0, M::kNone},
      {"", 0, M::kNone},
  };
  for (const DiagnosisCase &c : cases) {
    const grammar::Diagnosis found = grammar::DiagnoseText(c.text);
    EXPECT_EQ(grammar::MalformedName(found.reason), grammar::MalformedName(c.why)) << c.text;
    EXPECT_EQ(found.column, c.column) << c.text;
    // The library marks the same '%'.
    ParsedText parsed;
    // DiagnoseText and ParseText are two ways into the grammar, and each row holds them to the
    // same verdict.
    const ParseStatus status = ParseText(c.text, parsed);
    EXPECT_EQ(status == ParseStatus::kMalformed, c.why != M::kNone) << c.text;
    if (status == ParseStatus::kMalformed) {
      // `malformed` points into the parsed text at the '%' itself; adding 1 turns its offset into
      // the column counted from 1.
      EXPECT_EQ(static_cast<std::size_t>(parsed.malformed - c.text) + 1, c.column) << c.text;
    }
  }
}

// A second '%' before the colon does not start a specifier of its own, so the number read is 1 and
// not 2. The return value points just past the conversion character, from where a caller can go on
// reading.
TEST(Specifiers, IgnoreTheBytesBeforeTheFirstColon) {
  const char text[] = "%1 these, and %2 too:-5dtail";
  std::int32_t number = 0;
  Conversion c;
  const char *colon = nullptr;
  EXPECT_STREQ(ParseSpecifier(text, number, c, &colon), "tail");
  // "%1 these, and %2 too" has 20 bytes, which puts the colon at offset 20.
  EXPECT_EQ(colon, text + 20);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(std::string(c.text, c.length), "-5d");
  // A malformed specifier gives null instead of a place to go on from.
  EXPECT_EQ(ParseSpecifier("%1 no colon", number, c, &colon), nullptr);
}

// A parsed text written out: literal runs between bars, slots as {number},
// then the conversion kept for each number.
std::string Describe(const char *text) {
  ParsedText parsed;
  switch (ParseText(text, parsed)) {
    case ParseStatus::kMalformed: return "malformed";
    case ParseStatus::kOutOfMemory: return "out of memory";
    case ParseStatus::kParsed: break;
  }
  std::string out;
  for (const Segment &s : parsed.segments) {
    if (!out.empty()) out += '|';
    // A negative slot marks a literal run; any other is an index into `conversions`, not the
    // number itself, which has to be looked up there.
    out += s.slot < 0 ? std::string(s.bytes, s.length)
                      : "{" + std::to_string(parsed.conversions[s.slot].number) + "}";
  }
  // This space and the one before each conversion make two between skeleton and list. A text
  // without numbers ends in a single space, which is why "" is described as " ".
  out += " ";
  for (const NumberedConversion &c : parsed.conversions) {
    out += " " + std::to_string(c.number) + ":" + std::string(c.conversion.text, c.conversion.length);
  }
  return out;
}

// A "%%" ends the literal run after its first sign, so "100%% of " becomes "100%" and " of ". In
// that row number 1 appears as s and later as x: both places share one slot, and only 1:x is kept.
// The conversions come out in rising order of number, whatever the order in the text.
TEST(ParseText, GivesSkeletonSegmentsAndOneConversionPerNumber) {
  const std::pair<const char *, const char *> cases[] = {
      {"", " "},
      {"Plain text", "Plain text "},
      {"100%% of %1:s, %2:d (%1:x)", "100%| of |{1}|, |{2}| (|{1}|)  1:x 2:d"},
      {"%%%%%%", "%|%|% "},
      {"%2:s %1:d %2:x", "{2}| |{1}| |{2}  1:d 2:x"},
      {"%3:s%1:d", "{3}|{1}  1:d 3:s"},
      {"%1 ignored:5.2f!", "{1}|!  1:5.2f"},
      {"%2000000000:s", "{2000000000}  2000000000:s"},
      {"%1:s%", "malformed"},
      {"%1:s %0:d", "malformed"},
      {"%1:s %2:", "malformed"},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(Describe(text), expected) << text;
}

TEST(ParseText, KeepsManyConversionsBeyondItsFixedRoom) {
  std::string text;
  // The numbers fall from 40 to 1, so each new one belongs in front of those already kept, and the
  // order checked below cannot come from the order of the text.
  for (int n = 40; n >= 1; --n) text += "%" + std::to_string(n) + ":d,";
  text += "%5:x %39:o";  // the last conversion of a number wins here too
  ParsedText parsed;
  ASSERT_EQ(ParseText(text.c_str(), parsed), ParseStatus::kParsed);
  ASSERT_EQ(parsed.conversions.size(), 40u);
  for (std::int32_t n = 1; n <= 40; ++n) {
    EXPECT_EQ(parsed.conversions[n - 1].number, n);
    // With the numbers 1 to 40 all present and sorted, number n sits at index n - 1.
    EXPECT_EQ(FindSlot(parsed, n), n - 1);
    const char expected = n == 5 ? 'x' : n == 39 ? 'o' : 'd';
    EXPECT_EQ(parsed.conversions[n - 1].conversion.character, expected) << n;
  }
  // The first segment shows number 40 and the last one 39, so slots must still lead to the right
  // number after all conversions are in place.
  EXPECT_EQ(parsed.conversions[parsed.segments[0].slot].number, 40);
  EXPECT_EQ(parsed.conversions[parsed.segments.end()[-1].slot].number, 39);
  // -1 is the answer for a number that the text does not use.
  EXPECT_EQ(FindSlot(parsed, 41), -1);
}

// The number 2000000000 must cost no more room than 1 does: storage follows how many numbers a
// text uses, not how high they are.
TEST(ParseText, OrdinaryAndHighNumberedTextsAllocateNothing) {
  for (const char *text : {"%1:s has %2:d files in %3:s", "%2000000000:s"}) {
    FailAllocation(-1);
    // Created after FailAllocation, so that an allocation made by its construction would count as
    // well as one made by the parse.
    ParsedText parsed;
    ASSERT_EQ(ParseText(text, parsed), ParseStatus::kParsed);
    EXPECT_EQ(AllocationsMade(), 0u) << text;
  }
}

struct CompatibilityCase {
  const char *english;
  const char *translation;
  Mismatch mismatch;
  // The argument number at fault, or 0 when the texts are compatible.
  std::int32_t number;
};

// A translation may leave numbers out but not add any, so English "%1:s %3:s" refuses "%2:s"
// although 2 is below the highest number. For stars only their count matters, not their place:
// "%1:*d" accepts "%1:.*d", since both read one int before the value.
TEST(Compatibility, SameKindsByNameAndSameStarsForEveryNumberUsed) {
  const CompatibilityCase cases[] = {
      {"%1:d", "%1:d", Mismatch::kNone, 0},
      {"%1:d", "%1:I32x", Mismatch::kNone, 0},
      {"%1:d", "%1:c", Mismatch::kNone, 0},
      {"%1:lld", "%1:I64u", Mismatch::kNone, 0},
      {"%1:lc", "%1:C", Mismatch::kNone, 0},
      {"%1:ls", "%1:S", Mismatch::kNone, 0},
      {"%1:f", "%1:lg", Mismatch::kNone, 0},
      {"%1:*d", "%1:.*d", Mismatch::kNone, 0},
      {"%1:s %2:s %3:s", "%3:s", Mismatch::kNone, 0},
      {"%1:s", "", Mismatch::kNone, 0},
      {"%1:d %1:s", "%1:s", Mismatch::kNone, 0},  // the last conversion of each text counts
      {"%1:s", "%1:d %1:s", Mismatch::kNone, 0},
      {"%1:d", "%1:ld", Mismatch::kOtherKind, 1},
      {"%1:ld", "%1:lld", Mismatch::kOtherKind, 1},  // even where both have 64 bits
      {"%1:f", "%1:Lf", Mismatch::kOtherKind, 1},
      {"%1:s %2:p", "%2:s", Mismatch::kOtherKind, 2},
      {"%1:n", "%1:hhn", Mismatch::kOtherKind, 1},
      {"%1:c", "%1:lc", Mismatch::kOtherKind, 1},
      {"%1:s", "%1:s %2:s", Mismatch::kNumberNotInEnglish, 2},
      {"SAVED", "Saved %1:s", Mismatch::kNumberNotInEnglish, 1},
      {"%1:s %3:s", "%2:s", Mismatch::kNumberNotInEnglish, 2},
      {"%1:*d", "%1:d", Mismatch::kOtherStars, 1},
      {"%1:*.*d", "%1:*d", Mismatch::kOtherStars, 1},
  };
  for (const CompatibilityCase &c : cases) {
    ParsedText english, translation;
    ASSERT_EQ(ParseText(c.english, english), ParseStatus::kParsed) << c.english;
    ASSERT_EQ(ParseText(c.translation, translation), ParseStatus::kParsed) << c.translation;
    // The order of the two arguments matters: "%1:s %2:s %3:s" accepts "%3:s", while "%1:s"
    // refuses "%1:s %2:s".
    const Compatibility found = CheckCompatibility(english, translation);
    EXPECT_EQ(found.mismatch, c.mismatch) << c.english << " / " << c.translation;
    EXPECT_EQ(found.number, c.number) << c.english << " / " << c.translation;
  }
}

}  // namespace
}  // namespace quorvin::testing
