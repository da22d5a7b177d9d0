// The comment-line format that carries a PO file's extras in a translation
// file: what WriteEntryComments and its siblings write, ReadComments reads
// back; which lines mark a pair fuzzy; the line feeds that gettext
// requires; the placeholder comment.
#include "po/comment_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

using tool::EntryComments;
using tool::FileComments;
using tool::ObsoleteEntry;

// What the writers put in a file, with a pair after the entry's comments:
// a pair with a context block, whose comments come before that block.
std::string Written(const EntryComments &entry, const std::vector<ObsoleteEntry> &obsolete) {
  // The writers take a FILE, so the text is gathered in an unnamed temporary file, which is gone
  // once it is closed.
  std::FILE *out = std::tmpfile();
  tool::WriteHeaderComments(out, {"Copyright (C) 2026"}, {"Language: fr", "Plural-Forms: nplurals=2;"});
  tool::WriteEntryComments(out, entry);
  // The pair itself is put down by hand, since the writers under test write only comments. Its
  // context block stands between the entry's comments and the :ENGLISH: header, the line under
  // which the comments are later looked up.
  std::fputs(":CONTEXT:\nmenu\n\n:ENGLISH:\nFile\n\n:TRANSLATED:\nFichier\n\n", out);
  for (const ObsoleteEntry &e : obsolete) tool::WriteObsoleteEntry(out, e);
  // C requires a repositioning between writing to a stream and reading from it; this one also goes
  // back to the first byte.
  std::rewind(out);
  std::string text;
  // The int keeps EOF apart from a byte 0xFF, which a char could confuse with it.
  for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
  std::fclose(out);
  return text;
}

TEST(CommentLines, WhatIsWrittenIsReadBack) {
  EntryComments entry;
  // The empty string must come back as an element of its own, and the 300 letters as one string,
  // although no written line may hold them whole.
  entry.translator = {"a note", "", std::string(300, 'x')};  // one longer than a line
  entry.extracted = {"from the menu"};
  entry.references = {"src/menu.c:12", "src/menu.c"};
  entry.flags = {"c-format", "range: 0..9"};
  // The tab here, the line feed below and the backslash in the last fuzzy form must all survive
  // being put on comment lines.
  entry.prev_msgid = "Fil\te";
  entry.prev_msgid_plural = "Files\n";
  // The empty form in the middle must keep its place: if it were dropped, the third form would
  // read back at index 1 instead of 2.
  entry.fuzzy = {"Fichier", "", "Fichiers\\"};
  // The first entry has every part, the second has neither translator comment, context nor plural,
  // and the third has an empty context, which must not read back as no context.
  const std::vector<ObsoleteEntry> obsolete = {
      {{"gone"}, "menu", "Quit", std::string("Quits"), {"Quitter", "Quitters"}},
      {{}, std::nullopt, "Close", std::nullopt, {"Fermer"}},
      {{"gone too"}, "", "Open", std::nullopt, {"Ouvrir"}},  // the empty context
  };
  const std::string text = Written(entry, obsolete);
  // Each round takes one line: start is its first byte and end its line feed, so end - start is
  // the length without the line feed.
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 254u) << text.substr(start, 40);

  TempFile file(text);
  const std::optional<FileComments> read = tool::ReadComments(file.path());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->header_comments, std::vector<std::string>{"Copyright (C) 2026"});
  EXPECT_EQ(read->header_fields, (std::vector<std::string>{"Language: fr", "Plural-Forms: nplurals=2;"}));
  // The comments belong to the :ENGLISH: header's line, after the context block.
  int english_line = 1;
  // Lines count from 1, so the header's line is 1 plus the line feeds before it.
  for (char c : text.substr(0, text.find(":ENGLISH:"))) english_line += c == '\n';
  const EntryComments kept = read->Entry(english_line);
  EXPECT_EQ(kept.translator, entry.translator);
  EXPECT_EQ(kept.extracted, entry.extracted);
  EXPECT_EQ(kept.references, entry.references);
  EXPECT_EQ(kept.flags, entry.flags);
  EXPECT_EQ(kept.prev_msgid, entry.prev_msgid);
  EXPECT_EQ(kept.prev_msgid_plural, entry.prev_msgid_plural);
  EXPECT_EQ(kept.fuzzy, entry.fuzzy);
  // A line that has no comments gives an empty entry, not those of the line above.
  EXPECT_TRUE(read->Entry(english_line + 1).empty());
  // Fatal on a mismatch, because the loop below indexes both vectors by the expected size.
  ASSERT_EQ(read->obsolete.size(), obsolete.size());
  for (std::size_t i = 0; i < obsolete.size(); ++i) {
    EXPECT_EQ(read->obsolete[i].translator, obsolete[i].translator) << i;
    EXPECT_EQ(read->obsolete[i].context, obsolete[i].context) << i;
    EXPECT_EQ(read->obsolete[i].english, obsolete[i].english) << i;
    EXPECT_EQ(read->obsolete[i].english_plural, obsolete[i].english_plural) << i;
    EXPECT_EQ(read->obsolete[i].forms, obsolete[i].forms) << i;
  }
}

