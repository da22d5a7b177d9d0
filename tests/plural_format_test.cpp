// QuorvinFormatPlural and QuorvinFormatPluralV: the English plural decides
// the arguments, the form that n selects is formatted when it fits them, the
// English text for n when it does not, and malformed or mismatched English
// texts fail the call.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "quorvin.h"
#include "support/designated_table.h"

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

std::string FormatPlural(unsigned long n, const char *english, const char *plural, ...) {
  char out[64];
  va_list args;
  va_start(args, plural);
  const int length = QuorvinFormatPluralV(out, sizeof out, english, plural, n, args);
  va_end(args);
  return length < 0 ? "-1" : std::string(out) + " (" + std::to_string(length) + ")";
}

TEST(FormatPlural, TheSelectedFormWithTheArgumentsInItsOrder) {
  DesignatedTable designated(std::string{kFile});
  const char *one = "%1:s has %2:d file", *many = "%1:s has %2:d files";
  EXPECT_EQ(FormatPlural(1, one, many, "Ann", 1), "1 fichier pour Ann (18)");
  EXPECT_EQ(FormatPlural(3, one, many, "Ann", 3), "3 fichiers pour Ann (19)");
  EXPECT_EQ(FormatPlural(5, one, many, "Ann", 5), "5 FICHIERS Ann (14)");
  // A form that shows fewer numbers reads the others and hides them.
  EXPECT_EQ(FormatPlural(1, "One file", "%1:d files", 1), "Un fichier (10)");
  EXPECT_EQ(FormatPlural(2, "One file", "%1:d files", 2), "2 fichiers (10)");
}

TEST(FormatPlural, AFormThatDoesNotFitGivesTheEnglishTextForN) {
  DesignatedTable designated(std::string{kFile});
  EXPECT_EQ(FormatPlural(1, "Wrong %1:d", "Wrongs %1:d", 1), "Wrong 1 (7)");  // form 0 reads a text
  EXPECT_EQ(FormatPlural(2, "Wrong %1:d", "Wrongs %1:d", 2), "Faux 2 (6)");   // form 1 fits
  EXPECT_EQ(FormatPlural(5, "Wrong %1:d", "Wrongs %1:d", 5),
            "Wrongs 5 (8)");  // the rule's form 2: form 0, which does not fit
  EXPECT_EQ(FormatPlural(2, "Broken %1:d", "Brokens %1:d", 2), "-1");  // a malformed form fails
  EXPECT_EQ(FormatPlural(1, "Broken %1:d", "Brokens %1:d", 1), "Casse 1 (7)");
}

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

TEST(FormatPlural, BoundedLikeTheOthers) {
  DesignatedTable designated(std::string{kFile});
  char out[8] = "xxxxxxx";
  EXPECT_EQ(QuorvinFormatPlural(out, sizeof out, "%1:s has %2:d file", "%1:s has %2:d files", 3, "Ann", 3),
            19);
  EXPECT_STREQ(out, "3 fichi");
  EXPECT_EQ(QuorvinFormatPlural(nullptr, 0, "%1:s has %2:d file", "%1:s has %2:d files", 3, "Ann", 3), 19);
  EXPECT_EQ(QuorvinFormatPlural(nullptr, 4, "a", "b", 3), -1);
  EXPECT_EQ(QuorvinFormatPlural(out, sizeof out, "%1:d file", "%1 files", 3, 3), -1);
  EXPECT_STREQ(out, "");
}

}  // namespace
}  // namespace quorvin::testing
