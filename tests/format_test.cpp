// Positional formatting through the public interface: messages formatted
// through a designated table, the texts that fail, and the bounded form.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <limits>
#include <memory>
#include <string>

#ifdef __linux__
# include <sys/mman.h>
# include <unistd.h>
#endif

#include "quorvin.h"
#include "support/designated_table.h"
#include "support/format_bounded.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

// A call's result and what `out` holds afterwards.
struct Formatted {
  // The length of the message without its NUL, or -1 on failure.
  int result;
  std::string message;
  bool operator==(const Formatted &) const = default;
};

// Quotes around the message make blanks at its end visible in a failure report.
std::ostream &operator<<(std::ostream &os, const Formatted &f) {
  return os << f.result << " \"" << f.message << '"';
}

// Ties the two fields together: a successful call returns exactly the length of the text it left
// in `out`.
Formatted Ok(const std::string &message) { return {static_cast<int>(message.size()), message}; }
// A failed call must also leave an empty text, so comparing with this checks the cleared buffer
// along with the -1.
const Formatted kFailed{-1, ""};

// QuorvinFormat is not told the size of its buffer, so this has to exceed the longest message that
// a test formats through Format.
constexpr std::size_t kOutSize = 2048;

// Stops at the first NUL or at `size`, so a buffer left without a NUL gives its whole contents
// instead of a read past the array.
std::string TextIn(const char *out, std::size_t size) {
  return std::string(out, std::find(out, out + size, '\0'));
}

template <class... Args> Formatted Format(const char *english, Args... args) {
  char out[kOutSize];
  // With every byte set to 'Z', a call that forgets the closing NUL shows up as a message with a
  // tail of Z's.
  std::memset(out, 'Z', sizeof out);
  // The arguments were taken by value, so string literals have already become pointers, and they
  // reach the variadic call as they would from ordinary code.
  int result = QuorvinFormat(out, english, args...);
  return {result, TextIn(out, sizeof out)};
}

// The same through QuorvinFormatFrom and `table`.
template <class... Args>
Formatted FormatFrom(const TranslationTable *table, const char *english, Args... args) {
  char out[kOutSize];
  std::memset(out, 'Z', sizeof out);
  int result = QuorvinFormatFrom(table, out, sizeof out, english, args...);
  return {result, TextIn(out, sizeof out)};
}

// What the C library itself prints, for conversions whose text differs
// between platforms.
template <class... Args> Formatted Printf(const char *format, Args... args) {
  char out[kOutSize];
  // snprintf returns the length of the full text, which equals the length in `out` as long as the
  // text fits in kOutSize.
  int result = std::snprintf(out, sizeof out, format, args...);
  return {result, out};
}

struct Case {
  const char *english;
  const char *translated;  // null: the table has no translation for it
  Formatted expected;
};

void PrintTo(const Case &c, std::ostream *os) {
  *os << '"' << c.english << "\" as \"" << (c.translated ? c.translated : "(none)") << '"';
}

// Without a translation the table is still designated but holds no pairs, so the lookup fails
// inside a table and not for want of one.
Pairs PairOf(const Case &c) { return c.translated ? Pairs{{c.english, c.translated}} : Pairs{}; }

// The row's table, loaded but designated nowhere, while the global table
// translates the row's English text as "decoy": the ...From calls must give
// the row's message all the same.
class TableOfRow {
 public:
  // If a ...From call consulted the global table, the message would be "decoy" and the row would
  // fail.
  explicit TableOfRow(const Case &c) : decoy_(Pairs{{c.english, "decoy"}}) {
    // Such a row leaves `table_` null, so it also covers QuorvinFormatFrom with a null table,
    // which has to format the English text.
    if (!c.translated) return;
    TempFile file(TranslationFile(PairOf(c)));
    // `file` lives only until the constructor ends, while the table is used throughout the test,
    // so QuorvinCreate has to take what it needs during this call.
    table_ = QuorvinCreate(file.path());
  }
  // Rows without a translation pass null here.
  ~TableOfRow() { QuorvinDestroy(table_); }
  // A copy would hold the same `table_` and destroy it a second time.
  TableOfRow(const TableOfRow &) = delete;
  TableOfRow &operator=(const TableOfRow &) = delete;
  const TranslationTable *get() const { return table_; }

 private:
  DesignatedTable decoy_;
  TranslationTable *table_ = nullptr;
};

// Every row is called with the text "Ann" and the number 255.
class WithTextAndNumber : public ::testing::TestWithParam<Case> {};

