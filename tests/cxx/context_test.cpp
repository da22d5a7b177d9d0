// Messages with a context through the C++ interface: quorvin::in_context and
// the literal key QUORVIN_CONTEXT in every call that takes an English text,
// the English text (never the context, never a copy) where the library
// answers with the caller's own text, and the checks of both spellings.
#include <gtest/gtest.h>

#include <string>

#include "quorvin.hpp"
#include "support/designated_table.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

// Drives contexts through table, the free format functions, runtime texts and language, with each
// test loading the same kFile afresh. The free functions find their table by designation, while
// table and language hold their own. Hits are compared as text, but misses on a table by pointer,
// which shows that the caller's English text comes back uncopied. The static_asserts at the end
// cover the compile-time side.
const std::string kLongContext(200, 'c');  // joined with its English text on the heap

// Has to stay below kLongContext, which it copies: objects at namespace scope in one file are
// initialised from top to bottom.
const std::string kFile =
    ":PLURAL-FORMS:\nnplurals=2; plural=(n > 1);\n\n"
    ":CONTEXT:\nmenu\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n"
    ":CONTEXT:\nfile state\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvert\n\n"
    ":CONTEXT:\n" +
    kLongContext +
    "\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nlong\n\n"
    ":CONTEXT:\ngreeting\n\n:ENGLISH:\nHello %1:s\n\n:TRANSLATED:\nBonjour %1:s\n\n"
    ":CONTEXT:\ndisk\n\n:ENGLISH:\n%1:d file\n\n:PLURAL:\n%1:d files\n\n"
    ":TRANSLATED:\n%1:d fichier du disque\n\n:PLURAL:\n%1:d fichiers du disque\n\n";

TEST(CxxContext, TableFindsEachContextAndAnswersTheEnglishTextItself) {
  TempFile file(kFile);
  const table loaded = table::load(file.path());
  ASSERT_TRUE(loaded);
  EXPECT_STREQ(loaded.find(in_context("menu", "Open")), "Ouvrir");
  EXPECT_STREQ(loaded.find(in_context("file state", "Open")), "Ouvert");
  EXPECT_STREQ(loaded.find(in_context(kLongContext.c_str(), "Open")), "long");
  EXPECT_STREQ(loaded.find(QUORVIN_CONTEXT("menu", "Open")), "Ouvrir");
  // One pointer serves the checks below, since equal string literals need not share an address.
  const char *open = "Open";
  for (const table *t : {&loaded, static_cast<const table *>(nullptr)}) {
    const table empty;
    const table &searched = t ? *t : empty;
    EXPECT_EQ(searched.find(in_context("toolbar", open)), open);
    // The temporary context string lives until the end of the full expression, so it is still
    // there during the lookup.
    EXPECT_EQ(searched.find(in_context(std::string(150, 't').c_str(), open)), open);
    // kFile has "Open" only under contexts, so a key without one misses in the loaded table too.
    EXPECT_EQ(searched.find(in_context(nullptr, open)), open);  // no context
  }
  EXPECT_EQ(loaded.find(in_context("menu", nullptr)), nullptr);
}

TEST(CxxContext, TableFindsPluralFormsByTheKey) {
  TempFile file(kFile);
  const table loaded = table::load(file.path());
  const char *one = "%1:d file", *many = "%1:d files";
  // 2 meets the file's n > 1 and takes the second form; the unknown context below falls back on
  // the English texts, one for 1 and many for 2.
  EXPECT_STREQ(loaded.find_plural(in_context("disk", one), many, 2), "%1:d fichiers du disque");
  EXPECT_EQ(loaded.find_plural(in_context("tape", one), many, 1), one);
  EXPECT_EQ(loaded.find_plural(in_context("tape", one), many, 2), many);
}

