// Many threads translating through one table at once, every result checked.
// The table is read-only after loading, so this needs no lock; the
// ThreadSanitizer build runs it to show that nothing races.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "quorvin.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

constexpr int kPairs = 2000;
constexpr int kThreads = 16;

std::string English(int i) { return "Message " + std::to_string(i) + " of the application"; }
std::string Translated(int i) { return "Nachricht " + std::to_string(i); }

TEST(Concurrency, ThreadsLookUpThroughOneTable) {
  std::string file;
  for (int i = 0; i < kPairs; ++i) {
    file += ":ENGLISH:\n" + English(i) + "\n\n:TRANSLATED:\n" + Translated(i) + "\n\n";
  }
  TempFile fixture(file);
  TranslationTable *table = QuorvinCreate(fixture.path());
  ASSERT_NE(table, nullptr);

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
        }
      }
    });
  }
  for (auto &thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  QuorvinDestroy(table);
}

}  // namespace
}  // namespace quorvin::testing
