// Files that name their code page, and texts of any length: the :CHARSET:
// block and the UTF-8 byte order mark as QuorvinCharset reports them, the
// joined blocks of ":+" headers, and what a reader from before them makes of
// the same files.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "quorvin.h"
#include "support/reference_reader.h"
#include "support/table_pairs.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

using namespace std::string_literals;

const std::string kBom = "\xEF\xBB\xBF";

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

struct CodePageCase {
  const char *name;
  std::string file;
  std::optional<std::string> charset;  // what QuorvinCharset gives
  Pairs expected;
};

void PrintTo(const CodePageCase &c, std::ostream *os) { *os << c.name; }

const CodePageCase kCases[] = {
    {"NoDeclaration", PairRecord("Open", "Ouvrir"), std::nullopt, {{"Open", "Ouvrir"}}},
    {"NamedAsWritten",
     ":CHARSET:\nCP1251\n\n" + PairRecord("Open", "\xCE\xF2\xEA\xF0\xFB\xF2\xFC"),
     "CP1251",
     {{"Open", "\xCE\xF2\xEA\xF0\xFB\xF2\xFC"}}},
    {"HeaderInAnyCaseWithAComment", ":charset: the translator's\nutf-8\n\n", "utf-8", {}},
    {"LastBlockWinsEvenAfterThePairs",
     ":CHARSET:\nCP1252\n\n" + PairRecord("Open", "Ouvrir") + ":CHARSET:\nUTF-8\n\n",
     "UTF-8",
     {{"Open", "Ouvrir"}}},
    {"LastBlockWithoutTextNamesNone", ":CHARSET:\nUTF-8\n\n:CHARSET:\n\n", std::nullopt, {}},
    {"UnknownNameAsWritten", ":CHARSET:\nKLINGON-8\n\n", "KLINGON-8", {}},
    {"NameJoinedAndUnescapedAsAnyBlock", ":CHARSET:\nISO-\\070859-5\n\n", "ISO-8859-5", {}},
    {"ByteOrderMarkBeforeTheFirstHeader",
     kBom + PairRecord("Open", "\xD0\x9E\xD1\x82\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C"),
     "UTF-8",
     {{"Open", "\xD0\x9E\xD1\x82\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C"}}},
    {"ByteOrderMarkAndABlock", kBom + ":CHARSET:\nCP1252\n\n", "CP1252", {}},
    {"ByteOrderMarkOnlyAtTheStart",
     PairRecord("Open", "Ouvrir") + kBom + ":ENGLISH:\nQuit\n\n:TRANSLATED:\nQuitter\n\n",
     std::nullopt,
     {{"Open", "Ouvrir"}}},
    {"ByteOrderMarkAlone", kBom, "UTF-8", {}},
    {"CodePageBlockEndsAPairsForms",
     ":ENGLISH:\nfile\n\n:TRANSLATED:\nfichier\n\n:CHARSET:\nUTF-8\n\n:PLURAL:\nfichiers\n\n",
     "UTF-8",
     {{"file", "fichier"}}},
    {"JoinedLinesHaveNoSpaceBetweenThem",
     ":ENGLISH:\nA long text\n\n:+TRANSLATED:\n\xE9\x95\xB7\xE3\x81\x84\n\xE6\x96\x87\n\\040and more\n\n",
     std::nullopt,
     {{"A long text", "\xE9\x95\xB7\xE3\x81\x84\xE6\x96\x87 and more"}}},
    {"JoinedHeadersInAnyCaseForEveryBlock",
     ":+english: a comment\nQu\nit\n\n:+Translated:\nQuit\nter\n\n",
     std::nullopt,
     {{"Quit", "Quitter"}}},
    {"JoinedLineKeepsItsEscapesToItself",
     ":+ENGLISH:\nkey\n\n:+TRANSLATED:\nend\\\nnext\\n\n\n",
     std::nullopt,
     {{"key", "end\\\nnext\n"}}},
    {"JoinedBlockEndsAtItsBlankLine",
     ":+ENGLISH:\nkey\n\n:+TRANSLATED:\nvalue\n\ncomment\n",
     std::nullopt,
     {{"key", "value"}}},
    {"PlusAloneIsNoHeader", ":+:\n" + PairRecord("Open", "Ouvrir"), std::nullopt, {{"Open", "Ouvrir"}}},
};

