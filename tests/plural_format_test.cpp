// QuorvinFormatPlural and QuorvinFormatPluralV, and their ...From forms
// through a table they are given: the English plural decides
// the arguments, the form that n selects is formatted when it fits them, the
// English text for n when it does not, and malformed or mismatched English
// texts fail the call.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "quorvin.h"
#include "support/designated_table.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

const char kFile[] =
    ":PLURAL-FORMS:\nnplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
    "(n%100<10 || n%100>=20) ? 1 : 2);\n\n"
    ":ENGLISH:\n%1:s has %2:d file\n\n:PLURAL:\n%1:s has %2:d files\n\n"
    ":TRANSLATED:\n%2:d fichier pour %1:s\n\n:PLURAL:\n%2:d fichiers pour %1:s\n\n:PLURAL:\n%2:d FICHIERS "
    "%1:s\n\n"
    ":ENGLISH:\nWrong %1:d\n\n:TRANSLATED:\nFaux %1:s\n\n:PLURAL:\nFaux %1:d\n\n"
    ":ENGLISH:\nBroken %1:d\n\n:TRANSLATED:\nCasse %1:d\n\n:PLURAL:\nCasse %1\n\n"
    ":ENGLISH:\nOne file\n\n:TRANSLATED:\nUn fichier\n\n:PLURAL:\n%1:d fichiers\n\n:PLURAL:\n%1:d "
    "FICHIERS\n\n";

std::string Shown(const char *out, int length) {
  return length < 0 ? "-1" : std::string(out) + " (" + std::to_string(length) + ")";
}

std::string FormatPlural(unsigned long n, const char *english, const char *plural, ...) {
  char out[64];
  va_list args;
  va_start(args, plural);
  const int length = QuorvinFormatPluralV(out, sizeof out, english, plural, n, args);
  va_end(args);
  return Shown(out, length);
}

// The table of kFile designated, or given to the ...From calls while the
// designated table translates each of its messages as "decoy".
enum class Route { kDesignated, kGiven };

class FormatPluralThrough : public ::testing::TestWithParam<Route> {
 protected:
  FormatPluralThrough()
      : designated_(GetParam() == Route::kDesignated ? std::string{kFile} : std::string{kDecoyFile}) {
    if (GetParam() == Route::kGiven) table_ = QuorvinCreate(file_.path());
  }
  ~FormatPluralThrough() override { QuorvinDestroy(table_); }

  std::string Format(unsigned long n, const char *english, const char *plural, ...) {
    char out[64];
    va_list args;
    va_start(args, plural);
    const int length = GetParam() == Route::kDesignated
                           ? QuorvinFormatPluralV(out, sizeof out, english, plural, n, args)
                           : QuorvinFormatPluralFromV(table_, out, sizeof out, english, plural, n, args);
    va_end(args);
    return Shown(out, length);
  }

  int Bounded(char *out, std::size_t size, unsigned long n, const char *english, const char *plural, ...) {
    va_list args;
    va_start(args, plural);
    const int length = GetParam() == Route::kDesignated
                           ? QuorvinFormatPluralV(out, size, english, plural, n, args)
                           : QuorvinFormatPluralFromV(table_, out, size, english, plural, n, args);
    va_end(args);
    return length;
  }

 private:
  static constexpr char kDecoyFile[] =
      ":ENGLISH:\n%1:s has %2:d file\n\n:TRANSLATED:\ndecoy\n\n:PLURAL:\ndecoys\n\n"
      ":ENGLISH:\nOne file\n\n:TRANSLATED:\ndecoy\n\n:PLURAL:\ndecoys\n\n"
      ":ENGLISH:\nWrong %1:d\n\n:TRANSLATED:\ndecoy\n\n:PLURAL:\ndecoys\n\n"
      ":ENGLISH:\nBroken %1:d\n\n:TRANSLATED:\ndecoy\n\n:PLURAL:\ndecoys\n\n";
  TempFile file_{kFile};
  DesignatedTable designated_;
  TranslationTable *table_ = nullptr;
};

