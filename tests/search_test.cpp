// The search against the table's own contents, on random tables of several
// sizes and shapes: every English text that the table holds is found, with
// its translation, and every near miss of one (a byte changed, appended or
// removed) that the table lacks comes back as the sought text itself. The
// shapes are those that the binary search's shortcuts depend on: texts that
// share long beginnings, texts that are prefixes of others, bytes above
// 0x7F, texts longer than the search copies, the empty text, and first bytes
// that many texts share or none. Each table is searched both ways: through
// its hash side-index, and by the binary search that a table gets when the
// index's memory cannot be had. Then the index's own edges: the bytes its
// hash reads, the sizes where a slot's split between entry and tag moves,
// texts that crowd one run of slots, up to a file that defeats the index.
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "quorvin.h"
#include "support/fault_alloc.h"
#include "support/table_pairs.h"
#include "support/temp_file.h"
#include "table/search_index.h"
#include "table/table.h"

namespace quorvin::testing {
namespace {

using Random = std::mt19937;

// Bytes that a text of a translation file holds as they are.
const std::string kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,%!?";
const std::string kHighBytes = "\x80\xA0\xC3\xA9\xE2\xFF";

char ByteOf(Random &random, const std::string &alphabet) { return alphabet[random() % alphabet.size()]; }

std::string TextOf(Random &random, const std::string &alphabet, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += ByteOf(random, alphabet);
  return text;
}

// How a table's English texts are made.
struct Shape {
  const char *name;
  std::string (*make)(Random &, const std::vector<std::string> &made);
};

const Shape kShapes[] = {
    {"independent texts",
     [](Random &r, const std::vector<std::string> &) { return TextOf(r, kLetters, 1 + r() % 40); }},
    {"a few shared beginnings",
     [](Random &r, const std::vector<std::string> &) {
       static const char *const kStems[] = {"Do you want to ", "Cannot open ", "%1:s of %2:s", "The file",
                                            "T"};
       return std::string(kStems[r() % 5]) + TextOf(r, "abcde", r() % 12);
     }},
    {"prefixes of each other",
     [](Random &r, const std::vector<std::string> &made) {
       if (made.empty() || r() % 4 == 0) return TextOf(r, "ab", 1 + r() % 6);
       const std::string &base = made[r() % made.size()];
       return r() % 2 ? base + TextOf(r, "ab", 1 + r() % 3) : base.substr(0, r() % (base.size() + 1));
     }},
    {"bytes above 0x7F",
     [](Random &r, const std::vector<std::string> &) { return TextOf(r, kHighBytes + "az", 1 + r() % 14); }},
    {"beginnings past the lean's cap and past the copy",
     [](Random &r, const std::vector<std::string> &) {
       return std::string(100 + r() % 300, 'x') + TextOf(r, "xy\xE9", r() % 10);
     }},
};

// The texts as a translation file, each with a translation.
std::string FileOf(const std::vector<std::string> &english) {
  std::string bytes;
  for (std::size_t i = 0; i < english.size(); ++i) bytes += PairRecord(english[i], "t" + std::to_string(i));
  return bytes;
}

// The texts one byte away from `text`.
std::vector<std::string> NearMisses(Random &random, const std::string &text) {
  std::vector<std::string> misses = {text + ByteOf(random, kLetters), text + ByteOf(random, kHighBytes),
                                     text + "a"};
  if (text.empty()) return misses;
  const std::size_t at = random() % text.size();
  for (int delta : {1, -1, 0x80}) {
    std::string changed = text;
    changed[at] = static_cast<char>(static_cast<unsigned char>(changed[at]) + delta);
    if (changed[at] != '\0') misses.push_back(changed);
  }
  misses.push_back(text.substr(1));
  misses.push_back(text.substr(0, text.size() - 1));
  misses.push_back(text.substr(0, at) + text.substr(at + 1));
  return misses;
}

// How a test loads its table: as QuorvinCreate makes it, with its index, or
// with the allocation of its index failed, which leaves the binary search.
enum class Way { kIndexed, kBinarySearch };

const char *NameOf(Way way) { return way == Way::kIndexed ? "through the index" : "by binary search"; }

TranslationTable *Load(const char *path, Way way) {
  FailAllocation(-1);
  TranslationTable *whole = QuorvinCreate(path);
  if (way == Way::kIndexed || !whole) return whole;
  // The index is allocated near the end of the load: fail the allocations
  // from the last one back until the table comes out whole without it.
  const std::int32_t count = whole->count;
  QuorvinDestroy(whole);
  for (long k = static_cast<long>(AllocationsMade()) - 1; k >= 0; --k) {
    FailAllocation(k);
    TranslationTable *table = QuorvinCreate(path);
    FailAllocation(-1);
    if (table && table->count == count && !table->index.slots) return table;
    QuorvinDestroy(table);
  }
  ADD_FAILURE() << "no failed allocation left the table whole without its index";
  return nullptr;
}

TEST(Search, FindsEveryTextAndAnswersEveryNearMissWithItself) {
  Random random(18);
  for (const Shape &shape : kShapes) {
    for (std::size_t count : {1u, 2u, 3u, 8u, 100u, 1000u, 20000u}) {
      for (Way way : {Way::kIndexed, Way::kBinarySearch}) {
        SCOPED_TRACE(std::string(shape.name) + ", " + std::to_string(count) + " texts, " + NameOf(way));
        std::vector<std::string> english;
        for (std::size_t i = 0; i < count; ++i) english.push_back(shape.make(random, english));
        TempFile file(FileOf(english));
        TranslationTable *table = Load(file.path(), way);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->index.slots != nullptr, way == Way::kIndexed);
        // What the table holds, as the reader gave it (a file holds no empty
        // English text, which is only ever sought), in sorted order.
        std::map<std::string, std::string> held;
        for (const auto &[text, translated] : TablePairs(table)) held[text] = translated;
        ASSERT_FALSE(held.empty());
        for (const auto &[text, translated] : held) {
          ASSERT_STREQ(QuorvinFind(table, text.c_str()), translated.c_str()) << "looking up " << text;
        }
        for (const auto &[text, translated] : held) {
          std::vector<std::string> sought = NearMisses(random, text);
          sought.push_back("");
          for (const std::string &near : sought) {
            const auto found = held.find(near);
            const char *result = QuorvinFind(table, near.c_str());
            if (found != held.end()) {
              ASSERT_STREQ(result, found->second.c_str()) << "looking up " << near;
            } else {
              ASSERT_EQ(result, near.c_str()) << "looking up " << near << " gave " << result;
            }
          }
        }
        QuorvinDestroy(table);
      }
    }
  }
}

// Texts that begin with the bytes at the ends of the first-byte range table,
// beside texts that begin otherwise, and the empty text.
TEST(Search, TheEmptyTextAndTheExtremeFirstBytes) {
  const std::vector<std::string> english = {"\x01", "\x01\x01", "\x01z",    "m",
                                            "mm",   "\xFF",     "\xFF\xFF", "\xFEz"};
  TempFile file(FileOf(english));
  for (Way way : {Way::kIndexed, Way::kBinarySearch}) {
    SCOPED_TRACE(NameOf(way));
    TranslationTable *table = Load(file.path(), way);
    ASSERT_NE(table, nullptr);
    for (std::size_t i = 0; i < english.size(); ++i) {
      EXPECT_STREQ(QuorvinFind(table, english[i].c_str()), ("t" + std::to_string(i)).c_str()) << i;
    }
    for (const char *missing : {"", "\x02", "\x01\x02", "n", "\xFE", "\xFF\xFF\xFF", "\x7F"}) {
      EXPECT_EQ(QuorvinFind(table, missing), missing);
    }
    QuorvinDestroy(table);
  }
}

// The hash reads every byte of a text, whatever its length: the lengths
// around each way it loads the bytes (none, one to three, four to seven,
// eight to sixteen, two lanes beyond), each byte changed in turn. A byte it
// missed would cost no wrong answer, only a crowded index.
TEST(SearchIndex, EveryByteOfATextChangesItsHash) {
  for (std::size_t length : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 31u, 32u, 33u, 47u, 100u}) {
    const std::string text = std::string(length, 'a');
    const std::uint32_t hash = TextHash(text.data(), length);
    for (std::size_t at = 0; at < length; ++at) {
      std::string changed = text;
      changed[at] = 'b';
      EXPECT_NE(TextHash(changed.data(), length), hash) << "byte " << at << " of " << length;
    }
    // The length counts too: the same bytes, one fewer.
    EXPECT_NE(TextHash(text.data(), length - 1), hash) << length;
  }
}

