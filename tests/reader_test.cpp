// The translation file format, case by case: each row is a file and the
// table that loading it gives.
#include <gtest/gtest.h>

#include <string>

#include "support/table_pairs.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

using namespace std::string_literals;

struct FileCase {
  const char *name;
  // A std::string rather than a C string, since rows with a NUL inside the file build it with the
  // s suffix; a plain literal would stop at that NUL.
  std::string file;
  Pairs expected;
};

// GoogleTest finds this by argument lookup and prints the row's name for a failing case, instead
// of a dump of the struct's bytes.
void PrintTo(const FileCase &c, std::ostream *os) { *os << c.name; }

class ReaderCase : public ::testing::TestWithParam<FileCase> {};

TEST_P(ReaderCase, LoadsTheExpectedPairs) {
  // Tells an empty table from a failed load: rows such as EmptyFile expect no pairs and would pass
  // on the first check alone.
  bool loaded = false;
  EXPECT_EQ(LoadPairs(GetParam().file, &loaded), GetParam().expected);
  EXPECT_TRUE(loaded);
}

// The longest piece of a line that the reader takes at once, so one byte more or less moves the
// cut.
const std::string k255(255, 'a');

// Lines join with one added space and keep their own: "Hello " and "World" give two spaces between
// them. A piece holds 255 bytes, counting the line feed if it fits. After 255 letters the line
// feed is left over and reads as a blank line, which ends the block, so "after" is lost; with 256
// letters the rest is "b" and its line feed, joined as a second piece. CR LF counts as one byte,
// so 254 letters and CR LF fill one piece exactly and "B" still joins.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ReaderCase,
    ::testing::Values(
        FileCase{"OnePair", ":ENGLISH:\nHello\n\n:TRANSLATED:\nBonjour\n\n", {{"Hello", "Bonjour"}}},
        FileCase{"NoHeaders", "Hello\nBonjour\n\n", {}}, FileCase{"EmptyFile", "", {}},
        FileCase{"HeadersInAnyCaseWithComments",
                 ":english: greeting\nHello\n\n:Translated:fr\nBonjour\n\n",
                 {{"Hello", "Bonjour"}}},
        FileCase{"HeaderMustStartTheLine", " :ENGLISH:\nHello\n\n:TRANSLATED:\nBonjour\n\n", {}},
        FileCase{"OnlyAToZFold", ":ENGLISH\xC9:\nHello\n\n:TRANSLATED:\nBonjour\n\n", {}},
        FileCase{"TranslatedBeforeAnyEnglish",
                 ":TRANSLATED:\nLost\n\n:ENGLISH:\nHello\n\n:TRANSLATED:\nBonjour\n\n",
                 {{"Hello", "Bonjour"}}},
        FileCase{"EnglishWithoutText", ":ENGLISH:\n\nHello\n\n:TRANSLATED:\nBonjour\n\n", {}},
        FileCase{"SecondEnglishReplacesFirst",
                 ":ENGLISH:\nOne\n\n:ENGLISH:\nTwo\n\n:TRANSLATED:\nDeux\n\n",
                 {{"Two", "Deux"}}},
        FileCase{"TranslatedTwiceUsesEnglishOnce",
                 ":ENGLISH:\nOne\n\n:TRANSLATED:\nUn\n\n:TRANSLATED:\nEins\n\n",
                 {{"One", "Un"}}},
        FileCase{
            "EmptyTranslatedCopiesEnglish", ":ENGLISH:\nHello\n\n:TRANSLATED:\n\n", {{"Hello", "Hello"}}},
        FileCase{"EmptyTranslatedAtEndOfFile", ":ENGLISH:\nHello\n\n:TRANSLATED:\n", {{"Hello", "Hello"}}},
        FileCase{"LinesJoinWithOneSpace",
                 ":ENGLISH:\nHello \nWorld\n\n:TRANSLATED:\nSalut\n\n",
                 {{"Hello  World", "Salut"}}},
        FileCase{
            "BlankMeansWhitespaceOnly", ":ENGLISH:\nA\n \t\v\f\r\nB\n\n:TRANSLATED:\nX\n\n", {{"A", "X"}}},
        FileCase{
            "LastLineWithoutNewline", ":ENGLISH:\nHello\n\n:TRANSLATED:\nBon\njour", {{"Hello", "Bon jour"}}},
        FileCase{
            "LastBlockWithNewline", ":ENGLISH:\nHello\n\n:TRANSLATED:\nBonjour\n", {{"Hello", "Bonjour"}}},
        FileCase{"CrLfReadsAsLf",
                 ":ENGLISH:\r\nHello\r\nWorld\r\n\r\n:TRANSLATED:\r\nSalut\r\n\r\n",
                 {{"Hello World", "Salut"}}},
        FileCase{"LoneCrIsKeptThenDropped", ":ENGLISH:\nHel\rlo\n\r\n:TRANSLATED:\nX\n\n", {{"Hello", "X"}}},
        FileCase{"CtrlZEndsTheFile",
                 ":ENGLISH:\nHello\n\n:TRANSLATED:\nBon\x1ajour\n\n:ENGLISH:\nMore\n\n",
                 {{"Hello", "Bon"}}},
        FileCase{"NulEndsTheLine", ":ENGLISH:\nHel\0lo\nWorld\n\n:TRANSLATED:\nX\n\n"s, {{"Hel World", "X"}}},
        FileCase{
            "LineStartingWithNulIsBlank", ":ENGLISH:\nHello\n\0junk\n:TRANSLATED:\nX\n\n"s, {{"Hello", "X"}}},
        FileCase{"HeaderWithoutBlankLineIsText", ":ENGLISH:\nHello\n:TRANSLATED:\nBonjour\n\n", {}},
        FileCase{"TextAfterEmptyBlockIsComment",
                 ":ENGLISH:\nHello\n\n:TRANSLATED:\n\nBonjour\n\n",
                 {{"Hello", "Hello"}}},
        FileCase{"LastPairOfADuplicateWins",
                 ":ENGLISH:\nA\n\n:TRANSLATED:\nfirst\n\n:ENGLISH:\nA\n\n:TRANSLATED:\nsecond\n\n"
                 ":ENGLISH:\nA\n\n:TRANSLATED:\nthird\n\n",
                 {{"A", "third"}}},
        FileCase{
            "Line255EndsTheBlock", ":ENGLISH:\n" + k255 + "\nafter\n\n:TRANSLATED:\nX\n\n", {{k255, "X"}}},
        FileCase{
            "Line256IsTwoPieces", ":ENGLISH:\n" + k255 + "b\n\n:TRANSLATED:\nX\n\n", {{k255 + " b", "X"}}},
        FileCase{"CrLfAtThePieceBoundary",
                 ":ENGLISH:\n" + k255.substr(1) + "\r\nB\n\n:TRANSLATED:\nX\n\n",
                 {{k255.substr(1) + " B", "X"}}}));

