// Every allocation of a load, failed in turn: the load never crashes or
// leaks, and ends as the format promises: no table when the table itself
// cannot be had, otherwise a table whose every text is one that a failure
// at that point may give.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "quorvin.h"
#include "support/fault_alloc.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

const char kFile[] =
    ":OPTIONS:\nlinenum\n\n"
    ":ENGLISH:\nHello\nWorld\n\n"
    ":TRANSLATED:\nBonjour\nle monde\n\n"
    ":ENGLISH:\nEmpty\n\n"
    ":TRANSLATED:\n\n"
    ":ENGLISH:\nBye\n\n"
    ":TRANSLATED:\nAu revoir\n\n";

// What a lookup may give when some allocation of the load failed: the full
// result, the text without its line-number prefix (the prefix could not be
// allocated or the options block was lost), the English text copied in for a
// translated block that lost its text (with or without a prefix), or the
// English text itself (the pair was lost).
const std::map<std::string, std::set<std::string>> kOutcomes = {
    {"Hello World", {"11: Bonjour le monde", "Bonjour le monde", "Hello World", "9: Hello World", "10: Hello World"}},
    {"Empty", {"16: Empty", "Empty"}},
    {"Bye", {"22: Au revoir", "Au revoir", "Bye", "21: Bye"}},
};

TEST(AllocationFailure, EveryFailureDuringALoadEndsSoundly) {
  TempFile file(kFile);
  std::set<std::string> seen_for_hello;
  std::size_t runs = SweepAllocationFailures(
      [&] {
        TranslationTable *table = QuorvinCreate(file.path());
        bool failed_early = AllocationsMade() <= 2 && FailureHappened();
        EXPECT_EQ(table == nullptr, failed_early);
        for (const auto &[english, allowed] : kOutcomes) {
          std::string result = QuorvinFind(table, english.c_str());
          EXPECT_TRUE(allowed.count(result)) << english << " gave " << result;
          if (english == "Hello World") seen_for_hello.insert(result);
        }
        QuorvinDestroy(table);
      },
      [&](long k) { EXPECT_EQ(LiveBlocks(), 0u) << "leak after failing allocation " << k; });
  EXPECT_GT(runs, 8u);
  // The sweep reached the full result and some of the degraded ones.
  EXPECT_TRUE(seen_for_hello.count("11: Bonjour le monde"));
  EXPECT_TRUE(seen_for_hello.count("Hello World"));
}

TEST(AllocationFailure, CopyingTheEnglishForAnEmptyBlockEndsTheLoad) {
  // B's English text is longer than any block before it, so copying it for
  // its empty translated block needs memory of its own. When that fails, the
  // pairs before it are kept and none after it is read.
  const std::string b(200, 'B');
  TempFile file(":ENGLISH:\nA\n\n:TRANSLATED:\nX\n\n:ENGLISH:\n" + b + "\n" + b + "\n\n:TRANSLATED:\n\n"
                ":ENGLISH:\nC\n\n:TRANSLATED:\nZ\n\n");
  const std::string b_text = b + " " + b;
  bool saw_the_cut = false;
  SweepAllocationFailures(
      [&] {
        TranslationTable *table = QuorvinCreate(file.path());
        if (table && std::string(QuorvinFind(table, "A")) == "X" && QuorvinFind(table, b_text.c_str()) == b_text.c_str() &&
            std::string(QuorvinFind(table, "C")) == "C") {
          saw_the_cut = true;
        }
        QuorvinDestroy(table);
      },
      [](long) { EXPECT_EQ(LiveBlocks(), 0u); });
  EXPECT_TRUE(saw_the_cut);
}

}  // namespace
}  // namespace quorvin::testing
