// Plural forms in translation files, through the public interface: how the
// reader attaches plural blocks to pairs, which form a number selects, and
// what an older reader (the reference reader, which knows only the three
// first headers) makes of the same files: form 0 of every pair, which
// QuorvinFind gives too.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "quorvin.h"
#include "support/reference_reader.h"
#include "support/table_pairs.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

// The first pair has three forms, so each index the rule can give has its own block. "Open" has no
// plural block and covers the pair that holds form 0 alone. The opening sentence stands before any
// header, where the reader takes it for a comment.
const char kRussian[] =
    "Russian, three forms.\n\n"
    ":PLURAL-FORMS:\n"
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : "
    "2);\n\n"
    ":ENGLISH:\n%1:d file\n\n"
    ":PLURAL:\n%1:d files\n\n"
    ":TRANSLATED:\n%1:d \xD4\xE0\xE9\xEB\n\n"
    ":PLURAL:\n%1:d \xD4\xE0\xE9\xEB\xE0\n\n"
    ":PLURAL:\n%1:d \xD4\xE0\xE9\xEB\xEE\xE2\n\n"
    ":ENGLISH:\nOpen\n\n:TRANSLATED:\n\xCE\xF2\xEA\xF0\xFB\xF2\xFC\n\n";

// The forms that QuorvinFindPlural gives for `english` at each n.
std::vector<std::string> Forms(const TranslationTable *table, const char *english, const char *plural,
                               std::initializer_list<unsigned long> numbers) {
  std::vector<std::string> forms;
  // Each result is copied into a std::string, so the caller compares texts and not pointers. A
  // string cannot be built from a null pointer, so pass only arguments for which the lookup
  // returns a text.
  for (unsigned long n : numbers) forms.emplace_back(QuorvinFindPlural(table, english, plural, n));
  return forms;
}

// Keeps a file and the table loaded from it together for one test. The destructor body runs before
// the members are destroyed, so the table goes first and the file after it.
class PluralFile {
 public:
  explicit PluralFile(const std::string &bytes) : file_(bytes), table_(QuorvinCreate(file_.path())) {}
  ~PluralFile() { QuorvinDestroy(table_); }
  const TranslationTable *table() const { return table_; }

 private:
  // Must stay declared before table_: members are initialised in declaration order, and the
  // initialiser of table_ asks file_ for its path.
  TempFile file_;
  TranslationTable *table_;
};

TEST(PluralForms, TheFilesRuleSelectsTheForm) {
  PluralFile f(kRussian);
  // A null table would not stop the lookups below, which then answer with the caller's English, so
  // a failed load has to end the test here.
  ASSERT_NE(f.table(), nullptr);
  // 11 and 111 end in 1 but leave 11 modulo 100, so they miss form 0 and fall through to form 2.
  // 21 and 1000001 leave 21 and 1 and take form 0. 22 ends in 2 and leaves 22, which is at least
  // 20, so it takes form 1.
  EXPECT_EQ(Forms(f.table(), "%1:d file", "%1:d files", {1, 2, 5, 11, 21, 22, 25, 111, 1000001}),
            (std::vector<std::string>{
                "%1:d \xD4\xE0\xE9\xEB", "%1:d \xD4\xE0\xE9\xEB\xE0", "%1:d \xD4\xE0\xE9\xEB\xEE\xE2",
                "%1:d \xD4\xE0\xE9\xEB\xEE\xE2", "%1:d \xD4\xE0\xE9\xEB", "%1:d \xD4\xE0\xE9\xEB\xE0",
                "%1:d \xD4\xE0\xE9\xEB\xEE\xE2", "%1:d \xD4\xE0\xE9\xEB\xEE\xE2", "%1:d \xD4\xE0\xE9\xEB"}));
  // The singular is the key; QuorvinFind gives form 0.
  EXPECT_STREQ(QuorvinFind(f.table(), "%1:d file"), "%1:d \xD4\xE0\xE9\xEB");
  // A pair without plural blocks has form 0 only: every n gives it.
  EXPECT_EQ(Forms(f.table(), "Open", "Opens", {1, 2, 5}),
            (std::vector<std::string>(3, "\xCE\xF2\xEA\xF0\xFB\xF2\xFC")));
}