// `table` stays in scope until the comparison is done, because Format finds its translation only
// through the designated table.
TEST_P(WithTextAndNumber, GivesTheExpectedMessage) {
  DesignatedTable table(PairOf(GetParam()));
  EXPECT_EQ(Format(GetParam().english, "Ann", 255), GetParam().expected);
}

TEST_P(WithTextAndNumber, GivesTheExpectedMessageThroughTheTableItIsGiven) {
  const TableOfRow table(GetParam());
  EXPECT_EQ(FormatFrom(table.get(), GetParam().english, "Ann", 255), GetParam().expected);
}

// A number keeps one conversion per text, so "%1:s: %2:d, %2:x" prints 255 as ff in both places.
// In "%2:-5d!" the three digits are padded to five on the right, which gives "255  !".
INSTANTIATE_TEST_SUITE_P(Translations, WithTextAndNumber,
                         ::testing::Values(Case{"%1:s has %2:d", nullptr, Ok("Ann has 255")},
                                           Case{"%1:s has %2:d", "%2:d pour %1:s", Ok("255 pour Ann")},
                                           Case{"%1:s has %2:d", "%1:s: %2:d, %2:x",
                                                Ok("Ann: ff, ff")},  // the last conversion wins
                                           Case{"%1:s has %2:d", "%1:s a %2:-5d!", Ok("Ann a 255  !")},
                                           Case{"100%% %1:s", "%1:s a 100%%", Ok("Ann a 100%")},
                                           Case{"% 1:s has %+2:d", "%0002:d/%1:s",
                                                Ok("255/Ann")},  // numbers read as scanf reads them
                                           Case{"%1:s has %2:d", "%2 (ignored):d", Ok("255")},
                                           Case{"%1:s has %2000000000:d", "%2000000000:x/%1:s", Ok("ff/Ann")},
                                           Case{"%1:s has %2:d", "rien", Ok("rien")}));

// A translation is formatted only when it reads the kinds that the English
// text says the caller passed; otherwise the English text is.
INSTANTIATE_TEST_SUITE_P(
    Compatibility, WithTextAndNumber,
    ::testing::Values(Case{"%1:s has %2:d", "%2:I32x/%1:.1s", Ok("ff/A")},  // the same kinds, spelt otherwise
                      Case{"%1:s has %2:d", "%1:s=%2:c", Ok("Ann=\xFF")},
                      Case{"%1:s has %2:d", "%1:s a %2:s", Ok("Ann has 255")},  // would read 255 as a pointer
                      Case{"%1:s has %2:d", "%2:ld %1:s", Ok("Ann has 255")},
                      Case{"%1:s has %2:d", "%2:lld %1:s", Ok("Ann has 255")},
                      Case{"%1:s has %2:d", "%1:s %3:d", Ok("Ann has 255")},  // would read past the arguments
                      Case{"%1:s has %2:d", "%2:*d %1:s", Ok("Ann has 255")},
                      Case{"SAVED", "Saved %1:s", Ok("SAVED")}));

// A malformed translation fails the call and does not fall back to the English text, unlike one
// that is well formed but incompatible. In the last row the translation uses number 1, so the
// kinds must come from the English text, and its stray '%' then fails the call.
INSTANTIATE_TEST_SUITE_P(
    Malformed, WithTextAndNumber,
    ::testing::Values(
        Case{"%1:s has %2:d", "%1:s a %2:%d", kFailed}, Case{"%1:s has %2:d", "%1:s %2:abc", kFailed},
        Case{"%1:s has %2:d", "%1:ms %2:d", kFailed}, Case{"%1:s has %2:d", "%1:s %2:$d", kFailed},
        Case{"%1:s has %2:d", "%1:s %2:**d", kFailed}, Case{"%1:s has %2:d", "%1:s %2:65536d", kFailed},
        Case{"%1:s has %2:d", "%1:hs %2:d", kFailed}, Case{"%1:s has %2:d", "%1:s %2:d 50%", kFailed},
        Case{"%1:s has %2:d", "%1:s %0:d", kFailed}, Case{"%1:s has %2:d", "%2:d%2147483648:s", kFailed},
        Case{"50%", nullptr, kFailed},
        Case{"50%", "50 %%", Ok("50 %")},  // reads no argument: the English text may be malformed
        Case{"50% %1:s", "%1:s 50%%", kFailed}));

// Every row is called with the texts "a", "b" and "c".
class WithThreeTexts : public ::testing::TestWithParam<Case> {};

