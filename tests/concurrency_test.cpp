// Many threads translating and formatting through one table at once, every
// result checked.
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
  Quorvin_Global_Object = table;

  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < kPairs; ++i) {
          int k = (i * 7 + t * 131) % kPairs;
          std::string english = English(k), missing = english + "!";
          if (QuorvinFind(table, english.c_str()) != Translated(k)) ++wrong;
          if (QuorvinFind(table, missing.c_str()) != missing.c_str()) ++wrong;
          std::string expected =
              "Eintrag " + std::to_string(k) + ": " + std::to_string(t) + " Dateien bei Ann";
          char out[128];
          int n = (i & 1) ? QuorvinFormat(out, EnglishFormat(k).c_str(), "Ann", t)
                          : FormatBounded(out, sizeof out, EnglishFormat(k).c_str(), "Ann", t);
          if (n != static_cast<int>(expected.size()) || out != expected) ++wrong;
        }
      }
    });
  }
  for (auto &thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  Quorvin_Global_Object = nullptr;
  QuorvinDestroy(table);
}

}  // namespace
}  // namespace quorvin::testing