TEST(PluralForms, MessagesTheTableLacksChooseByNEqualsOne) {
  PluralFile f(kRussian);
  const char *one = "%1:d folder", *many = "%1:d folders";
  // The cast gives both list elements one type; with a bare nullptr the list's type could not be
  // deduced.
  for (const TranslationTable *table : {f.table(), static_cast<const TranslationTable *>(nullptr)}) {
    // Both sides are char pointers, so this compares addresses: the caller's own string must come
    // back, not an equal copy.
    EXPECT_EQ(QuorvinFindPlural(table, one, many, 1), one);
    EXPECT_EQ(QuorvinFindPlural(table, one, many, 21), many);  // not the rule's form 0
    EXPECT_EQ(QuorvinFindPlural(table, one, many, 0), many);
  }
  EXPECT_EQ(QuorvinFindPlural(f.table(), nullptr, many, 2), many);
  // With n equal to 1 the answer is the English argument itself, here null, so a caller that
  // passes null must expect null back.
  EXPECT_EQ(QuorvinFindPlural(f.table(), nullptr, many, 1), nullptr);
  // This message is in the table, yet a null plural yields the English text and not the
  // translation. Comparing with a std::string checks the content.
  EXPECT_EQ(QuorvinFindPlural(f.table(), "%1:d file", nullptr, 1), std::string("%1:d file"));
  EXPECT_EQ(QuorvinFindPlural(f.table(), "%1:d file", nullptr, 2), nullptr);
}

struct FileCase {
  const char *name;
  std::string file;
  const char *english;
  // Often differs from the plural written in the file, so the result shows which of the two was
  // used.
  const char *caller_plural;
  std::vector<std::pair<unsigned long, std::string>> forms;  // n and the form it selects
};