TEST_P(WithThreeTexts, GivesTheExpectedMessage) {
  DesignatedTable table(PairOf(GetParam()));
  EXPECT_EQ(Format(GetParam().english, "a", "b", "c"), GetParam().expected);
}

TEST_P(WithThreeTexts, GivesTheExpectedMessageThroughTheTableItIsGiven) {
  const TableOfRow table(GetParam());
  EXPECT_EQ(FormatFrom(table.get(), GetParam().english, "a", "b", "c"), GetParam().expected);
}

// The numbers in use take the arguments in rising order. "%1:s and %3:s" uses two numbers, so 1
// gets "a", 3 gets "b", and "c" is not read. A translation that drops a number does not move the
// others, because the assignment follows the English text. In "%3:.0s[%2:5s]" number 3 prints zero
// characters and "b" is padded to five.
INSTANTIATE_TEST_SUITE_P(
    Numbers, WithThreeTexts,
    ::testing::Values(Case{"%1:s %2:s %3:s", "%3:s%2:s%1:s", Ok("cba")},
                      Case{"%1:s %2:s %3:s", "%1:s %3:s", Ok("a c")},  // each argument keeps its number
                      Case{"%1:s %2:s %3:s", "%2:s", Ok("b")}, Case{"%1:s %2:s %3:s", "%1:s %1:s", Ok("a a")},
                      Case{"%1:s %2:s %3:s", "%3:.0s[%2:5s]", Ok("[    b]")},
                      Case{"%1:s and %3:s", nullptr, Ok("a and b")},  // the arguments go to the numbers used
                      Case{"%1:s and %3:s", "%3:s et %1:s", Ok("b et a")}));

// No table is designated here, so the English text is both the one parsed and the one that would
// be printed. Comparing with kFailed also checks that the buffer was emptied.
TEST(Format, MalformedEnglishTextsFail) {
  for (const char *english : {"%s",     "50%",           "%0:s",
                              "%-1:s",  "%:s",           "%1:",
                              "%1 s",   "%2147483648:s", "%99999999999999:s",
                              "%1:%d",  "%1:abc",        "%1:ms",
                              "%1:$s",  "%1:'d",         "%1:**d",
                              "%1:*5d", "%1:65536d",     "%1:.65536f",
                              "%1:hs",  "%1:Ln",         "%1:I64n",
                              "%1:lp",  "%1:F",          "%1:a"}) {
    EXPECT_EQ(Format(english, "x"), kFailed) << english;
  }
}

// These calls pass no arguments after the text. The empty text is a success of length 0, which
// differs from a failure only in the result.
TEST(Format, TextsWithoutSpecifiersAreCopied) {
  EXPECT_EQ(Format("Plain"), Ok("Plain"));
  EXPECT_EQ(Format("100%% sure, 50%%"), Ok("100% sure, 50%"));
  EXPECT_EQ(Format(""), Ok(""));
}

// The empty text still counts as the text of number 1, so "7" stays with number 2.
TEST(Format, EmptyArgumentTextTakesNoPlace) { EXPECT_EQ(Format("%1:s%2:d", "", 7), Ok("7")); }

TEST(Format, UntranslatedTextsFormatTheEnglish) {
  // Guards the first case: a table left designated by another test could translate the text and
  // hide what is checked.
  ASSERT_EQ(Quorvin_Global_Object, nullptr);
  EXPECT_EQ(Format("Hello %1:s", "Ann"), Ok("Hello Ann"));
  DesignatedTable table(Pairs{{"Hello %1:s", "Bonjour %1:s"}});
  EXPECT_EQ(Format("Hello %1:s", "Ann"), Ok("Bonjour Ann"));
  // With a table in place, a text it does not hold is still formatted as English.
  EXPECT_EQ(Format("Bye %1:s", "Ann"), Ok("Bye Ann"));
}

TEST(Format, NullTextsFail) {
  // Filled beforehand, so that the cleared first byte can be told from an untouched buffer.
  char out[4] = "abc";
  EXPECT_EQ(QuorvinFormat(out, nullptr), -1);
  EXPECT_EQ(out[0], '\0');
  EXPECT_EQ(QuorvinFormat(nullptr, "text"), -1);
}

