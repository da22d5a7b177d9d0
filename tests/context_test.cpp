// Message contexts, through the public interface: how context blocks key the
// pairs of a file (each row a file and its table), what a reader from before
// contexts makes of the same files, and what every call hands back or shows
// for a key the table lacks: the caller's own English text, after the
// context.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "quorvin.h"
#include "support/designated_table.h"
#include "support/reference_reader.h"
#include "support/table_pairs.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

// Whether a reader from before contexts, given the file, loads the table that
// this reader loads from the file with its context headers made comments.
enum class OldReader {
  kSame,
  kHeaderIsText,       // a context header line is text of a block: it is not one to either
  kCopiesWholeEnglish  // an empty translated block after a 0x04 in the English text: an old
                       // reader copied the whole key, this one the English text after the 0x04
};

struct ContextCase {
  const char *name;
  std::string file;
  Pairs expected;  // keys with their contexts
  OldReader old_reader = OldReader::kSame;
};

void PrintTo(const ContextCase &c, std::ostream *os) { *os << c.name; }

const char kIssueExample[] =
    ":CONTEXT:\nmenu\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n"
    ":CONTEXT:\nfile state\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvert\n\n";

std::vector<ContextCase> ContextCases() {
  return {
      {"OneEnglishTextInTwoContexts",
       kIssueExample,
       {{"file state\x04Open", "Ouvert"}, {"menu\x04Open", "Ouvrir"}}},
      {"WithAndWithoutContextAreTwoMessages",
       ":ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n:CONTEXT:\nstate\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:"
       "\nOuvert\n\n",
       {{"Open", "Ouvrir"}, {"state\x04Open", "Ouvert"}}},
      {"EmptyContextIsNotNoContext",
       ":CONTEXT:\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvert\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n",
       {{"\x04Open", "Ouvert"}, {"Open", "Ouvrir"}}},
      {"ContextLinesJoinAndUnescape",
       ":context: the header's comment\nfile\nstate\\t\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvert\n\n",
       {{"file state\t\x04Open", "Ouvert"}}},
      {"CommentLinesBeforeTheEnglishBlock",
       ":CONTEXT:\nmenu\n\n# a note\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n",
       {{"menu\x04Open", "Ouvrir"}}},
      {"OnlyTheNextEnglishBlockTakesIt",
       ":CONTEXT:\nmenu\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n:ENGLISH:\nQuit\n\n:TRANSLATED:"
       "\nQuitter\n\n",
       {{"Quit", "Quitter"}, {"menu\x04Open", "Ouvrir"}}},
      {"ASecondContextReplacesTheFirst",
       ":CONTEXT:\nmenu\n\n:CONTEXT:\nstate\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvert\n\n",
       {{"state\x04Open", "Ouvert"}}},
      {"AContextDropsAWaitingEnglishText",
       ":ENGLISH:\nOpen\n\n:CONTEXT:\nmenu\n\n:TRANSLATED:\nOuvrir\n\n",
       {}},
      {"AnotherBlockDropsTheContext",
       ":CONTEXT:\nmenu\n\n:OPTIONS:\nnone\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n",
       {{"Open", "Ouvrir"}}},
      {"ATranslatedBlockDropsTheContext",
       ":CONTEXT:\nmenu\n\n:TRANSLATED:\nstray\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n",
       {{"Open", "Ouvrir"}}},
      {"AnEnglishBlockWithoutTextTakesIt",
       ":CONTEXT:\nmenu\n\n:ENGLISH:\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n",
       {{"Open", "Ouvrir"}}},
      {"TheContextGoesWithAReplacedEnglishText",
       ":CONTEXT:\nmenu\n\n:ENGLISH:\nOpen\n\n:ENGLISH:\nQuit\n\n:TRANSLATED:\nQuitter\n\n",
       {{"Quit", "Quitter"}}},
      {"AContextEndsAPairsPluralForms",
       ":ENGLISH:\nfile\n\n:TRANSLATED:\nfichier\n\n:CONTEXT:\nc\n\n:PLURAL:\nstray\n\n"
       ":ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n",
       {{"Open", "Ouvrir"}, {"file", "fichier"}}},
      {"AContextAtTheEndOfTheFile",
       ":ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n:CONTEXT:\nmenu",
       {{"Open", "Ouvrir"}}},
      {"TheEscapedSeparatorIsTheSameKeyAndTheLastPairWins",
       ":CONTEXT:\nmenu\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nfirst\n\n"
       ":ENGLISH:\nmenu\\004Open\n\n:TRANSLATED:\nsecond\n\n"
       ":ENGLISH:\nmenu\\x04Quit\n\n:TRANSLATED:\nfirst\n\n"
       ":CONTEXT:\nmenu\n\n:ENGLISH:\nQuit\n\n:TRANSLATED:\nsecond\n\n",
       {{"menu\x04Open", "second"}, {"menu\x04Quit", "second"}}},
      {"AnEmptyTranslatedBlockShowsTheEnglishTextAfterTheContext",
       ":CONTEXT:\nmenu\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\n\n:ENGLISH:\nstate\\004Open\n\n:TRANSLATED:\n",
       {{"menu\x04Open", "Open"}, {"state\x04Open", "Open"}},
       OldReader::kCopiesWholeEnglish},
      {"AContextHoldingTheSeparatorEndsAtItsFirst",
       ":CONTEXT:\na\\004b\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\n\n",
       {{"a\x04"
         "b\x04Open",
         "b\x04Open"}},
       OldReader::kCopiesWholeEnglish},
      {"AHeaderUnderATextLineIsText",
       ":ENGLISH:\nOpen\n:CONTEXT:\nmenu\n\n:TRANSLATED:\nOuvrir\n\n",
       {{"Open :CONTEXT: menu", "Ouvrir"}},
       OldReader::kHeaderIsText},
      {"TheContextIsNeverPseudoTranslated",
       ":OPTIONS:\nelbonian linenum\n\n:CONTEXT:\nmenu\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\n\n",
       {{"menu\x04Open", "11: O\xD6pe\xEBn&"}}},
  };
}