// A slot numbers its entry in the low bit_width(count) bits and keeps the
// rest of the hash above them: at the counts where that split moves, every
// entry, the first and the last among them, is found, and texts one byte off
// are not. An empty table has no index and answers every text with itself.
TEST(SearchIndex, TheSizesWhereASlotsSplitMoves) {
  for (std::size_t count : {0u, 1u, 2u, 3u, 4u, 7u, 8u, 9u, 255u, 256u, 257u, 65535u, 65536u, 65537u}) {
    SCOPED_TRACE(std::to_string(count) + " texts");
    std::vector<std::string> english;
    for (std::size_t i = 0; i < count; ++i) english.push_back("text " + std::to_string(i));
    TempFile file(count == 0 ? std::string("no pairs\n") : FileOf(english));
    TranslationTable *table = QuorvinCreate(file.path());
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(static_cast<std::size_t>(table->count), count);
    if (count == 0) {
      EXPECT_EQ(table->index.slots, nullptr);
    } else {
      ASSERT_NE(table->index.slots, nullptr);
      EXPECT_EQ(table->index.index_bits, static_cast<unsigned>(std::bit_width(count)));
    }
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_STREQ(QuorvinFind(table, english[i].c_str()), ("t" + std::to_string(i)).c_str());
      const std::string near = english[i] + "!";
      ASSERT_EQ(QuorvinFind(table, near.c_str()), near.c_str());
    }
    const char *absent = "text";
    EXPECT_EQ(QuorvinFind(table, absent), absent);
    QuorvinDestroy(table);
  }
}