// Arguments are passed with the exact type that each conversion reads. The narrow ones still take
// an int: 257 through hhd prints 1, and so does 65537 through hd.
TEST(Format, EachConversionReadsTheKindOfItsRow) {
  int x = 0;
  EXPECT_EQ(Format("%1:hhd", 257), Printf("%hhd", 257));
  EXPECT_EQ(Format("%1:hd", 65537), Printf("%hd", 65537));
  EXPECT_EQ(Format("%1:I32u", 4000000000u), Printf("%u", 4000000000u));
  EXPECT_EQ(Format("%1:ld", LONG_MIN), Printf("%ld", LONG_MIN));
  EXPECT_EQ(Format("%1:lld", LLONG_MIN), Printf("%lld", LLONG_MIN));
  // The expected text is written out because I64 is not a standard prefix to hand to snprintf; 1LL
  // << 40 is 1099511627776.
  EXPECT_EQ(Format("%1:I64d", 1LL << 40), Ok("1099511627776"));
  EXPECT_EQ(Format("%1:jd", INTMAX_MIN), Printf("%jd", INTMAX_MIN));
  EXPECT_EQ(Format("%1:zu", SIZE_MAX), Printf("%zu", SIZE_MAX));
  EXPECT_EQ(Format("%1:td", PTRDIFF_MIN), Printf("%td", PTRDIFF_MIN));
  EXPECT_EQ(Format("%1:#o %2:X", 8, 0xABCu), Ok("010 ABC"));
  EXPECT_EQ(Format("%1:p", static_cast<void *>(&x)), Printf("%p", static_cast<void *>(&x)));
  EXPECT_EQ(Format("%1:c", 'q'), Ok("q"));
  // The casts matter: these conversions read a wint_t, and a bare wide character literal would be
  // passed as a wchar_t.
  EXPECT_EQ(Format("%1:lc%2:C", static_cast<wint_t>(L'w'), static_cast<wint_t>(L'c')), Ok("wc"));
  EXPECT_EQ(Format("%1:ls %2:S", L"wide", L"text"), Ok("wide text"));
  // Stars are read just before the value of their own number: 5 then 42 for number 1, and 8, 2 and
  // 3.14159 for number 2, which prints "3.14" padded to eight on the right.
  EXPECT_EQ(Format("%1:*d|%2:-*.*f|", 5, 42, 8, 2, 3.14159), Ok("   42|3.14    |"));
}

