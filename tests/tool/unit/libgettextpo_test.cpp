// What the tool takes from libgettextpo: a header edited field by field,
// the charset a PO file declares, and the errors of a file read.
#include "po/libgettextpo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

using tool::PoHeader;

TEST(PoHeader, SetsAFieldWhereItStandsOrAddsItAtTheEnd) {
  PoHeader header("Project-Id-Version: PACKAGE VERSION\nLanguage: \nX-Odd:value\n");
  EXPECT_EQ(header.Field("Language"), "");
  EXPECT_EQ(header.Field("X-Odd"), "value");
  EXPECT_EQ(header.Field("Missing"), std::nullopt);
  EXPECT_EQ(header.Field("language"), std::nullopt);  // names are matched as they are written
  header.Set("Language", "fr");
  header.Set("MIME-Version", "1.0");
  EXPECT_EQ(header.text(),
            "Project-Id-Version: PACKAGE VERSION\nLanguage: fr\nX-Odd:value\nMIME-Version: 1.0\n");
  PoHeader empty("");
  empty.Set("A", "b");
  EXPECT_EQ(empty.text(), "A: b\n");
}

TEST(PoFile, DeclaresItsCharsetAndReportsWhatIsNoPoFile) {
  TempFile po(
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\nmsgid \"a\"\nmsgstr \"b\"\n",
      "fr.po");
  tool::PoProblems problems;
  po_file_t file = po_file_read(po.path(), tool::CollectInto(problems));
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(problems.errors.empty());
  EXPECT_EQ(tool::HeaderCharset(file), "ISO-8859-1");
  EXPECT_EQ(tool::HeaderField(file, "Content-Type"), "text/plain; charset=ISO-8859-1");
  EXPECT_EQ(tool::HeaderField(file, "Language"), "");
  po_file_free(file);

  TempFile junk("not a PO file\n", "junk.po");
  po_file_t none = po_file_read(junk.path(), tool::CollectInto(problems));
  if (none) po_file_free(none);
  ASSERT_FALSE(problems.errors.empty());
  EXPECT_EQ(problems.errors[0].rfind(std::string(junk.path()) + ":1:", 0), 0u) << problems.errors[0];
}

}  // namespace
}  // namespace quorvin::testing
