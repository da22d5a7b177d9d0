// PoPlaces: the line and column of a byte of a PO file's text, through
// continued strings, escapes, plural forms, contexts, domains and obsolete
// entries, with columns in characters for a UTF-8 file.
#include "po/places.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

using tool::PoPlace;
using tool::PoPlaces;
using tool::PoTextKind;

// Message 0 of each domain is its header.
constexpr const char *kPo = R"(msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

#: src/a.c:1
msgid "Hello"
msgstr ""
"Bon"
"jour \"tout\" \342\x41 le monde"

msgctxt "menu"
msgid "File"
msgid_plural "Files"
msgstr[0] "Fichier"
msgstr[1] "Fichiers é ∑x"

#~ msgid "Old"
#~ msgstr "Vieux"

domain "other"
msgid ""
msgstr ""

msgid "Two"
msgstr "Deux"
)";

struct Case {
  const char *domain;
  std::size_t index;
  PoTextKind kind;
  int form;
  std::size_t offset;
  std::optional<std::size_t> line, column;  // column 0: the line alone
};

TEST(PoPlaces, FindsTheLineAndColumnOfAByte) {
  TempFile po(kPo, "fr.po");
  PoPlaces places(po.path(), true);
  const Case cases[] = {
      {"messages", 1, PoTextKind::kMsgid, -1, 0, 5, 8},
      {"messages", 1, PoTextKind::kMsgid, -1, 4, 5, 12},
      {"messages", 1, PoTextKind::kMsgstr, -1, 0, 7, 2},    // the first string is empty: "Bon" is on the next
      {"messages", 1, PoTextKind::kMsgstr, -1, 3, 8, 2},    // "jour"
      {"messages", 1, PoTextKind::kMsgstr, -1, 8, 8, 7},    // the quote after \"
      {"messages", 1, PoTextKind::kMsgstr, -1, 16, 8, 20},  // \342 is one byte, \x41 the next
      {"messages", 2, PoTextKind::kMsgid, -1, 0, 11, 8},    // msgctxt starts the entry
      {"messages", 2, PoTextKind::kMsgidPlural, -1, 1, 12, 16},
      {"messages", 2, PoTextKind::kMsgstr, 1, 9, 14, 21},
      {"messages", 2, PoTextKind::kMsgstr, 1, 12, 14, 23},  // "é" is two bytes, one column
      {"messages", 3, PoTextKind::kMsgstr, -1, 0, 17, 12},  // obsolete: after "#~ "
      {"other", 1, PoTextKind::kMsgstr, -1, 1, 24, 10},
      {"messages", 2, PoTextKind::kMsgstr, 1, 99, 14, 0},  // past the text: the line alone
      {"messages", 2, PoTextKind::kMsgstr, 2, 0, std::nullopt, std::nullopt},  // no such form
      {"messages", 9, PoTextKind::kMsgid, -1, 0, std::nullopt, std::nullopt},  // no such message
      {"nowhere", 1, PoTextKind::kMsgid, -1, 0, std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    const std::optional<PoPlace> place = places.Find(c.domain, c.index, c.kind, c.form, c.offset);
    const std::string what =
        std::string(c.domain) + " " + std::to_string(c.index) + " @" + std::to_string(c.offset);
    ASSERT_EQ(place.has_value(), c.line.has_value()) << what;
    if (!place) continue;
    EXPECT_EQ(place->line, *c.line) << what;
    EXPECT_EQ(place->column, *c.column) << what;
  }
}

TEST(PoPlaces, CountsBytesAsColumnsUnlessUtf8AndKnowsNothingOfStandardInput) {
  TempFile po(kPo, "fr.po");
  PoPlaces bytes(po.path(), false);
  const std::optional<PoPlace> place = bytes.Find("messages", 2, PoTextKind::kMsgstr, 1, 12);
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ(place->column, 24u);
  PoPlaces standard_input("-", true);
  EXPECT_EQ(standard_input.Find("messages", 1, PoTextKind::kMsgid, -1, 0), std::nullopt);
}

}  // namespace
}  // namespace quorvin::testing