// Every layout of the integer conversions, with every size prefix and the
// values at the edges of its type, as the C library prints them: the
// library formats these itself.
template <class T> void ExpectIntegersAsPrintf(const char *prefix, const char *library_prefix) {
  const T values[] = {
      0, 1, 7, 255, static_cast<T>(-1), std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
  // A 64-bit value needs at most 22 octal digits, so width 25 pads even the longest one, and
  // precision 30 below adds leading zeros to every value.
  static const char *const kWidths[] = {"", "1", "6", "25"};
  static const char *const kPrecisions[] = {"", ".", ".0", ".1", ".4", ".30"};
  for (char character : std::string("diouxX")) {
    // Each of the five low bits switches one flag on, so the 32 values cover every combination: 18
    // is binary 10010, bits 1 and 4, which gives "+0".
    for (unsigned flags = 0; flags < 32; ++flags) {
      std::string flag_text;
      for (unsigned f = 0; f < 5; ++f) {
        if (flags & (1u << f)) flag_text += "-+ #0"[f];
      }
      for (const char *width : kWidths) {
        for (const char *precision : kPrecisions) {
          const std::string layout = flag_text + width + precision;
          // The two formats differ only in the positional part and the prefix, as for I64, which
          // the C library is given as ll.
          const std::string positional = "%1:" + layout + prefix + character;
          const std::string plain = "%" + layout + library_prefix + character;
          for (T value : values) {
            // One instantiation makes 6 * 32 * 4 * 6 * 7 = 32256 comparisons, so the first
            // mismatch ends it instead of filling the log. ASSERT returns from this function only;
            // the calls for other types still run.
            ASSERT_EQ(Format(positional.c_str(), value), Printf(plain.c_str(), value))
                << positional << " of " << +value;
          }
        }
      }
    }
  }
}

TEST(Format, IntegerConversionsPrintAsTheCLibraryDoes) {
  ExpectIntegersAsPrintf<int>("", "");
  ExpectIntegersAsPrintf<int>("I32", "");
  ExpectIntegersAsPrintf<long>("l", "l");
  ExpectIntegersAsPrintf<long long>("ll", "ll");
  ExpectIntegersAsPrintf<long long>("I64", "ll");
  ExpectIntegersAsPrintf<std::intmax_t>("j", "j");
  ExpectIntegersAsPrintf<std::size_t>("z", "z");
  ExpectIntegersAsPrintf<std::ptrdiff_t>("t", "t");
  // hh and h take an int and print it narrowed.
  for (int value : {0, 127, 128, 255, 256, 32767, 32768, 65535, 65536, -1, -129, INT_MIN, INT_MAX}) {
    // The values sit around the edges of char and short: where char has 8 bits, 128 prints as -128
    // through hhd, and -1 as 255 through hhu. In "08.3hhd" the precision cancels the 0 flag, so
    // the padding is blanks.
    for (const char *conversion : {"hhd", "hhu", "hhx", "#hho", "hd", "+hi", "hu", "#hX", "08.3hhd"}) {
      const std::string positional = "%1:" + std::string(conversion), plain = "%" + std::string(conversion);
      EXPECT_EQ(Format(positional.c_str(), value), Printf(plain.c_str(), value))
          << conversion << " of " << value;
    }
  }
  // Star widths and precisions, negative ones among them.
  for (int width : {-8, -1, 0, 3, 12}) {
    for (int precision : {-3, 0, 2, 7}) {
      for (int value : {0, 42, -42}) {
        // A negative star width means left-justified with its magnitude, so -8 prints 42 followed
        // by six blanks, and a negative precision counts as none given. Number 2 reads a width of
        // its own, hence `width` is passed twice.
        EXPECT_EQ(Format("%1:*.*d|%2:0*x", width, precision, value, width, value),
                  Printf("%*.*d|%0*x", width, precision, value, width, value))
            << width << "." << precision << " of " << value;
      }
    }
  }
}

TEST(Format, TextAndCharacterConversionsPrintAsTheCLibraryDoes) {
  const std::string long_text(700, 'w');
  for (const char *text : {"", "a", "Ann", "a longer text", long_text.c_str()}) {
    // Widths and precisions fall below, at and above the lengths of the texts; with "600" the
    // 700-byte text overruns its width and must still appear in full.
    for (const char *layout : {"", "-", "7", "-7", ".2", "7.2", "-.0", ".10", "-20.3", "600"}) {
      const std::string positional = "%1:" + std::string(layout) + "s|",
                        plain = "%" + std::string(layout) + "s|";
      EXPECT_EQ(Format(positional.c_str(), text), Printf(plain.c_str(), text)) << layout << " of " << text;
    }
    EXPECT_EQ(Format("%1:-*.*s|", 9, 4, text), Printf("%-*.*s|", 9, 4, text));
    // The negative width from the star has to act as the '-' flag does.
    EXPECT_EQ(Format("%1:*s|", -9, text), Printf("%*s|", -9, text));
  }
  // A precision bounds what is read: the text need not end within it.
  const char unterminated[3] = {'a', 'b', 'c'};
  // The array has no NUL, so looking for the end of the text before applying the precision would
  // read past its three bytes.
  EXPECT_EQ(Format("%1:.3s", unterminated), Ok("abc"));
  // %c converts its int to unsigned char, so 0x141 prints as 0x41, 'A', with 8-bit bytes; 0xE9
  // lies above the ASCII range.
  for (int c : {int{'q'}, int{' '}, 0xE9, 0x141}) {
    for (const char *layout : {"", "-", "3", "-3"}) {
      const std::string positional = "%1:" + std::string(layout) + "c|",
                        plain = "%" + std::string(layout) + "c|";
      EXPECT_EQ(Format(positional.c_str(), c), Printf(plain.c_str(), c)) << layout << " of " << c;
    }
  }
  // Argument texts that together outgrow the call's working buffer.
  EXPECT_EQ(Format("%1:300d%2:300d", 1, 2), Printf("%300d%300d", 1, 2));
}

TEST(Format, FloatingConversionsPrintAsTheCLibraryDoes) {
  EXPECT_EQ(Format("%1:5.2f", 1.5), Printf("%5.2f", 1.5));
  // With 1234.5678, "#.0f" keeps the point and gives "1235.", while "010.4g" rounds to four digits
  // and fills with zeros to "0000001235".
  for (const char *conversion : {"e", "E", "f", "g", "G", "lf", "+.3e", "#.0f", "010.4g"}) {
    const std::string positional = "%1:" + std::string(conversion), plain = "%" + std::string(conversion);
    EXPECT_EQ(Format(positional.c_str(), 1234.5678), Printf(plain.c_str(), 1234.5678)) << conversion;
  }
  EXPECT_EQ(Format("%1:Lf", 2.5L), Printf("%Lf", 2.5L));
}

// The literals are split after \x7F because a hex escape takes every hex digit that follows, and
// 'b' is one.
TEST(Format, ShownArgumentHoldingTheSeparatorShiftsTheLaterTexts) {
  // The output is cut at every 0x7F: "a", then "b" in the place of number 2.
  EXPECT_EQ(Format("%1:s|%2:s",
                   "a\x7F"
                   "b",
                   "c"),
            Ok("a|b"));
  // The pieces are "a", "b" and "c", and number 2 takes the second wherever it is shown, so the
  // shift follows the numbers and not the order of the translation.
  DesignatedTable table(Pairs{{"[%1:s] [%2:s]", "[%2:s] [%1:s]"}});
  EXPECT_EQ(Format("[%1:s] [%2:s]",
                   "a\x7F"
                   "b",
                   "c"),
            Ok("[b] [a]"));
}

// A NUL printed by %c would cut the message short without notice, so the call reports failure,
// even when that character belongs to the last number.
TEST(Format, ShownNulCharacterEndsTheOutputAndFails) {
  EXPECT_EQ(Format("%1:c%2:s", 0, "x"), kFailed);
  EXPECT_EQ(Format("%1:s%2:c", "x", 0), kFailed);
}

TEST(Format, HiddenNumbersReadTheirArgumentsAndShowNothing) {
  // Each translation shows only the last number. The arguments before it must still be stepped
  // over with their right types and stars, or "c" would be read from the wrong place.
  DesignatedTable table(Pairs{{"%1:s|%2:s", "%2:s"},
                              {"%1:c|%2:s", "%2:s"},
                              {"%1:.*s|%2:s", "%2:s"},
                              {"%1:*c|%2:lc|%3:s", "%3:s"},
                              {"%1:lld %2:Lf %3:p %4:ls %5:*.*e %6:s", "(%6:s)"}});
  EXPECT_EQ(Format("%1:s|%2:s",
                   "a\x7F"
                   "b",
                   "c"),
            Ok("c"));
  // The same NUL that fails the call when shown does no harm here, because number 1 is hidden.
  EXPECT_EQ(Format("%1:c|%2:s", 0, "c"), Ok("c"));
  // Number 1 takes two arguments, the 3 for its star and the text; skipping only one would leave
  // number 2 with "a\x7Fb".
  EXPECT_EQ(Format("%1:.*s|%2:s", 3,
                   "a\x7F"
                   "b",
                   "c"),
            Ok("c"));
  EXPECT_EQ(Format("%1:*c|%2:lc|%3:s", 4, 0x7F, static_cast<wint_t>(0), "c"), Ok("c"));
  // Integer, long double, pointer, wide text and a double with two stars are all skipped in one
  // call, so each kind must be read by its own type to arrive at "c".
  EXPECT_EQ(Format("%1:lld %2:Lf %3:p %4:ls %5:*.*e %6:s", LLONG_MIN, 1.5L, static_cast<void *>(nullptr),
                   L"w\x7F", 3, 2, 1.0, "c"),
            Ok("(c)"));
}

TEST(Format, AHiddenNumberChangesNothingWhicheverWayTheShownOnesAreFormatted) {
  // Stars and widths that no conversion could print (a width of INT_MIN,
  // widths and precisions of INT_MAX) on the numbers that the translations
  // hide; they show number 1 as the library formats it itself, as the C
  // library does (%#d), and both ways.
  const char *english = "%1:d %2:*d %3:.*x %4:*.*f %5:*s %6:*c";
  // In the last row number 1 keeps only its later conversion, #d, for both places.
  const std::pair<const char *, const char *> shown[] = {
      {"%1:d T", "5 T"},
      {"%1:#d T", "5 T"},
      {"%1:d %1:#d T", "5 5 T"},
  };
  for (const auto &[translation, message] : shown) {
    DesignatedTable table(Pairs{{english, translation}});
    // INT_MIN is a trap as a width: read as left-justified, its magnitude does not fit in an int.
    EXPECT_EQ(Format(english, 5, INT_MIN, 7, INT_MAX, 8, INT_MAX, INT_MAX, 1.0, INT_MIN, "s", INT_MAX, 'c'),
              Ok(message))
        << translation;
  }
}

TEST(Format, CountStoresTheBytesOfTheCombinedOutputSoFar) {
  int count = -1;
  // Number 2 prints nothing in its place, so the message is "abc", then the literal "|", then "5".
  // That literal is not part of the count, which covers formatted arguments and their separators.
  EXPECT_EQ(Format("%1:s%2:n|%3:d", "abc", &count, 5), Ok("abc|5"));
  EXPECT_EQ(count, 4);  // "abc" and its separator
  // The translation shows neither 1 nor 2, yet the count must still be stored, as a caller relies
  // on it whatever the translation.
  DesignatedTable table(Pairs{{"%1:s%2:n %3:s", "%3:s"}});
  EXPECT_EQ(Format("%1:s%2:n %3:s", "abc", &count, "z"), Ok("z"));
  EXPECT_EQ(count, 1);  // the hidden number 1 formats as nothing
}

TEST(Format, CountIsStoredAsTheEnglishTextSays) {
  // The byte to be stored and seven more behind it make eight, the size of a usual long long, so a
  // store that is too wide lands in `canary` and not in foreign memory.
  struct {
    signed char count;
    unsigned char canary[7];
  } target;
  std::memset(&target, 0x55, sizeof target);
  DesignatedTable table(Pairs{{"%1:s%2:hhn", "%1:s%2:lln"}});  // would store eight bytes
  // hhn and lln are different kinds, so the English text is formatted. The count is 7: six letters
  // and the separator.
  EXPECT_EQ(Format("%1:s%2:hhn", "abcdef", &target.count), Ok("abcdef"));
  EXPECT_EQ(target.count, 7);
  for (unsigned char byte : target.canary) EXPECT_EQ(byte, 0x55);
}

// "%1:s%2:s" with "ab" and "cd" formats "ab\x7F" "cd\x7F" in its working
// memory, but `out` receives only the message and its NUL.
struct Exact {
  const char *english;
  std::string first, second, message;
};

// The short pair can be followed by hand, while the long one makes a message of 1600 bytes.
std::vector<Exact> ExactCases() {
  const std::string long1(700, 'x'), long2(900, 'y');
  return {{"%1:s%2:s", "ab", "cd", "abcd"}, {"%1:s%2:s", long1, long2, long1 + long2}};
}

TEST(Format, BufferOfTheMessageSizeIsEnough) {
  for (const Exact &c : ExactCases()) {
    // Under AddressSanitizer any byte written past the block is reported.
    auto out = std::make_unique<char[]>(c.message.size() + 1);
    // For "ab" and "cd" the buffer has 5 bytes, but the text with both separators is 6 bytes long
    // before its NUL, so formatting straight into `out` would overrun it.
    EXPECT_EQ(QuorvinFormat(out.get(), c.english, c.first.c_str(), c.second.c_str()), Ok(c.message).result);
    EXPECT_EQ(out.get(), c.message);
    EXPECT_EQ(FormatBounded(out.get(), c.message.size() + 1, c.english, c.first.c_str(), c.second.c_str()),
              Ok(c.message).result);
    EXPECT_EQ(out.get(), c.message);
  }
}

#ifdef __linux__
TEST(Format, BufferEndingAtAGuardPage) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void *mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  char *block = static_cast<char *>(mapped);
  // The second page allows no access, so one byte read or written past the first ends the test
  // with a fault, without a sanitizer.
  ASSERT_EQ(mprotect(block + page, page, PROT_NONE), 0);
  char *const guard = block + page;
  for (const Exact &c : ExactCases()) {
    const int length = static_cast<int>(c.message.size());
    // Placed so that the closing NUL falls on the last byte before the guard page.
    char *out = guard - (c.message.size() + 1);
    EXPECT_EQ(QuorvinFormat(out, c.english, c.first.c_str(), c.second.c_str()), length);
    EXPECT_EQ(out, c.message);
    EXPECT_EQ(FormatBounded(out, c.message.size() + 1, c.english, c.first.c_str(), c.second.c_str()), length);
    EXPECT_EQ(out, c.message);
    // Room for three bytes holds two characters and the NUL, and the result is still the full
    // length.
    EXPECT_EQ(FormatBounded(guard - 3, 3, c.english, c.first.c_str(), c.second.c_str()), length);
    EXPECT_EQ(std::string(guard - 3), c.message.substr(0, 2));
  }
  munmap(mapped, 2 * page);
}
#endif