class CodePageFile : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageFile, GivesItsCodePageAndPairs) {
  const CodePageCase &c = GetParam();
  TempFile file(c.file);
  TranslationTable *table = QuorvinCreate(file.path());
  ASSERT_NE(table, nullptr);
  const char *charset = QuorvinCharset(table);
  EXPECT_EQ(charset ? std::optional<std::string>(charset) : std::nullopt, c.charset);
  EXPECT_EQ(TablePairs(table), c.expected);
  const ReferenceTable reference = ReferencePluralLoad(c.file);
  EXPECT_EQ(reference.charset, c.charset) << "the reference reading agrees";
  EXPECT_EQ(ReferenceLoad(c.file), c.expected);
  QuorvinDestroy(table);
}

// The file as a reader from before code pages reads it, with nothing of it
// changed but the new headers: a byte order mark goes, and each :CHARSET:
// or ":+" header line becomes a comment line (its block's lines, outside any
// block then, are comments too), so that the line numbers stay.
std::string WithoutNewHeaders(std::string file) {
  if (file.starts_with(kBom)) file.erase(0, kBom.size());
  std::size_t at = 0;
  do {
    std::string start = file.substr(at, 9);
    for (char &c : start) c = LowerAscii(c);
    if (start == ":charset:" || start.starts_with(":+")) file[at] = '#';
    at = file.find('\n', at);
  } while (at++ != std::string::npos);
  return file;
}

TEST_P(CodePageFile, WithoutItsNewHeadersLoadsWhatAnOldReaderLoads) {
  const CodePageCase &c = GetParam();
  const std::string old = WithoutNewHeaders(c.file);
  EXPECT_EQ(LoadPairs(old), ReferenceLoad(old, ReferenceHeaders::kWithoutCodePages));
  // To an old reader the new headers were comment lines already (a byte
  // order mark hides the header of the first line from it).
  if (!c.file.starts_with(kBom)) {
    EXPECT_EQ(ReferenceLoad(old, ReferenceHeaders::kWithoutCodePages),
              ReferenceLoad(c.file, ReferenceHeaders::kWithoutCodePages));
  }
}

TEST_P(CodePageFile, GivesAnOldReaderNoWrongText) {
  // An old reader has fewer pairs (it misses a pair after a byte order
  // mark, or one written in joined blocks), never another translation.
  const CodePageCase &c = GetParam();
  const Pairs now = ReferenceLoad(c.file);
  for (const auto &[english, translated] : ReferenceLoad(c.file, ReferenceHeaders::kWithoutCodePages)) {
    bool same = false;
    for (const auto &pair : now) same = same || pair == std::pair(english, translated);
    EXPECT_TRUE(same) << english << " gives " << translated;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, CodePageFile, ::testing::ValuesIn(kCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(CodePage, NoTableHasNoCodePage) { EXPECT_EQ(QuorvinCharset(nullptr), nullptr); }

// A Japanese text of 2,000 bytes without a space (Japanese sets none), in
// joined lines of 240 bytes that never cut a character.
TEST(JoinedBlock, HoldsA2000ByteJapaneseText) {
  std::string text;
  while (text.size() < 2000)
    text += "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82";
  text.resize(1998);
  std::string file = ":CHARSET:\nUTF-8\n\n:ENGLISH:\nA long message\n\n:+TRANSLATED:\n";
  for (std::size_t at = 0; at < text.size(); at += 240) file += text.substr(at, 240) + "\n";
  file += "\n" + PairRecord("After", "\xE5\xBE\x8C");
  EXPECT_EQ(LoadPairs(file), (Pairs{{"A long message", text}, {"After", "\xE5\xBE\x8C"}}));
  // Read the old way, the same lines are cut into a wrong text: a reader
  // from before finds no pair for the long message at all.
  EXPECT_EQ(ReferenceLoad(file, ReferenceHeaders::kWithoutCodePages), (Pairs{{"After", "\xE5\xBE\x8C"}}));
}

}  // namespace
}  // namespace quorvin::testing
