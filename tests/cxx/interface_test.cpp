// The C++ interface as a host uses it: tables that release themselves, the
// guard of Quorvin_Global_Object, checked formatting and its errors.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "quorvin.hpp"
#include "support/designated_table.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

// Loads the French pairs from a file or from memory and reads them back through the table class,
// the free functions and the scope guard. A table formats through its own pairs, while the free
// format and format_to read Quorvin_Global_Object, which DesignatedTable or a guard sets for a
// scope. That pointer is shared by the whole process, so a test has to leave it null for the next
// one. The third pair reads a text where its English reads an int, and the tests use it to see the
// English text come back. The last tests cover conversions, truncation and the messages of
// format_error.
const Pairs kFrench = {
    {"Hello %1:s", "Bonjour %1:s"}, {"A=%1:s B=%2:d", "B=%2:d A=%1:s"}, {"%1:d files", "%1:s fichiers"}};

// Googletest builds a new fixture object for each test, so each TEST_F gets a file of its own that
// it may load several times.
class CxxTableFile : public ::testing::Test {
 protected:
  TempFile file_{TranslationFile(kFrench)};
};

TEST(CxxTable, ThatFailsToLoadIsEmptyAndAnswersTheEnglishText) {
  const table missing = table::load("/nonexistent/quorvin/lang.txt");
  EXPECT_FALSE(missing);
  const char *english = "Hello %1:s";
  // Both sides are char pointers, so this compares addresses: a miss hands back the caller's own
  // pointer, not a copy of the text.
  EXPECT_EQ(missing.find(english), english);
}

TEST_F(CxxTableFile, FindsTranslationsAndMovesItsOwnership) {
  table loaded = table::load(std::string(file_.path()));
  ASSERT_TRUE(loaded);
  EXPECT_STREQ(loaded.find("Hello %1:s"), "Bonjour %1:s");

  table moved = std::move(loaded);
  // The moved-from table must test false, since two owners would destroy the same TranslationTable
  // twice.
  EXPECT_FALSE(loaded);
  EXPECT_STREQ(moved.find("Hello %1:s"), "Bonjour %1:s");

  table other = table::load(file_.path());
  other = std::move(moved);  // releases the table `other` held (the leak check would see it)
  EXPECT_STREQ(other.find("Hello %1:s"), "Bonjour %1:s");
  // The reference makes both sides one object without naming it twice in the statement, which
  // compilers may warn about.
  table &same = other;
  other = std::move(same);  // a self-move keeps the table
  EXPECT_TRUE(other);

  // After release() the wrapper no longer owns the table, so the caller has to pass the pointer to
  // QuorvinDestroy.
  TranslationTable *released = other.release();
  EXPECT_FALSE(other);
  QuorvinDestroy(released);
}

TEST_F(CxxTableFile, FormatsThroughItselfWhateverTheGlobalObjectDesignates) {
  // Neither decoy translation has a specifier, so a call that consulted the global table would
  // show up as the bare word "decoy".
  DesignatedTable decoy(Pairs{{"Hello %1:s", "decoy"}, {"A=%1:s B=%2:d", "decoy"}});
  const table french = table::load(file_.path());
  EXPECT_EQ(french.format("Hello %1:s", "Ann"), "Bonjour Ann");
  // "B=5 A=x" is 7 characters, so with its NUL it fills the 8 bytes exactly.
  char line[8];
  EXPECT_EQ(french.format_to(line, "A=%1:s B=%2:d", "x", 5), 7u);
  EXPECT_STREQ(line, "B=5 A=x");
  EXPECT_EQ(french.format(runtime("%1:d files"), 12), "12 files");  // reads another kind: English
  EXPECT_THROW(french.format(runtime("Hello %1:s"), 5), format_error);
  EXPECT_EQ(table().format("Hello %1:s", "Ann"), "Hello Ann");
  EXPECT_EQ(format("Hello %1:s", "Ann"), "decoy");  // the free function takes the global one
}

TEST(CxxTable, LoadsFromMemoryAndForTheFirstLanguageThatHasAFile) {
  const std::string bytes = TranslationFile(kFrench);
  const table from_memory = table::from_memory(bytes);
  EXPECT_STREQ(from_memory.find("Hello %1:s"), "Bonjour %1:s");
  EXPECT_EQ(from_memory.language(), nullptr);
  EXPECT_TRUE(table::from_memory({}));  // an empty file

  TempDirectory directory;
  directory.Write("fr.txt", bytes);
  // Only fr.txt exists: fr-CA has no file of its own, and the search falls back to its base
  // language fr before it reaches de.
  const table french = table::for_languages(directory.Path("*.txt"), "fr-CA;de");
  EXPECT_STREQ(french.language(), "fr");
  EXPECT_EQ(french.format("Hello %1:s", "Ann"), "Bonjour Ann");
  EXPECT_FALSE(table::for_languages(directory.Path("*.txt"), "de"));
}