TEST(FormatV, WritesAtMostSizeBytesAndReturnsTheFullLength) {
  // The message has 4 bytes, so size 4 still cuts it to "abc" and 5 is the first size that holds
  // it with its NUL.
  for (std::size_t size : {0, 1, 2, 4, 5, 6, 64}) {
    char out[80];
    std::memset(out, 'Z', sizeof out);
    EXPECT_EQ(FormatBounded(out, size, "%1:s%2:s", "ab", "cd"), 4) << size;
    // With size 0 nothing may be written, not even a NUL, and size - 1 would wrap around to a huge
    // length.
    if (size > 0) {
      EXPECT_EQ(std::string(out), std::string("abcd").substr(0, size - 1)) << size;
    }
    // Only the bytes from `size` on must be untouched; nothing is asked of those between the NUL
    // and `size`.
    EXPECT_TRUE(std::all_of(out + size, out + sizeof out, [](char c) { return c == 'Z'; })) << size;
  }
}

TEST(FormatV, TranslatesAsQuorvinFormatDoes) {
  DesignatedTable table(Pairs{{"%1:s has %2:d", "%2:d pour %1:s"}});
  char out[16];
  EXPECT_EQ(FormatBounded(out, sizeof out, "%1:s has %2:d", "Ann", 3), 10);
  EXPECT_STREQ(out, "3 pour Ann");
  // The result is the length of the translated message, 10, so a caller can see that the 3
  // characters in `out` are not all of it.
  EXPECT_EQ(FormatBounded(out, 4, "%1:s has %2:d", "Ann", 3), 10);
  EXPECT_STREQ(out, "3 p");
}