// Each row is a whole file with one message looked up at several n. AnOlderReaderReadsFormZero
// loads the same rows, so a new row must also suit the reference reader.
std::vector<FileCase> FileCases() {
  // Gives index 0 for n = 1 and index 1 for every other n, so n = 2 is enough to reach the first
  // plural block.
  const std::string two = ":PLURAL-FORMS:\nnplurals=2; plural=(n != 1);\n\n";
  return {
      {"empty plural blocks copy the English plural",
       two + ":ENGLISH:\nfile\n\n:PLURAL:\nfiles\n\n"
             ":TRANSLATED:\nfichier\n\n:PLURAL:\n\n",
       "file",
       "caller's files",
       {{1, "fichier"}, {2, "files"}}},
      {"without an English plural, the English text",
       two + ":ENGLISH:\nfile\n\n:TRANSLATED:\nfichier\n\n"
             ":PLURAL:\n\n",
       "file",
       "caller's files",
       {{1, "fichier"}, {2, "file"}}},
      {"a later English plural replaces the first",
       two + ":ENGLISH:\nfile\n\n:PLURAL:\nfiles\n\n:PLURAL:\nmore files\n\n"
             ":TRANSLATED:\nfichier\n\n:PLURAL:\n\n",
       "file",
       "x",
       {{2, "more files"}}},
      {"an empty one leaves none",
       two + ":ENGLISH:\nfile\n\n:PLURAL:\nfiles\n\n:PLURAL:\n\n"
             ":TRANSLATED:\nfichier\n\n:PLURAL:\n\n",
       "file",
       "x",
       {{2, "file"}}},
      {"comment lines between the forms",
       two + ":ENGLISH:\nfile\n\n:TRANSLATED:\nfichier\n\nsome comment\n\n"
             ":PLURAL: a comment too\nfichiers\n\n",
       "file",
       "x",
       {{1, "fichier"}, {2, "fichiers"}}},
      {"another header ends the forms",
       two + ":ENGLISH:\nfile\n\n:TRANSLATED:\nfichier\n\n:OPTIONS:\n\n"
             ":PLURAL:\nfichiers\n\n",
       "file",
       "x",
       {{2, "fichier"}}},
      {"a form the pair lacks selects form 0",
       ":PLURAL-FORMS:\nnplurals=3; plural=n%3;\n\n:ENGLISH:\na\n\n:TRANSLATED:\nA0\n\n:PLURAL:\nA1\n\n",
       "a",
       "as",
       {{0, "A0"}, {1, "A1"}, {2, "A0"}, {4, "A1"}}},
      {"an index at or above nplurals selects form 0",
       ":PLURAL-FORMS:\nnplurals=2; "
       "plural=n;\n\n:ENGLISH:\na\n\n:TRANSLATED:\nA0\n\n:PLURAL:\nA1\n\n:PLURAL:\nA2\n\n",
       "a",
       "as",
       {{0, "A0"}, {1, "A1"}, {2, "A0"}, {7, "A0"}}},
      {"without a rule: n != 1",
       ":ENGLISH:\na\n\n:TRANSLATED:\nA0\n\n:PLURAL:\nA1\n\n",
       "a",
       "as",
       {{0, "A1"}, {1, "A0"}, {2, "A1"}}},
      {"a malformed rule: n != 1",
       ":PLURAL-FORMS:\nnplurals=2; plural=n +;\n\n"
       ":ENGLISH:\na\n\n:TRANSLATED:\nA0\n\n:PLURAL:\nA1\n\n",
       "a",
       "as",
       {{1, "A0"}, {3, "A1"}}},
      {"the last rule block wins",
       ":PLURAL-FORMS:\nnplurals=1; plural=0;\n\n"
       ":ENGLISH:\na\n\n:TRANSLATED:\nA0\n\n:PLURAL:\nA1\n\n"
       ":PLURAL-FORMS:\nPlural-Forms: nplurals=2; plural=(n > 1);\n\n",
       "a",
       "as",
       {{0, "A0"}, {1, "A0"}, {2, "A1"}}},
      {"division by zero gives 0",
       ":PLURAL-FORMS:\nnplurals=2; plural=n/0 + 1;\n\n"
       ":ENGLISH:\na\n\n:TRANSLATED:\nA0\n\n:PLURAL:\nA1\n\n",
       "a",
       "as",
       {{0, "A1"}, {5, "A1"}}},
      {"all blocks empty: untranslated, chosen by n == 1",
       ":PLURAL-FORMS:\nnplurals=1; plural=0;\n\n"
       ":ENGLISH:\nfile\n\n:PLURAL:\nfiles\n\n"
       ":TRANSLATED:\n\n:PLURAL:\n\n",
       "file",
       "caller's",
       {{1, "file"}, {21, "files"}}},
      {"all empty and no plural block: the caller's plural",
       ":ENGLISH:\nfile\n\n:PLURAL:\nfiles\n\n:TRANSLATED:\n\n",
       "file",
       "caller's",
       {{1, "file"}, {2, "caller's"}}},
      {"all empty, no English plural: the caller's",
       ":ENGLISH:\nfile\n\n:TRANSLATED:\n\n:PLURAL:\n\n",
       "file",
       "caller's",
       {{1, "file"}, {2, "caller's"}}},
      {"an escaped NUL is a text",
       ":PLURAL-FORMS:\nnplurals=1; plural=0;\n\n:ENGLISH:\nfile\n\n:TRANSLATED:\n\\0\n\n",
       "file",
       "caller's",
       {{1, ""}, {2, ""}}},
      {"the last pair of a text wins, with its forms",
       ":ENGLISH:\na\n\n:TRANSLATED:\nold\n\n:PLURAL:\nolds\n\n"
       ":ENGLISH:\na\n\n:TRANSLATED:\nnew\n\n",
       "a",
       "as",
       {{1, "new"}, {2, "new"}}},
      {"options apply to every form",
       ":OPTIONS:\nlinenum\n\n:ENGLISH:\na\n\n:TRANSLATED:\nA0\n\n:PLURAL:\nA1\n\n",
       "a",
       "as",
       {{1, "9: A0"}, {2, "12: A1"}}},
      {"a plural block before any English text is ignored",
       ":PLURAL:\nstray\n\n:ENGLISH:\na\n\n:TRANSLATED:\nA0\n\n",
       "a",
       "as",
       {{2, "A0"}}},
      {"a new English block drops the English plural",
       ":ENGLISH:\nb\n\n:PLURAL:\nbs\n\n:ENGLISH:\na\n\n"
       ":TRANSLATED:\nA0\n\n:PLURAL:\n\n",
       "a",
       "as",
       {{2, "a"}}},
      {"headers in any case, with comments",
       ":plural-forms: the rule\nnplurals=2; plural=n>1;\n\n"
       ":english:\na\n\n:Translated:\nA0\n\n:Plural: more\nA1\n\n",
       "a",
       "as",
       {{1, "A0"}, {2, "A1"}}},
  };
}

