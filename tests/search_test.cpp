// The search against the table's own contents, on random tables of several
// sizes and shapes: every English text that the table holds is found, with
// its translation, and every near miss of one (a byte changed, appended or
// removed) that the table lacks comes back as the sought text itself. The
// shapes are those that the search's shortcuts depend on: texts that share
// long beginnings, texts that are prefixes of others, bytes above 0x7F,
// texts longer than the search copies, the empty text, and first bytes that
// many texts share or none.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "quorvin.h"
#include "support/table_pairs.h"
#include "support/temp_file.h"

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

TEST(Search, FindsEveryTextAndAnswersEveryNearMissWithItself) {
  Random random(18);
  for (const Shape &shape : kShapes) {
    for (std::size_t count : {1u, 2u, 3u, 8u, 100u, 1000u, 20000u}) {
      SCOPED_TRACE(std::string(shape.name) + ", " + std::to_string(count) + " texts");
      std::vector<std::string> english;
      for (std::size_t i = 0; i < count; ++i) english.push_back(shape.make(random, english));
      TempFile file(FileOf(english));
      TranslationTable *table = QuorvinCreate(file.path());
      ASSERT_NE(table, nullptr);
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

// Texts that begin with the bytes at the ends of the first-byte range table,
// beside texts that begin otherwise, and the empty text.
TEST(Search, TheEmptyTextAndTheExtremeFirstBytes) {
  const std::vector<std::string> english = {"\x01", "\x01\x01", "\x01z",    "m",
                                            "mm",   "\xFF",     "\xFF\xFF", "\xFEz"};
  TempFile file(FileOf(english));
  TranslationTable *table = QuorvinCreate(file.path());
  ASSERT_NE(table, nullptr);
  for (std::size_t i = 0; i < english.size(); ++i) {
    EXPECT_STREQ(QuorvinFind(table, english[i].c_str()), ("t" + std::to_string(i)).c_str()) << i;
  }
  for (const char *missing : {"", "\x02", "\x01\x02", "n", "\xFE", "\xFF\xFF\xFF", "\x7F"}) {
    EXPECT_EQ(QuorvinFind(table, missing), missing);
  }
  QuorvinDestroy(table);
}

}  // namespace
}  // namespace quorvin::testing