TEST_P(FormatPluralThrough, TheSelectedFormWithTheArgumentsInItsOrder) {
  const char *one = "%1:s has %2:d file", *many = "%1:s has %2:d files";
  EXPECT_EQ(Format(1, one, many, "Ann", 1), "1 fichier pour Ann (18)");
  EXPECT_EQ(Format(3, one, many, "Ann", 3), "3 fichiers pour Ann (19)");
  EXPECT_EQ(Format(5, one, many, "Ann", 5), "5 FICHIERS Ann (14)");
  // A form that shows fewer numbers reads the others and hides them.
  EXPECT_EQ(Format(1, "One file", "%1:d files", 1), "Un fichier (10)");
  EXPECT_EQ(Format(2, "One file", "%1:d files", 2), "2 fichiers (10)");
}

TEST_P(FormatPluralThrough, AFormThatDoesNotFitGivesTheEnglishTextForN) {
  EXPECT_EQ(Format(1, "Wrong %1:d", "Wrongs %1:d", 1), "Wrong 1 (7)");  // form 0 reads a text
  EXPECT_EQ(Format(2, "Wrong %1:d", "Wrongs %1:d", 2), "Faux 2 (6)");   // form 1 fits
  EXPECT_EQ(Format(5, "Wrong %1:d", "Wrongs %1:d", 5),
            "Wrongs 5 (8)");  // the rule's form 2: form 0, which does not fit
  EXPECT_EQ(Format(2, "Broken %1:d", "Brokens %1:d", 2), "-1");  // a malformed form fails
  EXPECT_EQ(Format(1, "Broken %1:d", "Brokens %1:d", 1), "Casse 1 (7)");
}

TEST_P(FormatPluralThrough, BoundedLikeTheOthers) {
  char out[8] = "xxxxxxx";
  EXPECT_EQ(Bounded(out, sizeof out, 3, "%1:s has %2:d file", "%1:s has %2:d files", "Ann", 3), 19);
  EXPECT_STREQ(out, "3 fichi");
  EXPECT_EQ(Bounded(nullptr, 0, 3, "%1:s has %2:d file", "%1:s has %2:d files", "Ann", 3), 19);
  EXPECT_EQ(Bounded(nullptr, 4, 3, "a", "b"), -1);
  EXPECT_EQ(Bounded(out, sizeof out, 3, "%1:d file", "%1 files", 3), -1);
  EXPECT_STREQ(out, "");
}

// Names a Route parameter.
struct RouteName {
  template <class ParamInfo> std::string operator()(const ParamInfo &param) const {
    return param.param == Route::kDesignated ? "Designated" : "Given";
  }
};

INSTANTIATE_TEST_SUITE_P(Routes, FormatPluralThrough, ::testing::Values(Route::kDesignated, Route::kGiven),
                         RouteName());

TEST(FormatPlural, UntranslatedMessagesChooseByNEqualsOne) {
  for (bool with_table : {true, false}) {
    DesignatedTable designated(with_table ? std::string{kFile} : std::string());
    EXPECT_EQ(FormatPlural(1, "%1:d new file", "%1:d new files", 1), "1 new file (10)") << with_table;
    EXPECT_EQ(FormatPlural(21, "%1:d new file", "%1:d new files", 21), "21 new files (12)") << with_table;
    EXPECT_EQ(FormatPlural(1, "A new file", "%1:d new files", 1), "A new file (10)") << with_table;
  }
}

TEST(FormatPlural, TheHostsOwnTextsMustBeSound) {
  DesignatedTable designated(std::string{kFile});
  EXPECT_EQ(FormatPlural(2, nullptr, "%1:d files", 2), "-1");
  EXPECT_EQ(FormatPlural(2, "%1:d file", nullptr, 2), "-1");
  EXPECT_EQ(FormatPlural(2, "%1:d file", "%1 files", 2), "-1");    // a malformed plural
  EXPECT_EQ(FormatPlural(2, "%1: file", "%1:d files", 2), "-1");   // a malformed singular
  EXPECT_EQ(FormatPlural(2, "%1:s file", "%1:d files", 2), "-1");  // the singular reads another kind
  EXPECT_EQ(FormatPlural(2, "%2:d file", "%1:d files", 2), "-1");  // a number the plural lacks
  EXPECT_EQ(FormatPlural(2, "No number", "No numbers", 2), "No numbers (10)");
}

}  // namespace
}  // namespace quorvin::testing