TEST(FormatFrom, IsBoundedAsQuorvinFormatVIs) {
  // TableOfRow reads only the two texts of the row, so the expected message is a filler.
  const TableOfRow table(Case{"%1:s has %2:d", "%2:d pour %1:s", Ok("")});
  char out[8] = "xxxxxxx";
  EXPECT_EQ(QuorvinFormatFrom(table.get(), out, 4, "%1:s has %2:d", "Ann", 3), 10);
  EXPECT_STREQ(out, "3 p");
  // A null `out` is accepted only together with size 0, where the call just measures; with size 1
  // it fails.
  EXPECT_EQ(QuorvinFormatFrom(table.get(), nullptr, 0, "%1:s has %2:d", "Ann", 3), 10);
  EXPECT_EQ(QuorvinFormatFrom(table.get(), nullptr, 1, "%1:s has %2:d", "Ann", 3), -1);
  EXPECT_EQ(QuorvinFormatFrom(table.get(), out, sizeof out, nullptr), -1);
  EXPECT_EQ(out[0], '\0');
}

TEST(FormatV, NullOutWithSizeZeroMeasures) {
  int count = -1;
  // The message has 2 bytes, while the count of 3 includes the separator after "ab".
  EXPECT_EQ(FormatBounded(nullptr, 0, "%1:s%2:n", "ab", &count), 2);
  EXPECT_EQ(count, 3);  // %n still stores
}