TEST(CxxTable, NamesTheCodePageOfItsFile) {
  TempFile cyrillic(":CHARSET:\nCP1251\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\n\xCE\xF2\xEA\xF0\xFB\xF2\xFC\n\n");
  EXPECT_STREQ(table::load(cyrillic.path()).charset(), "CP1251");
  EXPECT_EQ(table().charset(), nullptr);
}

// A guard over a temporary table would designate a destroyed table.
static_assert(!std::is_constructible_v<global_object_guard, table>);

// Guards nest like a stack: each one puts back the pointer it found, so leaving the inner scopes
// brings outer back and leaving the last one brings back null.
TEST_F(CxxTableFile, GuardDesignatesForItsScopeAndRestoresThePreviousValue) {
  const table outer = table::load(file_.path());
  const table inner = table::load(file_.path());
  ASSERT_EQ(Quorvin_Global_Object, nullptr);
  {
    global_object_guard use_outer(outer);
    EXPECT_EQ(Quorvin_Global_Object, outer.get());
    EXPECT_EQ(format("Hello %1:s", "Ann"), "Bonjour Ann");
    {
      // A null guard hides the outer table for its scope, and formatting falls back to the English
      // text.
      global_object_guard use_none(nullptr);
      EXPECT_EQ(format("Hello %1:s", "Ann"), "Hello Ann");
    }
    EXPECT_EQ(Quorvin_Global_Object, outer.get());
    // The exception leaves the block while use_inner is alive, so its destructor has to restore
    // outer during unwinding.
    try {
      global_object_guard use_inner(inner);
      EXPECT_EQ(Quorvin_Global_Object, inner.get());
      throw std::runtime_error("unwinding");
    } catch (const std::runtime_error &) {}
    EXPECT_EQ(Quorvin_Global_Object, outer.get());
  }
  EXPECT_EQ(Quorvin_Global_Object, nullptr);
}

TEST(CxxFormat, ReordersThroughTheDesignatedTable) {
  DesignatedTable french(kFrench);
  // The arguments stay in the order of the English numbers; the translation only changes where
  // each one is printed.
  EXPECT_EQ(format("A=%1:s B=%2:d", std::string("x"), 5), "B=5 A=x");
  // A translation that reads another kind is passed over for the English text.
  EXPECT_EQ(format("%1:d files", 12), "12 files");
}

// The text of %p depends on the platform, for null as well, so the expected string comes from the
// local snprintf.
std::string Pointer(const void *p) {
  char expected[64];
  std::snprintf(expected, sizeof expected, "%p", p);
  return expected;
}

TEST(CxxFormat, ConvertsEachArgumentToWhatItsConversionReads) {
  // Integers widen to their kind with their value, signed or not.
  EXPECT_EQ(format("%1:ld %2:lld %3:jd %4:td", -1, short{-2}, -3, char{-4}), "-1 -2 -3 -4");
  // Converting -1 to the unsigned size type wraps to its largest value.
  EXPECT_EQ(format("%1:zu", -1), std::to_string(SIZE_MAX));
  // An unsigned int must be widened with zeros; extending its top bit as a sign would print a far
  // larger number.
  EXPECT_EQ(format("%1:llu", 4294967295u), "4294967295");
  EXPECT_EQ(format("%1:lld", LLONG_MIN), std::to_string(LLONG_MIN));
  // %hhd keeps the low 8 bits: 300 - 256 = 44. The bool and the char print as their integer
  // values.
  EXPECT_EQ(format("%1:hhd %2:d %3:d", 300, true, 'A'), "44 1 65");
  // Characters, floating numbers, texts and pointers.
  EXPECT_EQ(format("%1:c%2:lc%3:C", 'a', L'b', U'c'), "abc");
  EXPECT_EQ(format("%1:.2f %2:.2Lf %3:.1Lf", 1.5f, 2.25, 3.5L), "1.50 2.25 3.5");
  // No NUL follows the "abc" of this view, so the output is right only if the view's length is
  // used.
  const std::string_view cut = std::string_view("abcdef").substr(0, 3);
  EXPECT_EQ(format("%1:s|%2:s|%3:s", cut, "lit", std::string("str")), "abc|lit|str");
  EXPECT_EQ(format("%1:ls|%2:S|%3:ls", L"wide", std::wstring(L"w"), std::wstring_view(L"xyz").substr(1)),
            "wide|w|yz");
  // With no NUL in the array, its bound is what must stop the reading.
  const char unterminated[3] = {'a', 'b', 'c'};
  EXPECT_EQ(format("%1:s|", unterminated), "abc|");
  int value = 0;
  const char *no_text = nullptr;
  EXPECT_EQ(format("%1:p %2:p %3:p", &value, nullptr, no_text),
            Pointer(&value) + " " + Pointer(nullptr) + " " + Pointer(nullptr));
  // Stars take their ints before the argument of their conversion.
  EXPECT_EQ(format("[%1:*d] [%2:-*.*f]", 5, 42, 6, 1, 2.71), "[   42] [2.7   ]");
}