// `wanted` texts whose hashes give a table of `count` entries the same home
// slot, found among numbered candidates.
std::vector<std::string> TextsOfOneHome(std::size_t wanted, std::size_t count, std::size_t home) {
  const std::size_t slots = IndexSlots(count);
  std::vector<std::string> texts;
  for (std::size_t i = 0; texts.size() < wanted; ++i) {
    const std::string text = "crowd " + std::to_string(i);
    const std::uint32_t hash = TextHash(text.data(), text.size());
    if ((std::uint64_t{hash} * slots) >> 32 == home) texts.push_back(text);
  }
  return texts;
}

// Every text in one run of slots from a single home: when the run stays
// within what the index allows, the index is kept and its lookups go the
// run's length, for the texts it holds (the last home's run goes past the
// homes into the slots after them) and for misses of the same home; when a
// file crowds a run further, which only a file made against the hash does,
// the table gives up its index and answers the same by binary search.
TEST(SearchIndex, TextsThatCrowdOneRunOfSlots) {
  struct Case {
    std::size_t count;
    bool last_home;
    bool indexed;
  };
  for (const Case &c : {Case{kLongestProbe + 1, false, true}, Case{40, true, true},
                        Case{kLongestProbe + 2, false, false}, Case{600, false, false}}) {
    SCOPED_TRACE(std::to_string(c.count) + " texts" + (c.last_home ? " of the last home" : ""));
    const std::size_t home = c.last_home ? IndexSlots(c.count) - 1 : 7;
    std::vector<std::string> english = TextsOfOneHome(c.count + 3, c.count, home);
    const std::vector<std::string> misses(english.end() - 3, english.end());
    english.resize(c.count);
    TempFile file(FileOf(english));
    TranslationTable *table = QuorvinCreate(file.path());
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->index.slots != nullptr, c.indexed);
    if (c.indexed) {
      EXPECT_EQ(table->index.longest_probe, c.count - 1);
    }
    for (std::size_t i = 0; i < english.size(); ++i) {
      ASSERT_STREQ(QuorvinFind(table, english[i].c_str()), ("t" + std::to_string(i)).c_str()) << english[i];
    }
    // Texts of the same home that the table lacks.
    for (const std::string &miss : misses) EXPECT_EQ(QuorvinFind(table, miss.c_str()), miss.c_str());
    QuorvinDestroy(table);
  }
}

}  // namespace
}  // namespace quorvin::testing