TEST(FormatV, FailuresGiveMinusOneAndAnEmptyOut) {
  char out[8] = "abcdefg";
  EXPECT_EQ(FormatBounded(nullptr, 1, "text"), -1);
  // "%s" fails because it has no number. The result is -1 even when there is no room to write an
  // empty text.
  EXPECT_EQ(FormatBounded(out, 0, "%s"), -1);
  EXPECT_EQ(out[0], 'a');  // size 0: nothing written
  EXPECT_EQ(FormatBounded(out, sizeof out, "%s"), -1);
  EXPECT_EQ(out[0], '\0');
  // Filled again because the call before emptied it; otherwise the check below would pass without
  // the call clearing anything.
  std::strcpy(out, "abcdefg");
  EXPECT_EQ(FormatBounded(out, sizeof out, nullptr), -1);
  EXPECT_EQ(out[0], '\0');
}

TEST(FormatV, MessageLongerThanIntMaxFails) {
  // Measured only: 32768 uses of one 65536-byte text make 2^31 bytes.
  const std::string piece(65536, 'x');
  std::string english;
  // Every use names number 1, so a single argument is enough for the whole message.
  for (int i = 0; i < 32767; ++i) english += "%1:s";
  // 32767 * 65536 is 2147418112, which still fits in an int; one more use gives 2147483648, one
  // above INT_MAX, and the length must not wrap.
  EXPECT_EQ(FormatBounded(nullptr, 0, english.c_str(), piece.c_str()), 32767 * 65536);
  english += "%1:s";
  EXPECT_EQ(FormatBounded(nullptr, 0, english.c_str(), piece.c_str()), -1);
}

}  // namespace
}  // namespace quorvin::testing