TEST(CxxFormat, HasNoLimitOfLength) {
  const std::string long_text(100000, 'x');
  EXPECT_EQ(format("<%1:s>", long_text), "<" + long_text + ">");
}

TEST(CxxFormatTo, WritesWhatFitsAndReturnsTheFullLength) {
  // The result "abcdef=12" has 9 characters; 7 of them and a NUL fit, and the return value still
  // counts all 9.
  char buffer[8] = "unused";
  EXPECT_EQ(format_to(buffer, "%1:s=%2:d", "abcdef", 12), 9u);
  EXPECT_STREQ(buffer, "abcdef=");
  EXPECT_EQ(format_to(buffer, "%1:d", 7), 1u);
  EXPECT_STREQ(buffer, "7");
  // With an empty buffer nothing is stored, and the call only measures the text.
  EXPECT_EQ(format_to({}, "%1:s", "measured"), 8u);
}

TEST(CxxFormat, ThrowsWhereTheLibraryFails) {
  // A NUL from %c ends the formatted arguments early: the library fails.
  EXPECT_THROW(format("%1:c%2:s", 0, "x"), format_error);
  char buffer[16];
  EXPECT_THROW(format_to(buffer, "%1:c%2:s", 0, "x"), format_error);
  // The type const char * fits %s, so only the run of the call can find the null; under %p the
  // same pointer is printed.
  const char *no_text = nullptr;
  EXPECT_THROW(format("%1:s", no_text), format_error);
}

TEST(CxxRuntime, FormatsATextThatFits) {
  DesignatedTable french(kFrench);
  const std::string english = "A=%1:s B=%2:d";
  EXPECT_EQ(format(runtime(english), "x", 5), "B=5 A=x");
  char buffer[4];
  EXPECT_EQ(format_to(buffer, runtime(english.c_str()), "x", 5), 7u);
}

// Returns the message of the format_error that the call throws. If nothing is thrown, the text
// "(formatted)" comes back and the comparison fails with a readable value.
template <class... Args> std::string RuntimeError(const char *english, const Args &...args) {
  try {
    format(runtime(english), args...);
  } catch (const format_error &e) {
    return e.what();
  }
  return "(formatted)";
}

TEST(CxxRuntime, ReportsEachMismatchInsteadOfFormatting) {
  EXPECT_EQ(RuntimeError("%1:s", 5), "quorvin: argument 1 needs narrow string, not the type passed");
  EXPECT_EQ(RuntimeError("%1:s %2:d", "a", 1LL), "quorvin: argument 2 needs int, not the type passed");
  // Number 2 is a gap and takes no argument, so "b" goes to number 3, and the message names that
  // number, not the position in the call.
  EXPECT_EQ(RuntimeError("%1:s %3:Lf", "a", "b"),
            "quorvin: argument 3 needs long double, not the type passed");
  EXPECT_EQ(RuntimeError("%1:c", 1.0), "quorvin: argument 1 needs character or int, not the type passed");
  // A star takes its int before the value, so 1.0 lands on the star here.
  EXPECT_EQ(RuntimeError("%1:*d", 1.0, 2), "quorvin: argument 1: its star needs an int");
  EXPECT_EQ(RuntimeError("%1:s %2:d", "a"), "quorvin: the text reads 2 arguments, the call passes 1");
  // The star counts as an argument too: width and value make 2.
  EXPECT_EQ(RuntimeError("%1:*d", 2), "quorvin: the text reads 2 arguments, the call passes 1");
  int count = 0;
  EXPECT_EQ(RuntimeError("ab%1:n", &count), "quorvin: argument 1: %n is refused");
  // Still zero: the refusal comes before anything is stored through the pointer.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(RuntimeError("50% done", 1),
            "quorvin: malformed specifier at byte 3 of \"50% done\": '%' is followed by neither '%' nor "
            "an argument number");
  // Bytes count from 1: "%1:d" takes 1 to 4 and the space 5, so the second '%' is byte 6.
  EXPECT_EQ(RuntimeError("%1:d %2:hs", 1, "a"),
            "quorvin: malformed specifier at byte 6 of \"%1:d %2:hs\": the size prefix does not fit the "
            "conversion character");
  EXPECT_EQ(RuntimeError(nullptr), "quorvin: null English text");
}

}  // namespace
}  // namespace quorvin::testing