TEST(CxxContext, FormatsWithTheContextsTranslation) {
  DesignatedTable designated(kFile);
  EXPECT_EQ(format(in_context("greeting", "Hello %1:s"), "Ann"), "Bonjour Ann");
  EXPECT_EQ(format(in_context("toolbar", "Hello %1:s"), "Ann"), "Hello Ann");
  EXPECT_EQ(format(QUORVIN_CONTEXT("greeting", "Hello %1:s"), "Ann"), "Bonjour Ann");
  EXPECT_EQ(format(in_context("menu", "Open")), "Ouvrir");
  char buffer[8];
  // The result is the full length, 11 bytes for "Bonjour Ann", though the 8-byte buffer holds only
  // seven and the terminator.
  EXPECT_EQ(format_to(buffer, in_context("greeting", "Hello %1:s"), "Ann"), 11u);
  EXPECT_STREQ(buffer, "Bonjour");
  EXPECT_EQ(format_plural(1, in_context("disk", "%1:d file"), "%1:d files", 1), "1 fichier du disque");
  EXPECT_EQ(format_plural(3, in_context("tape", "%1:d file"), "%1:d files", 3), "3 files");
  char plural[10];
  // The first 2 selects the form, the last fills %1:d. "2 fichiers du disque" has 20 bytes, of
  // which nine fit, so the cut falls just before the plural s.
  EXPECT_EQ(format_plural_to(plural, 2, in_context("disk", "%1:d file"), "%1:d files", 2), 20u);
  EXPECT_STREQ(plural, "2 fichier");
}

TEST(CxxContext, RuntimeTextsAreCheckedWhenTheCallRuns) {
  DesignatedTable designated(kFile);
  const std::string context = "greeting", english = "Hello %1:s";
  EXPECT_EQ(format(runtime(in_context(context.c_str(), english.c_str())), "Ann"), "Bonjour Ann");
  // 5 does not fit %1:s; as the text is known only at run time, the mismatch throws instead of
  // stopping compilation.
  EXPECT_THROW(format(runtime(in_context(context.c_str(), english.c_str())), 5), format_error);
  try {
    format(runtime(in_context("a\004b", "Open")));
    ADD_FAILURE() << "a context holding 0x04 was formatted";
  } catch (const format_error &e) {
    EXPECT_STREQ(e.what(), "quorvin: the context holds the byte 0x04 at byte 2");
  }
  try {
    format(runtime(in_context("50% menu", "%1:d% done")), 5);
    ADD_FAILURE() << "a malformed English text was formatted";
  } catch (const format_error &e) {
    // The column is the English text's; the context is never parsed.
    EXPECT_STREQ(e.what(),
                 "quorvin: malformed specifier at byte 5 of \"%1:d% done\": '%' is followed by neither '%' "
                 "nor an argument number");
  }
}

TEST(CxxContext, LanguageFindsAndFormatsByTheKey) {
  TempFile file(kFile);
  // No table is designated here: the calls go through the one that switch_to loaded.
  language ui;
  ASSERT_TRUE(ui.switch_to(file.path()));
  EXPECT_EQ(ui.find(in_context("menu", "Open")), "Ouvrir");
  EXPECT_EQ(ui.find(in_context("toolbar", "Open")), "Open");
  EXPECT_EQ(ui.find_plural(in_context("disk", "%1:d file"), "%1:d files", 5), "%1:d fichiers du disque");
  EXPECT_EQ(ui.format(in_context("greeting", "Hello %1:s"), "Ann"), "Bonjour Ann");
  EXPECT_EQ(ui.format_plural(1, in_context("disk", "%1:d file"), "%1:d files", 1), "1 fichier du disque");
}

// The compile-time rule reads the English text of both spellings.
static_assert(accepts<int>(QUORVIN_CONTEXT("50%", "%1:d files")));
// The refusal comes from giving %1:d a string, since "menu" holds no specifier.
static_assert(!accepts<const char *>(QUORVIN_CONTEXT("menu", "%1:d files")));

}  // namespace
}  // namespace quorvin::testing
