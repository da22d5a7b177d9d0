// The C++ interface's plural forms: table::find_plural, format_plural and
// format_plural_to, the singular's run-time check against the plural, and the
// runtime form.
#include <gtest/gtest.h>

#include <string>

#include "quorvin.hpp"
#include "support/designated_table.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

// Checks how a count picks one of three translated forms through a table, the free functions and a
// language. The rule gives index 0, 1 or 2, and the forms stand in the file in that order. A pair
// that the file lacks falls back to English, singular for 1 and plural otherwise. In the format
// calls the count that selects the form is separate from the arguments that are printed, so it is
// passed twice.
const char kFile[] =
    ":PLURAL-FORMS:\nnplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
    "(n%100<10 || n%100>=20) ? 1 : 2);\n\n"
    ":ENGLISH:\n%1:d file\n\n:PLURAL:\n%1:d files\n\n"
    ":TRANSLATED:\n%1:d plik\n\n:PLURAL:\n%1:d pliki\n\n:PLURAL:\n%1:d plikow\n\n";

TEST(CxxPlural, TableFindsTheFormTheRuleSelects) {
  TempFile file(kFile);
  const table loaded = table::load(file.path());
  // 22 % 10 is 2 and 22 % 100 is at least 20, so the rule gives 1, the second form.
  EXPECT_STREQ(loaded.find_plural("%1:d file", "%1:d files", 22), "%1:d pliki");
  const char *one = "%1:d dir", *many = "%1:d dirs";
  // This pair is not in the file, and the comparison is of addresses: the caller's own pointers
  // come back.
  EXPECT_EQ(loaded.find_plural(one, many, 1), one);
  EXPECT_EQ(table().find_plural(one, many, 5), many);
}

TEST(CxxPlural, FormatsTheSelectedFormAsAStringOrIntoABuffer) {
  // The braces matter: with parentheses around kFile the line would declare a function.
  DesignatedTable designated(std::string{kFile});
  EXPECT_EQ(format_plural(1, "%1:d file", "%1:d files", 1), "1 plik");
  EXPECT_EQ(format_plural(3, "%1:d file", "%1:d files", 3), "3 pliki");
  EXPECT_EQ(format_plural(5ul, "%1:lu file", "%1:lu files", 5ul), "5 files");  // not in the file: English
  char buffer[6];
  // 25 % 10 is 5, which gives index 2; 5 of the 9 characters and a NUL fit the buffer.
  EXPECT_EQ(format_plural_to(buffer, 25, "%1:d file", "%1:d files", 25), 9u);  // "25 plikow"
  EXPECT_STREQ(buffer, "25 pl");
  // The singular may read fewer arguments than the plural, so the unused 1 is no error.
  EXPECT_EQ(format_plural(1, "One file", "%1:d files", 1), "One file");  // the singular hides the count
}

TEST(CxxPlural, ATableFormatsTheFormsOfItsOwnRule) {
  TempFile file(kFile);
  const table polish = table::load(file.path());
  EXPECT_EQ(polish.format_plural(3, "%1:d file", "%1:d files", 3), "3 pliki");
  char buffer[6];
  EXPECT_EQ(polish.format_plural_to(buffer, 25, "%1:d file", "%1:d files", 25), 9u);
  EXPECT_STREQ(buffer, "25 pl");
  EXPECT_EQ(format_plural(3, "%1:d file", "%1:d files", 3), "3 files");  // none designated
  EXPECT_THROW(polish.format_plural(1, "%1:s file", "%1:d files", 1), format_error);
}

TEST(CxxPlural, ASingularThatDoesNotFitItsPluralThrows) {
  DesignatedTable designated(std::string{kFile});
  EXPECT_THROW(format_plural(1, "%1:s file", "%1:d files", 1), format_error);
  // The singular reads argument 2, which the plural does not have.
  EXPECT_THROW(format_plural(1, "%2:d file", "%1:d files", 1), format_error);
  // Repeats the first call to look at its message; that it throws at all is asserted above.
  try {
    format_plural(1, "%1:s file", "%1:d files", 1);
  } catch (const format_error &e) {
    EXPECT_NE(std::string(e.what()).find("argument 1"), std::string::npos) << e.what();
  }
}

TEST(CxxPlural, RuntimeTextsAreCheckedWhenTheCallRuns) {
  DesignatedTable designated(std::string{kFile});
  const std::string one = "%1:d file", many = "%1:d files", bad = "%1 files";
  EXPECT_EQ(format_plural(2, runtime(one), runtime(many), 2), "2 pliki");
  EXPECT_THROW(format_plural(2, runtime(one), runtime(bad), 2), format_error);
  // The count 2 selects the plural, yet the malformed singular still throws: both texts are
  // checked, not just the selected one.
  EXPECT_THROW(format_plural(2, runtime(bad), runtime(many), 2), format_error);
  EXPECT_THROW(format_plural(2, runtime(one), runtime(many), "two"), format_error);
}

TEST(CxxPlural, ALanguageFormatsAndFindsPluralFormsUnderItsLock) {
  TempFile file(kFile);
  language lang;
  ASSERT_TRUE(lang.switch_to(file.path()));
  EXPECT_EQ(lang.format_plural(3, "%1:d file", "%1:d files", 3), "3 pliki");
  EXPECT_EQ(lang.find_plural("%1:d file", "%1:d files", 5), "%1:d plikow");
  EXPECT_EQ(lang.find_plural("one", "many", 2), "many");
}

}  // namespace
}  // namespace quorvin::testing
