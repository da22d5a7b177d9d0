// Many threads translating and formatting through one table at once, and two
// threads each formatting through a table of its own, every result checked.
// The table is read-only after loading, so this needs no lock; the
// ThreadSanitizer build runs it to show that nothing races.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "quorvin.h"
#include "support/format_bounded.h"
#include "support/table_pairs.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

// Runs two stress tests in which each worker works out the expected strings itself and counts
// mismatches in an atomic, read once the threads are joined. The first builds 4,000 pairs from the
// four text functions below and designates its table through Quorvin_Global_Object, for the format
// calls that name none. The second leaves that pointer null and hands a table to each call. Tables
// are created before the threads start and destroyed after the last join.
constexpr int kPairs = 2000;
constexpr int kThreads = 16;

std::string English(int i) { return "Message " + std::to_string(i) + " of the application"; }
std::string Translated(int i) { return "Nachricht " + std::to_string(i); }

// Messages whose translations reorder their two arguments.
std::string EnglishFormat(int i) { return "Item " + std::to_string(i) + ": %1:s has %2:d files"; }
std::string TranslatedFormat(int i) { return "Eintrag " + std::to_string(i) + ": %2:d Dateien bei %1:s"; }

TEST(Concurrency, ThreadsLookUpAndFormatThroughOneTable) {
  std::string file;
  for (int i = 0; i < kPairs; ++i) {
    file += PairRecord(English(i), Translated(i));
    file += PairRecord(EnglishFormat(i), TranslatedFormat(i));
  }
  TempFile fixture(file);
  TranslationTable *table = QuorvinCreate(fixture.path());
  ASSERT_NE(table, nullptr);
  // Set before a thread starts, because the format calls below take no table argument and the
  // workers rely on this pointer without a lock.
  Quorvin_Global_Object = table;

  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < kPairs; ++i) {
          // 7 shares no factor with 2,000, so a round visits each pair once; 131 shifts the start
          // per thread. Thread 0 begins with 0, 7, 14 and thread 1 with 131, 138, 145.
          int k = (i * 7 + t * 131) % kPairs;
          std::string english = English(k), missing = english + "!";
          if (QuorvinFind(table, english.c_str()) != Translated(k)) ++wrong;
          // Compares pointers, not text: a miss must hand back the caller's own string.
          if (QuorvinFind(table, missing.c_str()) != missing.c_str()) ++wrong;
          std::string expected =
              "Eintrag " + std::to_string(k) + ": " + std::to_string(t) + " Dateien bei Ann";
          char out[128];
          // Odd and even i alternate between two entry points. t fills %2, which the translation
          // puts first: for k = 3, thread 5 expects "Eintrag 3: 5 Dateien bei Ann".
          int n = (i & 1) ? QuorvinFormat(out, EnglishFormat(k).c_str(), "Ann", t)
                          : FormatBounded(out, sizeof out, EnglishFormat(k).c_str(), "Ann", t);
          if (n != static_cast<int>(expected.size()) || out != expected) ++wrong;
        }
      }
    });
  }
  for (auto &thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  // Cleared before the table is destroyed, so that the pointer never dangles; the next test also
  // requires it to be null.
  Quorvin_Global_Object = nullptr;
  QuorvinDestroy(table);
}

TEST(Concurrency, TwoTablesInTwoThreadsEachFormatThroughItsOwn) {
  // No table is designated: each thread formats through the table it holds,
  // as a plug-in or a worker does, while the other formats through its own.
  const char *english = "%1:s has %2:d file", *plural = "%1:s has %2:d files";
  TempFile french(":PLURAL-FORMS:\nnplurals=2; plural=(n > 1);\n\n" + PairRecord("Open %1:s", "Ouvrir %1:s") +
                  ":ENGLISH:\n" + english +
                  "\n\n:TRANSLATED:\n%2:d fichier pour %1:s\n\n:PLURAL:\n"
                  "%2:d fichiers pour %1:s\n\n");
  TempFile german(PairRecord("Open %1:s", "%1:s öffnen") + ":ENGLISH:\n" + english +
                  "\n\n:TRANSLATED:\n%1:s hat %2:d Datei\n\n:PLURAL:\n%1:s hat %2:d Dateien\n\n");
  TranslationTable *tables[] = {QuorvinCreate(french.path()), QuorvinCreate(german.path())};
  ASSERT_NE(tables[0], nullptr);
  ASSERT_NE(tables[1], nullptr);
  ASSERT_EQ(Quorvin_Global_Object, nullptr);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&, t] {
      const TranslationTable *own = tables[t];
      for (int i = 0; i < 20000; ++i) {
        const std::string name = "n" + std::to_string(i % 97);
        // Covers 0, 1 and 2, since the two tables disagree on 0: n > 1 gives "0 fichier", while
        // the German file, without a plural header, gives "0 Dateien".
        const auto n = static_cast<unsigned long>(i % 3);
        const std::string open = t == 0 ? "Ouvrir " + name : name + " öffnen";
        const std::string count = std::to_string(n);
        const std::string files = t == 0 ? count + (n > 1 ? " fichiers pour " : " fichier pour ") + name
                                         : name + " hat " + count + (n == 1 ? " Datei" : " Dateien");
        char out[64];
        if (QuorvinFormatFrom(own, out, sizeof out, "Open %1:s", name.c_str()) !=
                static_cast<int>(open.size()) ||
            out != open) {
          ++wrong;
        }
        // n goes in twice: as unsigned long to select the form, and as the int that %2:d formats.
        if (QuorvinFormatPluralFrom(own, out, sizeof out, english, plural, n, name.c_str(),
                                    static_cast<int>(n)) != static_cast<int>(files.size()) ||
            out != files) {
          ++wrong;
        }
      }
    });
  }
  for (auto &thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(Quorvin_Global_Object, nullptr);
  for (TranslationTable *table : tables) QuorvinDestroy(table);
}

}  // namespace
}  // namespace quorvin::testing
