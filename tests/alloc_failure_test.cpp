// Every allocation of a load, failed in turn: the load never crashes or
// leaks, and ends as the format promises: no table when the table itself
// cannot be had, otherwise a table whose every text is one that a failure
// at that point may give.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "quorvin.h"
#include "support/fault_alloc.h"
#include "support/reference_reader.h"
#include "support/scoped_environment.h"
#include "support/table_pairs.h"
#include "support/temp_file.h"
#include "table/table.h"

namespace quorvin::testing {
namespace {

// Each sweep runs with the failing allocation alone and with every
// allocation failing from it on.
class AllocationFailure : public ::testing::TestWithParam<FaultMode> {};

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
// allocated or the options block was lost), or the English text itself (the
// pair was lost, as it is when its translated block loses its text).
const std::map<std::string, std::set<std::string>> kOutcomes = {
    {"Hello World", {"11: Bonjour le monde", "Bonjour le monde", "Hello World"}},
    {"Empty", {"16: Empty", "Empty"}},
    {"Bye", {"22: Au revoir", "Au revoir", "Bye"}},
};

TEST_P(AllocationFailure, EveryFailureDuringALoadEndsSoundly) {
  TempFile file(kFile);
  std::set<std::string> seen_for_hello;
  std::size_t runs = SweepAllocationFailures(
      GetParam(),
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

TEST_P(AllocationFailure, CopyingTheEnglishForAnEmptyBlockDropsThatPairOnly) {
  // B's English text is longer than any block before it, so copying it for
  // its empty translated block needs memory of its own. When that fails, B is
  // dropped and the pairs before and after it are kept.
  const std::string b(200, 'B');
  TempFile file(":ENGLISH:\nA\n\n:TRANSLATED:\nX\n\n:ENGLISH:\n" + b + "\n" + b +
                "\n\n:TRANSLATED:\n\n"
                ":ENGLISH:\nC\n\n:TRANSLATED:\nZ\n\n");
  const std::string b_text = b + " " + b;
  bool saw_the_drop = false;
  SweepAllocationFailures(
      GetParam(),
      [&] {
        TranslationTable *table = QuorvinCreate(file.path());
        if (table && std::string(QuorvinFind(table, "A")) == "X" &&
            QuorvinFind(table, b_text.c_str()) == b_text.c_str() &&
            std::string(QuorvinFind(table, "C")) == "Z") {
          saw_the_drop = true;
        }
        QuorvinDestroy(table);
      },
      [](long) { EXPECT_EQ(LiveBlocks(), 0u); });
  EXPECT_TRUE(saw_the_drop);
}

TEST_P(AllocationFailure, ALargePairThatCannotBeStoredCostsNoPairAfterIt) {
  // Every allocation of the load fails in turn, those that the large pair
  // needs among them (its blocks, the copy of its English text for its empty
  // translated block, the arena's growth for its texts). When that failure
  // passes, the small pairs after the large one need no memory of their own,
  // so each of them is kept whatever failed, unless the failure was the
  // entry array's first growth, which ends the load before any pair is
  // stored. When memory stays short, a small pair whose block needs memory
  // again is left out too, but no pair is ever wrong.
  const bool passes = GetParam() == FaultMode::kOnce;
  std::string large, large_english;
  for (int i = 0; i < 40; ++i) {
    const std::string line(200, static_cast<char>('a' + i % 26));
    large += line + "\n";
    large_english += (i ? " " : "") + line;
  }
  std::string contents = PairRecord("first", "premier") + ":ENGLISH:\n" + large + "\n:TRANSLATED:\n\n";
  for (int i = 0; i < 20; ++i)
    contents += PairRecord("small " + std::to_string(i), "petit " + std::to_string(i));
  TempFile file(contents);
  std::size_t large_dropped = 0;
  SweepAllocationFailures(
      GetParam(),
      [&] {
        TranslationTable *table = QuorvinCreate(file.path());
        const Pairs pairs = TablePairs(table);
        if (!pairs.empty()) {
          for (int i = 0; i < 20; ++i) {
            const std::string english = "small " + std::to_string(i);
            const std::string found = QuorvinFind(table, english.c_str());
            if (passes || found != english) {
              EXPECT_EQ(found, "petit " + std::to_string(i)) << english;
            }
          }
          const bool large_kept = QuorvinFind(table, large_english.c_str()) != large_english.c_str();
          if (!large_kept && std::string(QuorvinFind(table, "first")) == "premier") ++large_dropped;
        }
        QuorvinDestroy(table);
      },
      [](long k) { EXPECT_EQ(LiveBlocks(), 0u) << "leak after failing allocation " << k; });
  EXPECT_GE(large_dropped, 2u) << "no failure reached the large pair";
}

TEST_P(AllocationFailure, EveryTableThatComesOutIsSortedAndRight) {
  // Enough pairs, with repeated texts and long shared beginnings, that the
  // sort distributes them over many buckets. When its scratch memory cannot
  // be had it sorts in place instead, to the same table; any other failure
  // gives fewer pairs or earlier translations of repeated texts, never an
  // English text standing in for a translation; when the hash side-index
  // cannot be had, the table is whole and is searched by binary search.
  // Every table must be in order, hold only such pairs, and answer its own
  // lookups.
  std::mt19937 random(12);
  std::string file;
  std::map<std::string, std::set<std::string>> given;  // every translation the file gives a text
  for (int i = 0; i < 600; ++i) {
    std::string english = std::string(random() % 20, 'x');
    for (std::size_t n = 1 + random() % 10; n > 0; --n) english += "ab c"[random() % 4];
    if (english.back() == ' ') english.back() = 'd';
    file += PairRecord(english, "t" + std::to_string(i));
    given[english].insert("t" + std::to_string(i));
  }
  TempFile fixture(file);
  const Pairs expected = ReferenceLoad(file);
  std::size_t whole_despite_a_failure = 0, whole_without_index = 0;
  SweepAllocationFailures(
      GetParam(),
      [&] {
        TranslationTable *table = QuorvinCreate(fixture.path());
        Pairs pairs = TablePairs(table);
        EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end(),
                                   [](const auto &a, const auto &b) { return a.first <= b.first; }) ||
                    pairs.size() < 2)
            << "the table is out of order";
        for (const auto &[english, translated] : pairs) {
          // A load cut short ends with an earlier translation of a repeated
          // text; a pair whose translated block lost its text is left out.
          ASSERT_TRUE(given.count(english)) << english;
          EXPECT_TRUE(given[english].count(translated)) << english << " gave " << translated;
          EXPECT_EQ(QuorvinFind(table, english.c_str()), translated) << english;
        }
        if (FailureHappened() && pairs == expected) {
          ++whole_despite_a_failure;
          // Without its index, the table answers by binary search.
          if (!table->index.slots) ++whole_without_index;
        }
        QuorvinDestroy(table);
      },
      [](long k) { EXPECT_EQ(LiveBlocks(), 0u) << "leak after failing allocation " << k; });
  EXPECT_GE(whole_despite_a_failure, 2u) << "no failure reached the sort";
  // Failing the index's one allocation alone costs the table nothing else.
  // When every allocation from the k-th on fails, a failure of memory that
  // the load can do without (the sort's scratch) takes the index with it.
  if (GetParam() == FaultMode::kOnce) {
    EXPECT_EQ(whole_without_index, 1u) << "no failure reached the index, or one cost it more than the index";
  } else {
    EXPECT_GE(whole_without_index, 1u) << "no failure reached the index";
  }
}

TEST_P(AllocationFailure, PluralLoadsEndSoundly) {
  // The rule's code, the English plural, and forms long enough to need
  // memory of their own (the empty plural blocks copy the English plural):
  // every failure leaves a table whose every answer is one of the pair's
  // forms or the caller's own texts, and nothing leaked.
  const std::string p(150, 'p'), f(150, 'f');  // two lines each, joined by a space
  const std::string plural = p + " " + p, form = f + " " + f;
  TempFile file(":PLURAL-FORMS:\nnplurals=3; plural=n%3;\n\n:ENGLISH:\none\n\n:PLURAL:\n" + p + "\n" + p +
                "\n\n:TRANSLATED:\nun\n\n:PLURAL:\n" + f + "\n" + f + "\n\n:PLURAL:\n\n" +
                PairRecord("after", "apres"));
  const std::set<std::string> allowed = {"un", form, plural, "one", "caller's"};
  std::size_t whole = 0;
  SweepAllocationFailures(
      GetParam(),
      [&] {
        TranslationTable *table = QuorvinCreate(file.path());
        std::vector<std::string> got;
        for (unsigned long n : {0ul, 1ul, 2ul}) {
          got.emplace_back(QuorvinFindPlural(table, "one", "caller's", n));
          EXPECT_TRUE(allowed.count(got.back())) << "n = " << n << " gave " << got.back();
        }
        if (got == std::vector<std::string>{"un", form, plural} &&
            std::string(QuorvinFind(table, "after")) == "apres") {
          ++whole;
        }
        QuorvinDestroy(table);
      },
      [](long k) { EXPECT_EQ(LiveBlocks(), 0u) << "leak after failing allocation " << k; });
  EXPECT_GE(whole, 1u);
}

TEST_P(AllocationFailure, LayeredLoadsEndSoundly) {
  // fr and fr-CA, each with what needs memory of its own: a rule, options, a
  // plural pair, a pair that the other layer overrides. On POSIX systems the
  // list is the user's own, read from the environment by the call.
  TempDirectory directory;
  directory.Write("fr.txt", ":PLURAL-FORMS:\nnplurals=2; plural=(n > 1);\n\n" + PairRecord("Open", "Ouvrir") +
                                PairRecord("Save", "Enregistrer") +
                                ":ENGLISH:\nfile\n\n:TRANSLATED:\nfichier\n\n:PLURAL:\nfichiers\n\n");
  directory.Write("fr-CA.txt",
                  PairRecord("Save", "Sauvegarder") + ":OPTIONS:\nstars\n\n" + PairRecord("Quit", "Quitter"));
  const std::string pattern = directory.Path("*.txt");
  ScopedEnvironment environment;
  environment.Set("LANGUAGE", std::nullopt);
  environment.Set("LC_ALL", "fr_CA.UTF-8");
#ifdef _WIN32
  const char *list = "fr-CA";
#else
  const char *list = nullptr;
#endif
  // What each message may show: the whole table's answer, an earlier
  // layer's (a pair of a later one lost), the text unmasked (the options
  // block lost), or the English text (the pair lost).
  const std::map<std::string, std::set<std::string>> outcomes = {
      {"Open", {"Ouvrir", "Open"}},
      {"Save", {"Sauvegarder", "Enregistrer", "Save"}},
      {"Quit", {"$*****$", "Quitter", "Quit"}},
  };
  std::set<std::string> seen_for_save;
  SweepAllocationFailures(
      GetParam(),
      [&] {
        TranslationTable *table = QuorvinCreateForLanguages(pattern.c_str(), list);
        if (!table) {
          EXPECT_TRUE(FailureHappened()) << "no table without a failure";
          return;
        }
        EXPECT_STREQ(QuorvinLanguage(table), "fr-CA");
        for (const auto &[english, allowed] : outcomes) {
          const std::string shown = QuorvinFind(table, english.c_str());
          EXPECT_TRUE(allowed.count(shown)) << english << " gave " << shown;
          if (english == "Save") seen_for_save.insert(shown);
        }
        // A plural pair is kept whole or left out.
        const std::string files = QuorvinFindPlural(table, "file", "files", 2);
        EXPECT_TRUE(files == "fichiers" || files == "files") << files;
        QuorvinDestroy(table);
      },
      [&](long k) { EXPECT_EQ(LiveBlocks(), 0u) << "leak after failing allocation " << k; });
  EXPECT_TRUE(seen_for_save.count("Sauvegarder"));
  if (GetParam() == FaultMode::kOnce) {
    EXPECT_TRUE(seen_for_save.count("Enregistrer")) << "no failure cost fr-CA's pair alone";
  }
}

TEST_P(AllocationFailure, LoadsThatNameTheirCodePageEndSoundly) {
  // The read ahead for the code page (its read block and the name's text),
  // joined blocks, the name kept for QuorvinCharset: every failure gives the
  // file's code page or none, and each translation is one of the rewrites
  // of its text in one of the two, its text unrewritten, or the English
  // text itself.
  const std::string file =
      ":OPTIONS:\nelbonian\n\n:+ENGLISH:\nOp\nen\n\n:+TRANSLATED:\n\xC3\x96"
      "ff\nnen\n\n" +
      PairRecord("Quit", "Beenden") + ":CHARSET:\nUTF-8\n\n";
  TempFile fixture(file);
  std::map<std::string, std::set<std::string>> allowed;
  for (const auto &[english, translated] : {std::pair<std::string, std::string>{"Open",
                                                                                "\xC3\x96"
                                                                                "ffnen"},
                                            {"Quit", "Beenden"}}) {
    const unsigned long long line = english == "Open" ? 11 : 18;
    allowed[english] = {english, translated};
    for (const std::string &text : {translated, english}) {
      for (ReferencePage page : {ReferencePage::kUtf8, ReferencePage::kSingleByte})
        allowed[english].insert(ReferenceRewrite(text, 1, line, page));
    }
  }
  const Pairs whole = ReferenceLoad(file);
  bool saw_whole = false, saw_without_reading_ahead = false;
  SweepAllocationFailures(
      GetParam(),
      [&] {
        TranslationTable *table = QuorvinCreate(fixture.path());
        if (!table) return;
        const char *charset = QuorvinCharset(table);
        EXPECT_TRUE(!charset || std::string(charset) == "UTF-8") << charset;
        for (const auto &[english, translations] : allowed) {
          const std::string found = QuorvinFind(table, english.c_str());
          EXPECT_TRUE(translations.count(found)) << english << " gave " << found;
        }
        saw_whole = saw_whole || (TablePairs(table) == whole && charset);
        saw_without_reading_ahead = saw_without_reading_ahead || std::string(QuorvinFind(table, "Open")) ==
                                                                     "\xC3\x96"
                                                                     "ffne\xEBn&";
        QuorvinDestroy(table);
      },
      [](long k) { EXPECT_EQ(LiveBlocks(), 0u) << "leak after failing allocation " << k; });
  EXPECT_TRUE(saw_whole);
  // When memory stays short, no rewrite can be made after the read ahead failed.
  if (GetParam() == FaultMode::kOnce) {
    EXPECT_TRUE(saw_without_reading_ahead) << "no failure reached the read ahead";
  }
}

TEST_P(AllocationFailure, AContextIsNeverLostFromItsMessage) {
  // A context and an English text long enough that the context's block, the
  // key that joins them and the copy of an English text for an empty
  // translated block each need memory of their own. Whatever fails, a
  // message with a context is found by its key or not at all: never by its
  // English text alone, where it would stand in for the message without a
  // context that comes before it.
  const std::string c(150, 'c'), e(150, 'e'), q(150, 'q');
  const std::string context = c + " " + c, english = e + " " + e, quit = q + " " + q;
  const std::string key = context + '\x04' + english, menu_key = "menu\x04" + quit;
  TempFile file(PairRecord(e + "\n" + e, "sans contexte") + ":CONTEXT:\n" + c + "\n" + c + "\n\n" +
                PairRecord(e + "\n" + e, "avec contexte") + ":CONTEXT:\nmenu\n\n" +
                PairRecord(q + "\n" + q, "") + PairRecord("after", "apres"));
  const std::map<std::string, std::set<std::string>> outcomes = {
      {key, {"avec contexte", english}},
      {english, {"sans contexte", english}},
      {menu_key, {quit}},
      {"after", {"apres", "after"}},
  };
  std::size_t whole = 0, dropped_alone = 0;
  SweepAllocationFailures(
      GetParam(),
      [&] {
        TranslationTable *table = QuorvinCreate(file.path());
        for (const auto &[looked_up, allowed] : outcomes) {
          const std::string found = QuorvinFind(table, looked_up.c_str());
          EXPECT_TRUE(allowed.count(found)) << looked_up.substr(0, 20) << "... gave " << found;
        }
        for (const auto &[held, translated] : TablePairs(table)) {
          EXPECT_TRUE(outcomes.count(held))
              << "a key the file does not give: " << held.substr(0, 20) << "...";
        }
        const std::string with_context = QuorvinFind(table, key.c_str());
        const std::string after = QuorvinFind(table, "after");
        if (with_context == "avec contexte" &&
            std::string(QuorvinFind(table, english.c_str())) == "sans contexte" && after == "apres") {
          ++whole;
        }
        if (with_context == english && after == "apres") ++dropped_alone;
        QuorvinDestroy(table);
      },
      [](long k) { EXPECT_EQ(LiveBlocks(), 0u) << "leak after failing allocation " << k; });
  EXPECT_GE(whole, 1u);
  if (GetParam() == FaultMode::kOnce) {
    EXPECT_GE(dropped_alone, 2u) << "no failure reached the context pair alone";
  }
}

TEST_P(AllocationFailure, APluralPairIsKeptWholeOrLeftOut) {
  // Polish plural pairs whose every block is longer than the blocks before
  // it, so that each one needs memory of its own: when any of them cannot be
  // had (the English text, the English plural, a form, or the copy of the
  // English plural for an empty form), the pair is left out, and lookups of
  // it give the caller's own texts. It is never kept with English in the
  // place of a form. When the rule cannot be had, both pairs are left out:
  // under the default rule, 5 would select the form of 2.
  struct Text {
    std::string lines;  // as the file holds it
    std::string text;   // as the reader joins them, with single spaces
  };
  auto long_text = [](const std::string &words, int lines) {
    Text t{"%1:d " + words, "%1:d " + words};
    for (int i = 1; i < lines; ++i) {
      t.lines += "\n" + std::string(99, words[0]);
      t.text += " " + std::string(99, words[0]);
    }
    return t;
  };
  struct PluralPair {
    Text english, english_plural, forms[3];  // an empty form is a copy of the English plural
  };
  const PluralPair pairs[] = {
      {long_text("big file", 3),
       long_text("big files", 6),
       {long_text("duzy plik", 9), long_text("duze pliki", 12), long_text("duzych plikow", 15)}},
      {long_text("new message", 18),
       long_text("new messages", 21),
       {long_text("nowa wiadomosc", 24), long_text("nowe wiadomosci", 27), Text{}}},
  };
  std::string contents =
      ":PLURAL-FORMS:\nnplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : "
      "2);\n\n" +
      PairRecord("before", "przed");
  for (const PluralPair &p : pairs) {
    contents += ":ENGLISH:\n" + p.english.lines + "\n\n:PLURAL:\n" + p.english_plural.lines +
                "\n\n:TRANSLATED:\n" + p.forms[0].lines + "\n\n:PLURAL:\n" + p.forms[1].lines +
                "\n\n:PLURAL:\n" + p.forms[2].lines + "\n\n";
  }
  contents += PairRecord("after", "po");
  TempFile file(contents);
  std::size_t left_out = 0, whole = 0;
  bool half = false;  // in the last run
  SweepAllocationFailures(
      GetParam(),
      [&] {
        TranslationTable *table = QuorvinCreate(file.path());
        half = false;
        for (const PluralPair &p : pairs) {
          const char *english = p.english.text.c_str(), *plural = p.english_plural.text.c_str();
          if (QuorvinFind(table, english) == english) {  // left out
            for (unsigned long n : {1ul, 2ul, 5ul}) {
              half = half || QuorvinFindPlural(table, english, plural, n) != (n == 1 ? english : plural);
            }
            ++left_out;
            continue;
          }
          const std::string forms[] = {p.forms[0].text, p.forms[1].text,
                                       p.forms[2].lines.empty() ? plural : p.forms[2].text};
          half = half || QuorvinFind(table, english) != forms[0];
          for (const auto &[n, form] : {std::pair{1ul, 0}, {2ul, 1}, {5ul, 2}}) {
            half = half || QuorvinFindPlural(table, english, plural, n) != forms[form];
          }
          ++whole;
        }
        QuorvinDestroy(table);
      },
      [&](long k) {
        EXPECT_FALSE(half) << "a plural pair kept half translated after failing allocation " << k;
        EXPECT_EQ(LiveBlocks(), 0u) << "leak after failing allocation " << k;
      });
  EXPECT_GE(left_out, 8u) << "no failure reached the plural pairs";
  EXPECT_GE(whole, 2u);
}

INSTANTIATE_TEST_SUITE_P(Modes, AllocationFailure, ::testing::ValuesIn(kFaultModes), FaultModeName());

}  // namespace
}  // namespace quorvin::testing