// Two forms count as marks: the whole word fuzzy among the flags of a "#," line, and "# fuzzy"
// followed directly by a colon or by an index in brackets and a colon.
TEST(CommentLines, FuzzyMarks) {
  const std::pair<const char *, bool> lines[] = {
      {"#, fuzzy", true},
      {"#, c-format, fuzzy", true},
      {"#,fuzzy\n", true},
      {"# fuzzy: Fichier", true},
      {"# fuzzy[1]: Fichiers", true},
      {"# fuzzy:Fichier", true},
      {"#, fuzzyish", false},
      {"# fuzzy logic", false},
      {"# a fuzzy note", false},
      {"fuzzy: Fichier", false},
      {"#. fuzzy", false},
  };
  for (const auto &[line, fuzzy] : lines) EXPECT_EQ(tool::IsFuzzyMark(line), fuzzy) << line;
  EXPECT_TRUE(tool::IsPoLine("msgid \"Hello\""));
  EXPECT_FALSE(tool::IsPoLine("msgid_plural \"Hellos\""));
}

TEST(CommentLines, LineFeedsAgreeWithTheMsgid) {
  struct Case {
    const char *text, *msgid, *agreeing;
  };
  // The line feeds at both ends follow the msgid: "\n\nFini" for "Done" loses both, and "Fini" for
  // "\nDone" gains one in front. Those inside a text stay. An empty text gains none, and an empty
  // msgid changes nothing.
  const Case cases[] = {
      {"Fini\n", "Done", "Fini"},   {"Fini", "Done\n", "Fini\n"}, {"\n\nFini", "Done", "Fini"},
      {"Fini", "\nDone", "\nFini"}, {"\n", "Done", ""},           {"", "Done\n", ""},
      {"Fini\n", "", "Fini\n"},     {"a\nb", "x\ny", "a\nb"},
  };
  for (const Case &c : cases) EXPECT_EQ(tool::AgreeingLineFeeds(c.text, c.msgid), c.agreeing) << c.text;
}

TEST(CommentLines, PlaceholderCommentNamesEachSpecifierOnce) {
  // The second %1:s adds nothing, and %% is a percent sign, not a placeholder.
  EXPECT_EQ(tool::PlaceholderComment("%1:s has %2:d of %1:s, 100%%"), "placeholders: %1:s %2:d");
  // Flags, width and precision are kept as they are written in the text.
  EXPECT_EQ(tool::PlaceholderComment("%2:-5.2f"), "placeholders: %2:-5.2f");
  EXPECT_EQ(tool::PlaceholderComment("plain"), "");
  EXPECT_EQ(tool::PlaceholderComment("100%% done"), "");
  EXPECT_EQ(tool::PlaceholderComment("bad %1 spec"), "");  // malformed: no comment
}

}  // namespace
}  // namespace quorvin::testing