struct EscapeCase {
  // The text as it stands in the file, with its backslashes not yet decoded; mostly raw literals,
  // so that the C++ compiler does not decode them first.
  const char *block;
  std::string text;
};

class Unescape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Unescape, DecodesTheBlockText) {
  // The added line feeds matter to a block that ends in a backslash: "last\" takes in the first of
  // them and comes out as the backslash and a line feed.
  std::string file = ":ENGLISH:\nkey\n\n:TRANSLATED:\n"s + GetParam().block + "\n\n";
  // The parentheses around Pairs keep the preprocessor from splitting the macro's argument at the
  // comma inside the braces.
  EXPECT_EQ(LoadPairs(file), (Pairs{{"key", GetParam().text}})) << GetParam().block;
}

// Octal and hex escapes take at most three digits and keep the low byte: \1012 is \101, an "A",
// then "2"; \777 is 0x1FF and gives 0xFF; \x414 gives 0x14. An 8 is no octal digit, so \18 is \1
// and "8". A value whose low byte is zero ends the text, as \400 and \x100 do after "ab". Unknown
// escapes keep their backslash.
INSTANTIATE_TEST_SUITE_P(
    Escapes, Unescape,
    ::testing::Values(EscapeCase{R"(\"\'\?\\)", "\"'?\\"}, EscapeCase{R"(\a\b\f\n\r\t\v)", "\a\b\f\n\r\t\v"},
                      EscapeCase{R"(\101\1012)", "AA2"},
                      EscapeCase{R"(\18)",
                                 "\x01"
                                 "8"},
                      EscapeCase{R"(\777)", "\xFF"}, EscapeCase{R"(\x414)", "\x14"},
                      EscapeCase{R"(\x4A\x4a)", "JJ"}, EscapeCase{R"(\X41)", "\\X41"},
                      EscapeCase{R"(\xg)", "\\xg"}, EscapeCase{R"(\q)", "\\q"},
                      EscapeCase{"\\\xE9", "\\\xE9"}, EscapeCase{"tab\there", "tab\there"},
                      EscapeCase{R"(ab\0cd)", "ab"}, EscapeCase{R"(ab\400cd)", "ab"},
                      EscapeCase{R"(ab\x100cd)", "ab"}, EscapeCase{"ends\\\nnext", "ends\\\n next"},
                      EscapeCase{"last\\", "last\\\n"}));

TEST(Reader, BackslashAtTheVeryEndOfTheFileIsDropped) {
  // No line feed follows the backslash here, unlike the "last\" row above, so there is nothing for
  // it to keep.
  EXPECT_EQ(LoadPairs(":ENGLISH:\nkey\n\n:TRANSLATED:\nend\\"), (Pairs{{"key", "end"}}));
}

TEST(Reader, JoinsAVeryLongBlockInLinearTime) {
  // Copying the block once per line would take minutes here.
  std::string file = ":ENGLISH:\nkey\n\n:TRANSLATED:\n";
  // No blank line closes this block; the end of the file does.
  for (int i = 0; i < 200000; ++i) file += "word\n";
  Pairs pairs = LoadPairs(file);
  // Stops the test here if the pair is missing, since the next line indexes the first element.
  ASSERT_EQ(pairs.size(), 1u);
  // Four letters a line and a space between lines: 800000 + 199999 = 999999 bytes, with no space
  // after the last word.
  EXPECT_EQ(pairs[0].second.size(), 200000u * 5 - 1);
}

TEST(Reader, FixtureFilesWithCrLfAndLfGiveTheSameTable) {
  EXPECT_EQ(LoadPairs(ReadDataFile("crlf.txt")), LoadPairs(ReadDataFile("lf.txt")));
  // Two empty tables would also compare equal above; the count rules that out.
  EXPECT_EQ(LoadPairs(ReadDataFile("lf.txt")).size(), 3u);
}

TEST(Reader, FixtureWithCtrlZStopsThere) {
  EXPECT_EQ(LoadPairs(ReadDataFile("ctrl-z.txt")), (Pairs{{"Before", "Avant"}}));
}

TEST(Reader, FixtureWithLongCrLfLinesCutsThemInto255BytePieces) {
  // 300 bytes: two pieces. 254 bytes and CR LF: one piece. 255 bytes: a full
  // piece, and the LF after it is a blank line that ends the block.
  EXPECT_EQ(LoadPairs(ReadDataFile("long-lines.txt")),
            (Pairs{{std::string(255, 'a') + " " + std::string(45, 'a'),
                    std::string(254, 'b') + " " + std::string(255, 'c')}}));
}

}  // namespace
}  // namespace quorvin::testing
