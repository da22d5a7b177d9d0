// Lookups over English texts that begin alike, against an ordered map. The
// search decides most probes from how many bytes texts share rather than
// from the texts, so the cases are sets where that is subtle: texts that are
// prefixes of one another, texts that share long beginnings (past the eleven
// bytes an entry keeps, and past the 126 bytes its reach counts), bytes above
// 0x7F, the same text given twice. Every text of a file must find its last
// translation, and every other text must come back as itself.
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

using Translations = std::map<std::string, std::string>;

// Writes the pairs as a file (in the given order), loads it and checks every
// lookup in `english` and in `others` against the map of last translations.
void CheckLookups(const std::vector<std::string> &english, const std::vector<std::string> &others) {
  std::string file;
  Translations expected;
  for (std::size_t i = 0; i < english.size(); ++i) {
    std::string translated = "t" + std::to_string(i);
    file += PairRecord(english[i], translated);
    expected[english[i]] = translated;
  }
  TempFile fixture(file);
  TranslationTable *table = QuorvinCreate(fixture.path());
  ASSERT_NE(table, nullptr);
  for (const auto &[text, translated] : expected) {
    ASSERT_STREQ(QuorvinFind(table, text.c_str()), translated.c_str()) << "looking up " << text;
  }
  for (const std::string &text : others) {
    auto found = expected.find(text);
    const char *result = QuorvinFind(table, text.c_str());
    if (found != expected.end()) {
      ASSERT_STREQ(result, found->second.c_str()) << "looking up " << text;
    } else {
      ASSERT_EQ(result, text.c_str()) << "looking up " << text << " gave " << result;
    }
  }
  QuorvinDestroy(table);
}

std::string RandomText(std::mt19937 &random, const std::string &alphabet, std::size_t max_length) {
  std::string text(1 + random() % max_length, ' ');
  for (char &c : text) c = alphabet[random() % alphabet.size()];
  return text;
}

// Every text over `alphabet` of 1 to `length` bytes.
std::vector<std::string> AllTexts(const std::string &alphabet, std::size_t length) {
  std::vector<std::string> all, last = {""};
  for (std::size_t n = 1; n <= length; ++n) {
    std::vector<std::string> next;
    for (const std::string &t : last) {
      for (char c : alphabet) next.push_back(t + c);
    }
    all.insert(all.end(), next.begin(), next.end());
    last = std::move(next);
  }
  return all;
}

TEST(Lookup, TextsOfTwoLettersThatArePrefixesOfEachOther) {
  std::mt19937 random(8);
  for (std::size_t count : {1u, 2u, 3u, 17u, 300u, 3000u}) {
    std::vector<std::string> english;
    for (std::size_t i = 0; i < count; ++i) english.push_back(RandomText(random, "ab", 1 + random() % 24));
    std::vector<std::string> others = AllTexts("ab", 11);
    for (int i = 0; i < 2000; ++i) others.push_back(RandomText(random, "ab", 30));
    CheckLookups(english, others);
  }
}

TEST(Lookup, BytesAboveSevenBitsSortAfterLetters) {
  std::mt19937 random(9);
  std::vector<std::string> english;
  for (int i = 0; i < 2000; ++i) english.push_back(RandomText(random, "z\xE9\x80\xFF", 12));
  std::vector<std::string> others = AllTexts("z\xE9\x80\xFF", 6);
  CheckLookups(english, others);
}

TEST(Lookup, TextsThatShareLongBeginnings) {
  // Beginnings of every length around the bytes an entry keeps (8, 11) and
  // its reach can count (126, 127), each continued in several ways.
  std::mt19937 random(10);
  std::vector<std::string> english, others;
  for (std::size_t n :
       {0u, 1u, 7u, 8u, 9u, 10u, 11u, 12u, 19u, 100u, 125u, 126u, 127u, 128u, 129u, 200u, 240u}) {
    std::string common(n, 'x');
    for (const char *end : {"", "a", "b", "ab", "ba", "aaaaaaaaaaaa", "y"}) {
      if (common.empty() && !*end) continue;
      english.push_back(common + end);
      others.push_back(common + end + "c");
      others.push_back(common + "c");
    }
    for (int i = 0; i < 20; ++i) {
      english.push_back(common + RandomText(random, "xyz", 12));
      others.push_back(common + RandomText(random, "xyz", 12));
    }
  }
  std::shuffle(english.begin(), english.end(), random);
  CheckLookups(english, others);
}

TEST(Lookup, MessagesOfAProgramAndTheirNearMisses) {
  // Texts as a program has them: many begin with the same words.
  const std::vector<std::string> starts = {"Cannot open ",
                                           "Cannot open the ",
                                           "Do you want to save ",
                                           "Do you want to ",
                                           "The file ",
                                           "%1:s ",
                                           ""};
  const std::vector<std::string> words = {"file", "files", "folder", "document", "the", "selected", "changes",
                                          "to",   "%1:s",  "%2:d",   "now",      "?",   "."};
  std::mt19937 random(11);
  std::vector<std::string> english, others;
  for (int i = 0; i < 4000; ++i) {
    std::string text = starts[random() % starts.size()];
    for (std::size_t w = 1 + random() % 6; w > 0; --w) text += words[random() % words.size()] + " ";
    text.pop_back();
    if (text.empty()) continue;
    (i % 2 ? english : others).push_back(text);
  }
  CheckLookups(english, others);
}

}  // namespace
}  // namespace quorvin::testing