TEST(PluralForms, FileRules) {
  for (const FileCase &c : FileCases()) {
    PluralFile f(c.file);
    // ASSERT leaves the whole test, so the rows after a file that fails to load are not run; a
    // wrong form below lets the loop go on.
    ASSERT_NE(f.table(), nullptr) << c.name;
    for (const auto &[n, form] : c.forms) {
      EXPECT_EQ(QuorvinFindPlural(f.table(), c.english, c.caller_plural, n), form) << c.name << ", n = " << n;
    }
  }
}

TEST(PluralForms, AnOlderReaderReadsFormZero) {
  // Every file above writes its blocks blank-separated, as the format asks:
  // a reader that takes the plural headers for comments pairs each English
  // text with its translated block, and QuorvinFind does the same.
  std::vector<std::string> files = {kRussian};
  for (const FileCase &c : FileCases()) files.push_back(c.file);
  for (const std::string &file : files) {
    TempFile fixture(file);
    TranslationTable *table = QuorvinCreate(fixture.path());
    EXPECT_EQ(TablePairs(table), ReferenceLoadWithoutPlurals(file)) << file;
    // Reached after a mismatch too, since EXPECT_EQ does not return; an ASSERT above would leak
    // the table.
    QuorvinDestroy(table);
  }
}

TEST(PluralForms, LargeCountsOnEveryBuild) {
  // Unsigned 64-bit arithmetic everywhere: the DLL's 32-bit unsigned long
  // gives the same forms for the numbers it holds.
  PluralFile f(
      ":PLURAL-FORMS:\nnplurals=3; plural=n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
      "(n%100<10 || n%100>=20) ? 1 : 2;\n\n:ENGLISH:\na\n\n:TRANSLATED:\nA0\n\n:PLURAL:\nA1\n\n"
      ":PLURAL:\nA2\n\n");
  EXPECT_STREQ(QuorvinFindPlural(f.table(), "a", "as", 2147483647ul), "A2");
  EXPECT_STREQ(QuorvinFindPlural(f.table(), "a", "as", 4294967295ul), "A2");
  // 4294967291 ends in 1 and leaves 91 modulo 100, so form 0. Read as a signed 32-bit number it
  // would be -5, whose remainder is negative, and the rule would end at form 2.
  EXPECT_STREQ(QuorvinFindPlural(f.table(), "a", "as", 4294967291ul), "A0");
  EXPECT_STREQ(QuorvinFindPlural(f.table(), "a", "as", 4294967292ul), "A1");
  // Where unsigned long has 32 bits, ULONG_MAX is 4294967295, already checked above.
  if constexpr (sizeof(unsigned long) == 8) {
    EXPECT_STREQ(QuorvinFindPlural(f.table(), "a", "as", static_cast<unsigned long>(ULONG_MAX)), "A2");
  }
}

}  // namespace
}  // namespace quorvin::testing
