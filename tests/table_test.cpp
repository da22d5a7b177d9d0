// Loading, looking up and releasing a table through the public interface.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "quorvin.h"
#include "support/reference_reader.h"
#include "support/table_pairs.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

TEST(Create, MissingFileGivesNull) {
  TempFile dir("");
  EXPECT_EQ(QuorvinCreate((dir.directory() / "absent.txt").string().c_str()), nullptr);
}

TEST(Create, NullNameReadsLangTxtInTheCurrentDirectory) {
  TempFile file(PairRecord("Hello", "Bonjour"), "lang.txt");
  auto previous = std::filesystem::current_path();
  std::filesystem::current_path(file.directory());
  TranslationTable *table = QuorvinCreate(nullptr);
  std::filesystem::current_path(previous);
  ASSERT_NE(table, nullptr);
  EXPECT_STREQ(QuorvinFind(table, "Hello"), "Bonjour");
  QuorvinDestroy(table);
}

TEST(Create, FileCanBeRemovedOnceLoaded) {
  auto file = std::make_unique<TempFile>(PairRecord("Hello", "Bonjour"));
  TranslationTable *table = QuorvinCreate(file->path());
  file.reset();  // fails on platforms that lock open files if it were still open
  EXPECT_STREQ(QuorvinFind(table, "Hello"), "Bonjour");
  QuorvinDestroy(table);
}

class FindInTable : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = std::make_unique<TempFile>(
        PairRecord("Open", "Ouvrir") + PairRecord("Open file", "Ouvrir le fichier") +
        PairRecord("Save %1:s", "Enregistrer %1:s") + PairRecord("\xE9t\xE9", "summer") +
        PairRecord("zebra",
                   "z\xE8"
                   "bre"));
    table_ = QuorvinCreate(file_->path());
    ASSERT_NE(table_, nullptr);
  }
  void TearDown() override { QuorvinDestroy(table_); }

  std::unique_ptr<TempFile> file_;
  TranslationTable *table_ = nullptr;
};

TEST_F(FindInTable, ReturnsTheTranslation) {
  EXPECT_STREQ(QuorvinFind(table_, "Open"), "Ouvrir");
  EXPECT_STREQ(QuorvinFind(table_, "Open file"), "Ouvrir le fichier");
  EXPECT_STREQ(QuorvinFind(table_, "Save %1:s"), "Enregistrer %1:s");
  EXPECT_STREQ(QuorvinFind(table_, "\xE9t\xE9"), "summer");
}

TEST_F(FindInTable, AnswersAMissingTextWithTheCallersOwnPointer) {
  for (const char *english : {"open", "Open ", "Open fil", "Save %1:d", "Save %2:s", "", "zebras", "\xFF"}) {
    EXPECT_EQ(QuorvinFind(table_, english), english) << english;
  }
}

TEST_F(FindInTable, OrdersEntriesByUnsignedBytes) {
  Pairs pairs = TablePairs(table_);
  ASSERT_EQ(pairs.size(), 5u);
  EXPECT_EQ(pairs[0].first, "Open");  // a prefix sorts before its extensions
  EXPECT_EQ(pairs[1].first, "Open file");
  EXPECT_EQ(pairs[2].first, "Save %1:s");
  EXPECT_EQ(pairs[3].first, "zebra");
  EXPECT_EQ(pairs[4].first, "\xE9t\xE9");  // 0xE9 sorts after z
}

TEST(Find, NullTableAnswersWithTheArgument) {
  const char *english = "Hello";
  EXPECT_EQ(QuorvinFind(nullptr, english), english);
  EXPECT_EQ(QuorvinFind(nullptr, nullptr), nullptr);
}

TEST(Find, NullTextGivesNullAndDestroyingNullLeavesTablesAlone) {
  TempFile file(PairRecord("Hello", "Bonjour"));
  TranslationTable *table = QuorvinCreate(file.path());
  EXPECT_EQ(QuorvinFind(table, nullptr), nullptr);
  QuorvinDestroy(nullptr);  // does nothing: the live table still answers
  EXPECT_STREQ(QuorvinFind(table, "Hello"), "Bonjour");
  QuorvinDestroy(table);
}

TEST(Find, EmptyTableAnswersEveryTextWithItself) {
  TempFile file("no headers here\n");
  TranslationTable *table = QuorvinCreate(file.path());
  ASSERT_NE(table, nullptr);
  const char *english = "Hello";
  EXPECT_EQ(QuorvinFind(table, english), english);
  QuorvinDestroy(table);
}

TEST(Find, FindsEveryPairOfALargeFile) {
  // 150 pairs make the entry array grow past its first 100 entries; texts
  // that share long prefixes make the search compare beyond eight bytes.
  std::string file;
  for (int i = 0; i < 150; ++i) {
    const std::string n = std::to_string(i * 7919 % 150);
    file += PairRecord("Message number " + n, "Nachricht " + n);
  }
  TempFile fixture(file);
  TranslationTable *table = QuorvinCreate(fixture.path());
  for (int i = 0; i < 150; ++i) {
    std::string english = "Message number " + std::to_string(i);
    EXPECT_EQ(QuorvinFind(table, english.c_str()), "Nachricht " + std::to_string(i));
  }
  EXPECT_EQ(TablePairs(table).size(), 150u);
  QuorvinDestroy(table);
}

TEST(Create, FilesOfShortPairsOutgrowTheEntriesTheirSizeSuggests) {
  // The entry array is first sized from the file for pairs of ordinary
  // length; these take about half of that, so the array grows on from there.
  std::string file;
  for (int i = 0; i < 3000; ++i) file += PairRecord(std::to_string(i * 7 % 3000), std::to_string(i));
  bool loaded = false;
  const Pairs pairs = LoadPairs(file, &loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(pairs.size(), 3000u);
  EXPECT_EQ(pairs, ReferenceLoad(file));
}

TEST(Find, ShortAndLongTextsWithTheSamePrefix) {
  TempFile file(PairRecord("abcdefg", "7") + PairRecord("abcdefgh", "8") + PairRecord("abcdefghi", "9") +
                PairRecord("abc", "3") + PairRecord("abcdefgh\x01", "8+1"));
  TranslationTable *table = QuorvinCreate(file.path());
  EXPECT_STREQ(QuorvinFind(table, "abc"), "3");
  EXPECT_STREQ(QuorvinFind(table, "abcdefg"), "7");
  EXPECT_STREQ(QuorvinFind(table, "abcdefgh"), "8");
  EXPECT_STREQ(QuorvinFind(table, "abcdefghi"), "9");
  EXPECT_STREQ(QuorvinFind(table, "abcdefgh\x01"), "8+1");
  const char *near = "abcdefgh\x02";
  EXPECT_EQ(QuorvinFind(table, near), near);
  QuorvinDestroy(table);
}

TEST(Create, TextsLongerThanTheFileStillFit) {
  // The table makes room for the file's size at once; empty translated
  // blocks (which take their English texts) and line-number prefixes make
  // the texts outgrow it, and the table must grow on from there.
  std::string file = ":OPTIONS:\nlinenum\n\n";
  for (int i = 0; i < 300; ++i) file += PairRecord("Entry " + std::to_string(i) + " with some text", "");
  bool loaded = false;
  const Pairs pairs = LoadPairs(file, &loaded);
  ASSERT_TRUE(loaded);
  std::size_t text_bytes = 0;
  for (const auto &[english, translated] : pairs) text_bytes += english.size() + translated.size() + 2;
  ASSERT_GT(text_bytes, file.size());
  EXPECT_EQ(pairs, ReferenceLoad(file));
}

}  // namespace
}  // namespace quorvin::testing