class ContextFile : public ::testing::TestWithParam<ContextCase> {};

TEST_P(ContextFile, LoadsTheExpectedPairs) {
  bool loaded = false;
  EXPECT_EQ(LoadPairs(GetParam().file, &loaded), GetParam().expected);
  EXPECT_TRUE(loaded);
}

// The file with each line that opens a context block made a comment line of
// the same length, so that the lines keep their numbers.
std::string WithoutContextHeaders(std::string file) {
  for (std::size_t at = 0; at < file.size(); at = file.find('\n', at) + 1) {
    std::string head = file.substr(at, 9);
    for (char &c : head) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (head == ":context:") file[at] = '#';
    if (file.find('\n', at) == std::string::npos) break;
  }
  return file;
}

INSTANTIATE_TEST_SUITE_P(Contexts, ContextFile, ::testing::ValuesIn(ContextCases()),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(ContextFiles, AnOldReaderReadsTheMessagesWithoutTheirContexts) {
  for (const ContextCase &c : ContextCases()) {
    if (c.old_reader != OldReader::kSame) continue;
    EXPECT_EQ(LoadPairs(WithoutContextHeaders(c.file)),
              ReferenceLoad(c.file, ReferenceHeaders::kWithoutContexts))
        << c.name;
  }
  // Its English texts collide: the last of them wins.
  EXPECT_EQ(ReferenceLoad(kIssueExample, ReferenceHeaders::kWithoutContexts), (Pairs{{"Open", "Ouvert"}}));
}

// --- What the calls hand back for a key the table lacks ---------------------

const char kPlurals[] =
    ":PLURAL-FORMS:\nnplurals=2; plural=(n > 1);\n\n"
    ":CONTEXT:\nmenu\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n"
    ":CONTEXT:\ndisk\n\n:ENGLISH:\n%1:lu file\n\n:PLURAL:\n%1:lu files\n\n"
    ":TRANSLATED:\n%1:lu fichier sur le disque\n\n:PLURAL:\n%1:lu fichiers sur le disque\n\n"
    ":ENGLISH:\n%1:lu file\n\n:PLURAL:\n%1:lu files\n\n"
    ":TRANSLATED:\n%1:lu fichier\n\n:PLURAL:\n%1:lu fichiers\n\n"
    ":CONTEXT:\nlist\n\n:ENGLISH:\n%1:lu item\n\n:PLURAL:\n%1:lu items\n\n:TRANSLATED:\n\n:PLURAL:\n\n"
    ":CONTEXT:\ngreeting\n\n:ENGLISH:\nHello %1:s\n\n:TRANSLATED:\nBonjour %1:s\n\n"
    ":CONTEXT:\nwrong\n\n:ENGLISH:\nHello %1:s\n\n:TRANSLATED:\nBonjour %1:d\n\n";

class ContextLookup : public ::testing::Test {
 protected:
  ContextLookup() : file_(kPlurals), table_(QuorvinCreate(file_.path())) {}
  ~ContextLookup() override { QuorvinDestroy(table_); }

  TempFile file_;
  TranslationTable *table_;
};

TEST_F(ContextLookup, FindAnswersTheKeyOrTheCallersTextAfterTheContext) {
  ASSERT_NE(table_, nullptr);
  EXPECT_STREQ(QuorvinFind(table_, "menu\004Open"), "Ouvrir");
  const char toolbar[] = "toolbar\004Open", empty[] = "\004Open", two[] = "a\004b\004c", plain[] = "Open";
  for (const TranslationTable *table :
       {static_cast<const TranslationTable *>(table_), static_cast<const TranslationTable *>(nullptr)}) {
    EXPECT_EQ(QuorvinFind(table, toolbar), toolbar + 8);  // into the caller's text, never a copy
    EXPECT_EQ(QuorvinFind(table, empty), empty + 1);
    EXPECT_EQ(QuorvinFind(table, two), two + 2);  // after the first 0x04
    EXPECT_EQ(QuorvinFind(table, plain), plain);  // no context: the same pointer, as always
  }
  EXPECT_EQ(QuorvinFind(nullptr, nullptr), nullptr);
}

TEST_F(ContextLookup, FindPluralSelectsByTheKeyAndFallsBackAfterTheContext) {
  ASSERT_NE(table_, nullptr);
  EXPECT_STREQ(QuorvinFindPlural(table_, "disk\004%1:lu file", "%1:lu files", 1),
               "%1:lu fichier sur le disque");
  EXPECT_STREQ(QuorvinFindPlural(table_, "disk\004%1:lu file", "%1:lu files", 2),
               "%1:lu fichiers sur le disque");
  EXPECT_STREQ(QuorvinFindPlural(table_, "%1:lu file", "%1:lu files", 2), "%1:lu fichiers");
  // An untranslated message: the copy of its English text, after the context.
  EXPECT_STREQ(QuorvinFindPlural(table_, "list\004%1:lu item", "x", 1), "%1:lu item");
  EXPECT_STREQ(QuorvinFindPlural(table_, "list\004%1:lu item", "x", 2), "%1:lu items");
  const char key[] = "tape\004%1:lu file", plural[] = "tape\004%1:lu files";
  for (const TranslationTable *table :
       {static_cast<const TranslationTable *>(table_), static_cast<const TranslationTable *>(nullptr)}) {
    EXPECT_EQ(QuorvinFindPlural(table, key, plural, 1), key + 5);
    EXPECT_EQ(QuorvinFindPlural(table, key, plural, 2), plural);  // the plural as given
  }
  EXPECT_EQ(QuorvinFindPlural(table_, key, nullptr, 1), key + 5);
}

int FormatV(char *out, std::size_t size, const char *english, ...) {
  va_list args;
  va_start(args, english);
  const int length = QuorvinFormatV(out, size, english, args);
  va_end(args);
  return length;
}

int FormatPluralV(char *out, std::size_t size, const char *english, const char *plural, unsigned long n,
                  ...) {
  va_list args;
  va_start(args, n);
  const int length = QuorvinFormatPluralV(out, size, english, plural, n, args);
  va_end(args);
  return length;
}

// Each row is formatted through QuorvinFormat and QuorvinFormatV, with the
// table designated and with none.
struct FormatCase {
  const char *key;
  const char *with_table;
  const char *without_table;
};

TEST_F(ContextLookup, FormatFormatsTheEnglishTextAfterTheContext) {
  ASSERT_NE(table_, nullptr);
  const FormatCase cases[] = {
      {"greeting\004Hello %1:s", "Bonjour Ann", "Hello Ann"},
      {"toolbar\004Hello %1:s", "Hello Ann", "Hello Ann"},  // a context the table lacks
      {"wrong\004Hello %1:s", "Hello Ann", "Hello Ann"},    // a translation that does not fit
      {"50%\004Hello %1:s", "Hello Ann", "Hello Ann"},      // the context is never parsed
  };
  for (const FormatCase &c : cases) {
    for (TranslationTable *table : {table_, static_cast<TranslationTable *>(nullptr)}) {
      Quorvin_Global_Object = table;
      const std::string expected = table ? c.with_table : c.without_table;
      char out[64];
      EXPECT_EQ(QuorvinFormat(out, c.key, "Ann"), static_cast<int>(expected.size())) << c.key;
      EXPECT_EQ(out, expected) << c.key;
      EXPECT_EQ(FormatV(out, sizeof out, c.key, "Ann"), static_cast<int>(expected.size())) << c.key;
      EXPECT_EQ(out, expected) << c.key;
    }
  }
  Quorvin_Global_Object = nullptr;
}

TEST_F(ContextLookup, FormatPluralFormatsTheEnglishTextAfterTheContext) {
  ASSERT_NE(table_, nullptr);
  struct PluralCase {
    const char *key;
    unsigned long n;
    const char *with_table;
    const char *without_table;
  };
  const PluralCase cases[] = {
      {"disk\004%1:lu file", 2, "2 fichiers sur le disque", "2 files"},
      {"disk\004%1:lu file", 1, "1 fichier sur le disque", "1 file"},
      {"tape\004%1:lu file", 1, "1 file", "1 file"},
      {"tape\004%1:lu file", 2, "2 files", "2 files"},
      {"50%\004%1:lu file", 1, "1 file", "1 file"},
  };
  for (const PluralCase &c : cases) {
    for (TranslationTable *table : {table_, static_cast<TranslationTable *>(nullptr)}) {
      Quorvin_Global_Object = table;
      const std::string expected = table ? c.with_table : c.without_table;
      char out[64];
      EXPECT_EQ(QuorvinFormatPlural(out, sizeof out, c.key, "%1:lu files", c.n, c.n),
                static_cast<int>(expected.size()))
          << c.key << " n=" << c.n;
      EXPECT_EQ(out, expected) << c.key << " n=" << c.n;
      EXPECT_EQ(FormatPluralV(out, sizeof out, c.key, "%1:lu files", c.n, c.n),
                static_cast<int>(expected.size()));
      EXPECT_EQ(out, expected) << c.key << " n=" << c.n;
    }
  }
  Quorvin_Global_Object = nullptr;
}

}  // namespace
}  // namespace quorvin::testing
