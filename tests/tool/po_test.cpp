// quorvin export-po and import-po: a file exported and imported again gives
// the same table, and a PO file imported and exported again the same
// entries; msgfmt accepts what export writes; what import converts, writes
// and leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_file.h"
#include "tool/run_tool.h"

namespace quorvin::testing {
namespace {

// Texts that are hard to carry: escapes, control bytes (Ctrl-Z among them),
// bytes of the code page, whitespace alone, lines that look like headers, a
// text over several lines, duplicates, an empty translated block, a message
// with positional specifiers and one that gettext must not check.
const std::string kRich =
    std::string(
        ":ENGLISH:\nTab\\there, \\\"quotes\\\", back\\\\slash\n\n:TRANSLATED:\nTab\\tici\n\n"
        ":ENGLISH:\nCtrl\\032Z and \\001\\n\n\n:TRANSLATED:\nCaf\\351 \\r cr\\350me\\n\n\n"
        ":ENGLISH:\n\\040  \n\n:TRANSLATED:\n\\040\n\n"
        ":ENGLISH:\n\\072ENGLISH: not a header\n\n:TRANSLATED:\n\\072options: nor this\n\n"
        ":ENGLISH:\nA text that runs over\nseveral lines of the file\n\n:TRANSLATED:\nUn texte\nlong\n\n"
        ":ENGLISH:\nSave\n\n:TRANSLATED:\nSauver\n\n"
        ":ENGLISH:\nSave\n\n:TRANSLATED:\nEnregistrer\n\n"
        ":ENGLISH:\nRecent files\n\n:TRANSLATED:\n\n"
        ":ENGLISH:\n%1:s has %2:d new messages\n\n:TRANSLATED:\n%2:d nouveaux messages pour %1:s\n\n"
        ":ENGLISH:\n%1:d%% of %2:s\n\n:TRANSLATED:\n%2:s : %1:d %%\n\n"
        ":ENGLISH:\n%1:d files\n\n:TRANSLATED:\n%1:x fichiers\n\n"
        ":ENGLISH:\n%1:*d items\n\n:TRANSLATED:\n%1:*d articles\n\n"
        ":ENGLISH:\n%1:s and %2:s\n\n:TRANSLATED:\n%2:s seul\n\n") +
    ":ENGLISH:\n" + std::string(200, 'w') + "\n" + std::string(200, 'v') + "\n\n:TRANSLATED:\nok\n\n";

// The line of the header of the block whose first line is `text`.
int HeaderLine(const std::string &file, const std::string &text) {
  // `at` is the line feed that ends the header line, so the lines before the header give the count
  // and adding 1 makes it 1-based. For ":ENGLISH:\nSave\n", `at` is 9, no line feed comes before
  // it, and the result is 1. A text that stands twice gives its first block. The text must be in
  // the file as a whole line with another line before it: npos would turn into an iterator before
  // the beginning.
  const std::size_t at = file.find("\n" + text + "\n");
  return static_cast<int>(std::count(file.begin(), file.begin() + static_cast<long>(at), '\n')) + 1;
}

// `po` holds the contents of the exported file, not its path. Tests that hand the file to another
// program build the path again as "out.po" in the directory of the TempFile, so that name must
// stay the same in Export and in the tests.
struct Exported {
  ToolRun run;
  std::string po;
};

// Runs export-po with the options before the input file and reads the result. A second call for
// the same TempFile writes to the same out.po. The braces of the return matter: their initialisers
// are evaluated from left to right, so the tool has run before ReadFile looks at its output.
Exported Export(const TempFile &file, const std::vector<std::string> &options = {}) {
  const std::string po = (file.directory() / "out.po").string();
  std::vector<std::string> args = {"export-po", "--output", po};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(file.path());
  return {RunTool(args), ReadFile(po)};
}

// Tables are compared through dump and not as file text, because import may lay out lines and
// escapes differently from kRich without changing a single pair.
TEST(PoRoundTrip, ExportThenImportGivesTheSameTable) {
  TempFile file(kRich);
  const Exported exported = Export(file);
  ASSERT_EQ(exported.run.status, 0) << exported.run.err;
  const std::string po = (file.directory() / "out.po").string();
  const std::string back = (file.directory() / "back.txt").string();
  const ToolRun imported = RunTool({"import-po", "--output", back, po});
  ASSERT_EQ(imported.status, 0) << imported.err;
  // This dump must be taken before the import further down writes over the same file; it is the
  // reference for both comparisons.
  const ToolRun original = RunTool({"dump", file.path()});
  EXPECT_EQ(RunTool({"dump", back}).out, original.out);
  // The 200 w and 200 v stand on two lines of one block, and the reader joins such lines with a
  // space. The joined text has 401 bytes, more than one line of a translation file may hold, so
  // import has to break it again at that space.
  EXPECT_NE(original.out.find(std::string(200, 'w') + " " + std::string(200, 'v')), std::string::npos);
  const ToolRun check = RunTool({"check", back});
  EXPECT_EQ(check.out, "") << "import writes no line that check would question";
  // Imported over the file it came from, it keeps no references to that
  // file's old lines: the next export gives fresh ones.
  ASSERT_EQ(RunTool({"import-po", "--output", file.path(), po}).status, 0);
  // The references in out.po give line numbers of kRich, which no longer hold once the import has
  // rewritten the file.
  EXPECT_EQ(ReadFile(file.path()).find("#: "), std::string::npos) << ReadFile(file.path());
  EXPECT_EQ(RunTool({"dump", file.path()}).out, original.out);
}

// msgfmt's check says nothing: the header is complete and every message
// passes gettext's own checks.
TEST(PoExport, MsgfmtChecksAcceptItWithoutAWord) {
  // kRich has no header, no charset and no plural rule, so whatever msgfmt asks of a PO header has
  // to come from export-po itself. Only the language is given, as an option.
  TempFile file(kRich);
  ASSERT_EQ(Export(file, {"--language", "fr"}).run.status, 0);
  const std::string po = (file.directory() / "out.po").string();
  const std::string err = (file.directory() / "msgfmt.err").string();
  // RunShell gives back no more than the exit status, so stderr goes to a file. The status alone
  // would not do: msgfmt can print warnings and still exit with 0.
  EXPECT_EQ(RunShell("msgfmt --check -o /dev/null '" + po + "' 2>'" + err + "'"), 0);
  EXPECT_EQ(ReadFile(err), "");
  const std::string exported = ReadFile(po);
  // The double backslash after "fr" stands for the two characters backslash and n, as they are
  // spelled inside a PO string. The single strings are searched separately, so their order in the
  // header does not matter.
  for (const char *field :
       {"Project-Id-Version: ", "Language: fr\\n", "MIME-Version: 1.0", "charset=CP1252",
        "Content-Transfer-Encoding: 8bit", "Plural-Forms: nplurals=2; plural=(n != 1);"}) {
    EXPECT_NE(exported.find(field), std::string::npos) << field;
  }
}

// The msgids are the application's texts byte for byte, so that msgmerge and
// translation memories match them; an extracted comment shows the
// placeholders to the translator.
TEST(PoExport, WritesTheEnglishTextsAsTheyStandWithTheirPlaceholders) {
  TempFile file(kRich);
  const Exported exported = Export(file);
  // Cuts one whole entry out of the PO text: from the msgid back to the blank line before it, and
  // on to the blank line after it, without either. This gives the comments above the msgid as well
  // as the msgstr below. The msgid must stand on one line and be spelled as in the PO file,
  // escapes included.
  const auto message = [&](const std::string &msgid) {
    const std::size_t at = exported.po.find("msgid \"" + msgid + "\"");
    EXPECT_NE(at, std::string::npos) << msgid;
    const std::size_t start = exported.po.rfind("\n\n", at) + 2;
    return exported.po.substr(start, exported.po.find("\n\n", at) - start);
  };
  // The reference names the line of the ":ENGLISH:" header of the block, not the line of the text
  // below it, which is why HeaderLine counts up to the header.
  EXPECT_EQ(message("%1:s has %2:d new messages"),
            "#. placeholders: %1:s %2:d\n#: " + std::string(file.path()) + ":" +
                std::to_string(HeaderLine(kRich, "%1:s has %2:d new messages")) +
                "\nmsgid \"%1:s has %2:d new messages\"\nmsgstr \"%2:d nouveaux messages pour %1:s\"");
  // The 28 characters are the 17 of "#. placeholders: ", the 9 of "%1:d %2:s", the line feed and
  // the "#" of the next comment. Ending there shows that "%%" is not listed as a placeholder.
  EXPECT_EQ(message("%1:d%% of %2:s").substr(0, 28), "#. placeholders: %1:d %2:s\n#");
  // Here the placeholder has 5 characters, so 17 + 5 and the 3 of "\n#:" make 25. The star for the
  // width stays part of the specifier.
  EXPECT_EQ(message("%1:*d items").substr(0, 25), "#. placeholders: %1:*d\n#:");
  EXPECT_EQ(exported.po.find('$'), std::string::npos) << "no text is rewritten in the POSIX form";
  // msgfmt --check compares the specifiers of messages that carry this flag. With it, a pair such
  // as "%1:d files" and "%1:x fichiers", or one whose translation drops %1:s, would be held to C's
  // rules, which do not know the colon form.
  EXPECT_EQ(exported.po.find("c-format"), std::string::npos);
  EXPECT_NE(message("Recent files").find("msgstr \"\""), std::string::npos);
  // A PO file may not hold the same msgid twice, so one "Save" has to go. "Enregistrer", from the
  // later block, is the one that stays, and the warning names the line of the earlier block, which
  // HeaderLine finds first.
  EXPECT_EQ(exported.po.find("Sauver"), std::string::npos) << "only the pair lookups return";
  EXPECT_NE(exported.run.err.find(":" + std::to_string(HeaderLine(kRich, "Save")) +
                                  ": warning: not exported: English text \"Save\""),
            std::string::npos)
      << exported.run.err;
}

// gettext requires msgid and msgstr to agree in a leading and a trailing
// line feed: such a translation goes out with its msgid's line feeds and
// comes back as it was from its "quorvin msgstr" comment, unless the
// translator has changed the msgstr since.
TEST(PoRoundTrip, ALineFeedThatGettextCannotHoldComesBackFromItsComment) {
  // The first three pairs disagree in different ways: a line feed too many at the end of the
  // translation, one missing at its start, and one at the wrong end. The last pair agrees and
  // needs no comment.
  TempFile file(
      ":ENGLISH:\nDone\n\n:TRANSLATED:\nFini\\n\n\n"
      ":ENGLISH:\n\\nHead\n\n:TRANSLATED:\nT\\352te\n\n"
      ":ENGLISH:\nTail\\n\n\n:TRANSLATED:\n\\nQueue\n\n"
      ":ENGLISH:\nQuit\n\n:TRANSLATED:\nQuitter\n\n");
  const Exported exported = Export(file);
  EXPECT_EQ(exported.run.status, 0) << exported.run.err;
  // The comment holds the translation as it was, its line feed spelled as backslash and n, and
  // stands before the reference comment.
  EXPECT_NE(exported.po.find("# quorvin msgstr: Fini\\n\n#: "), std::string::npos) << exported.po;
  EXPECT_NE(exported.po.find("msgid \"Done\"\nmsgstr \"Fini\""), std::string::npos);
  // The msgid starts with a line feed and the translation does not, so the msgstr gains one. The
  // escape \352 of the translation file goes out as the raw byte 0xEA.
  EXPECT_NE(exported.po.find("msgid \"\"\n\"\\n\"\n\"Head\"\nmsgstr \"\"\n\"\\n\"\n\"T\xEAte\""),
            std::string::npos)
      << exported.po;
  const std::string po = (file.directory() / "out.po").string();
  EXPECT_EQ(RunShell("msgfmt --check -o /dev/null '" + po + "'"), 0);
  const std::string back = (file.directory() / "back.txt").string();
  ASSERT_EQ(RunTool({"import-po", "-o", back, po}).status, 0);
  // Equal dumps mean that the line feeds added or dropped for gettext are gone again, since dump
  // shows the texts as the library loads them.
  EXPECT_EQ(RunTool({"dump", back}).out, RunTool({"dump", file.path()}).out);

  // `msgstr "Fini"` has 13 characters: 7 up to the space, 4 letters and 2 quotes. The replacement
  // works on a copy and leaves the comment "quorvin msgstr: Fini\n" in place, so the import has to
  // choose between an outdated comment and a newer msgstr.
  TempFile edited(
      std::string(exported.po).replace(exported.po.find("msgstr \"Fini\""), 13, "msgstr \"Termin\xE9\""),
      "edited.po");
  // Without --output the translation file goes to stdout, where the test reads it.
  const ToolRun run = RunTool({"import-po", edited.path()});
  EXPECT_NE(run.out.find(":ENGLISH:\nDone\n\n:TRANSLATED:\nTermin\xE9\n"), std::string::npos) << run.out;
}

// A PO file as gettext's tools leave it: a header with its comments, every
// kind of comment, flags, a fuzzy message with its previous msgid, a plural
// message and messages that the application dropped. Imported and exported
// again, it gives the same entries.
TEST(PoRoundTrip, WhatThePoFileCarriedSurvivesImportAndExport) {
  TempFile po(
      "# French translation of the host.\n# Jean <jean@example.org>, 2026.\n#\n"
      "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: host 2.1\\n\"\n\"Report-Msgid-Bugs-To: "
      "bugs@example.org\\n\"\n"
      "\"POT-Creation-Date: 2026-12-01 10:00+0100\\n\"\n\"PO-Revision-Date: 2026-12-20 09:30+0100\\n\"\n"
      "\"Last-Translator: Jean <jean@example.org>\\n\"\n\"Language-Team: French <fr@example.org>\\n\"\n"
      "\"Language: fr\\n\"\n\"MIME-Version: 1.0\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Content-Transfer-Encoding: 8bit\\n\"\n\"Plural-Forms: nplurals=2; plural=(n > 1);\\n\"\n"
      "\"X-Poedit-Bookmarks: 3\\n\"\n\n"
      "# Keep it short: a menu.\n#. The File menu.\n#: src/menu.c:12 src/menu.c:40\nmsgid \"File\"\nmsgstr "
      "\"Fichier\"\n\n"
      "#. placeholders: %1:s\n#: src/save.c:7\nmsgid \"%1:s saved\"\nmsgstr \"%1:s enregistr\xC3\xA9\"\n\n"
      "#: src/old.c\n#, c-format, range: 0..10\nmsgid \"%d items\"\nmsgstr \"%d \xC3\xA9l\xC3\xA9ments\"\n\n"
      "#: src/quit.c:3\n#, fuzzy\n#| msgid \"Are you sure?\"\nmsgid \"Are you sure you want to quit?\"\n"
      "msgstr \"\xC3\x8Ates-vous s\xC3\xBBr ?\"\n\n"
      "#: src/find.c:9\nmsgid \"one file\"\nmsgid_plural \"%1:lu files\"\nmsgstr[0] \"un "
      "fichier\"\nmsgstr[1] \"%1:lu fichiers\"\n\n"
      "#: src/find.c:10\nmsgid \"Untranslated\"\nmsgstr \"\"\n\n"
      "# Gone in 2.1.\n#~ msgid \"Print\"\n#~ msgstr \"Imprimer\"\n\n"
      "#~ msgid \"a page\"\n#~ msgid_plural \"pages\"\n#~ msgstr[0] \"une page\"\n#~ msgstr[1] \"pages\"\n",
      "fr.po");
  const std::string lang = (po.directory() / "lang.txt").string();
  // The PO file is in UTF-8, and naming that charset for the import keeps its texts in UTF-8. The
  // export below has to name it too.
  const ToolRun imported = RunTool({"import-po", "--charset", "UTF-8", "-o", lang, po.path()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const std::string text = ReadFile(lang);
  // Two things change shape on the way in. The two references on one "#:" line become two lines,
  // and the msgstr of the fuzzy message moves into a "# fuzzy:" comment, which leaves its
  // translated block empty.
  for (const char *line :
       {"#header Last-Translator: Jean <jean@example.org>\n", "#header-comment Jean <jean@",
        "# Keep it short: a menu.\n#. The File menu.\n#: src/menu.c:12\n#: src/menu.c:40\n:ENGLISH:",
        "#| msgid Are you sure?\n# fuzzy: \xC3\x8Ates-vous s\xC3\xBBr ?\n:ENGLISH:\n"
        "Are you sure you want to quit?\n\n:TRANSLATED:\n\n",
        "#, c-format, range: 0..10\n", "#~ # Gone in 2.1.\n#~ msgid Print\n#~ msgstr Imprimer\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
  const std::string table = RunTool({"dump", lang}).out;
  // An empty translated block makes the English text stand for itself, so the same text on both
  // sides shows that the fuzzy msgstr is not in use.
  EXPECT_NE(table.find("\"Are you sure you want to quit?\" -> \"Are you sure you want to quit?\""),
            std::string::npos)
      << "a proposal is not used: " << table;
  EXPECT_EQ(table.find("Print"), std::string::npos) << "a dropped text leaves the table";

  const std::string out = (po.directory() / "again.po").string();
  const ToolRun exported = RunTool({"export-po", "--charset", "UTF-8", "-o", out, lang});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::string a = (po.directory() / "a.po").string(), b = (po.directory() / "b.po").string();
  // Both files go through the same msgcat call, which sorts the entries and wraps the lines in one
  // manner. What still differs afterwards is a difference in content. The call also fails if
  // export wrote something that gettext cannot parse.
  ASSERT_EQ(RunShell("msgcat --sort-output -o '" + a + "' '" + po.path() + "'"), 0);
  ASSERT_EQ(RunShell("msgcat --sort-output -o '" + b + "' '" + out + "'"), 0);
  EXPECT_EQ(ReadFile(b), ReadFile(a));
}

// The option "stars" changes the texts that lookups return. The msgstr has to be the plain
// "Bonjour" of the file, since a translator would otherwise get the decorated text to work on.
TEST(PoExport, WritesTranslationsBeforePseudoTranslationAndSaysSo) {
  TempFile file(":OPTIONS:\nstars\n\n:ENGLISH:\nHello\n\n:TRANSLATED:\nBonjour\n\n");
  const Exported exported = Export(file, {"--charset", "ISO-8859-15"});
  EXPECT_NE(exported.po.find("msgstr \"Bonjour\""), std::string::npos);
  EXPECT_NE(exported.po.find("charset=ISO-8859-15"), std::string::npos);
  EXPECT_NE(exported.run.err.find("options in force (stars) are not exported"), std::string::npos);
}

// The header has no Plural-Forms field, so the import falls back on the rule nplurals=2; plural=(n
// != 1). The messages cover specifiers in the POSIX form, a percent sign that only looks like one,
// a character outside CP1252, an empty and a fuzzy msgstr, a context and a plural. With the long
// message that the test appends there are 9.
const char kPo[] =
    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
    "#, c-format\nmsgid \"%1$s has %2$d\"\nmsgstr \"%2$d pour %1$s\"\n\n"
    "#, c-format\nmsgid \"50% off\"\nmsgstr \"50% de remise\"\n\n"
    "msgid \"Caf\xC3\xA9\"\nmsgstr \"\xC3\x89t\xC3\xA9\"\n\n"
    "msgid \"Euro\"\nmsgstr \"\xE2\x82\xAC \xC4\x80\"\n\n"
    "#: src/find.c:10\nmsgid \"Untranslated\"\nmsgstr \"\"\n\n"
    "#, fuzzy\nmsgid \"Fuzzy\"\nmsgstr \"Flou\"\n\n"
    "msgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"Ouvrir\"\n\n"
    "msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"fichier\"\nmsgstr[1] \"fichiers\"\n\n";

TEST(PoImport, ConvertsCharsetAndSpecifiersAndReportsWhatItLeavesOut) {
  TempFile po(std::string(kPo) + "msgid \"" + std::string(300, 'x') + "\"\nmsgstr \"\"\n", "fr.po");
  const std::string out = (po.directory() / "lang.txt").string();
  // The option makes dump show pseudo-translated texts, which tells apart what came from a msgstr
  // and what fell back on English: "Fuzzy" and "Euro" appear below in their English form,
  // stretched.
  const ToolRun run = RunTool({"import-po", "-o", out, "--options", "elbonian", po.path()});
  // Status 1 means that the file was written but something in it needs attention. The dump below
  // reads that file.
  EXPECT_EQ(run.status, 1);
  // Columns count characters, not bytes: `msgstr "` takes 8, the euro sign is 9, the space 10 and
  // U+0100 is 11. The euro sign itself is three bytes in UTF-8 and converts to CP1252, so it does
  // not stop the message.
  EXPECT_EQ(WithoutPath(run.err, po.path()),
            "16: warning: msgstr of \"Euro\", column 11: U+0100 (Latin) does not convert to CP1252; "
            "the message is kept untranslated\n"
            " 1 of 9 messages could not be converted to CP1252; try --transliterate, or --charset UTF-8 "
            "if the application's texts are UTF-8\n");
  // The msgids change along with the msgstrs: "%1$s has %2$d" is looked up as "%1:s has %2:d", and
  // the accented letter of "Café" is one CP1252 byte. The pseudo-translation leaves specifiers
  // alone, and the word of 300 x arrives in one piece.
  EXPECT_EQ(RunTool({"dump", out}).out,
            "plural rule: nplurals=2; plural=(n != 1);\n"
            "\"%1:s has %2:d\" -> \"%2:d po\\366u\\374r %1:s&\"\n"
            "\"50% off\" -> \"50% de\\353 re\\353mi\\357se\\353&\"\n"
            "\"Caf\\351\" -> \"\\311t\\351&\"\n"
            "\"Euro\" -> \"E\\313u\\374ro\\366&\"\n"
            "\"Fuzzy\" -> \"Fu\\374zzy\\377&\"\n"
            "\"Untranslated\" -> \"U\\334ntra\\344nsla\\344te\\353d&\"\n"
            "\"file\" -> \"fi\\357chi\\357e\\353r&\" | \"fi\\357chi\\357e\\353rs&\"\n"
            "\"Open\" (context \"menu\") -> \"O\\326u\\374vri\\357r&\"\n"
            "\"" +
                std::string(300, 'x') + "\" -> \"" + std::string(300, 'x') + "&\"\n");
}

// CHARSET, INTEGER and EXPRESSION are what xgettext leaves in a template for the translator to
// fill in. They must pass without a report, although as a real charset or plural rule they would
// be malformed, and they are kept as they stand in "#header" lines.
TEST(PoImport, ReadsAPotFileIntoEmptyTranslatedBlocks) {
  TempFile pot(
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=CHARSET\\n\"\n"
      "\"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n\"\n\n"
      "msgid \"Hello %1:s\"\nmsgstr \"\"\n",
      "messages.pot");
  const ToolRun run = RunTool({"import-po", pot.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Translation file written by quorvin import-po from " + std::string(pot.path()) +
                         ".\n\n:CHARSET:\nCP1252\n\n#header Content-Type: text/plain; charset=CHARSET\n"
                         "#header Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\n\n"
                         ":ENGLISH:\nHello %1:s\n\n:TRANSLATED:\n\n");
}

TEST(PoImport, ReportsARuleOrFormsThatTheLibraryWillNotUseAsCheckDoes) {
  // Writes msgstr[0] to msgstr[29999]. So many forms show that the surplus is reported once as a
  // range, and not with one line for each form.
  const std::string many_forms = [] {
    std::string forms;
    for (int k = 0; k < 30000; ++k)
      forms += "msgstr[" + std::to_string(k) + "] \"f" + std::to_string(k) + "\"\n";
    return forms;
  }();
  struct Case {
    std::string rule, messages;
    std::string finding;  // after "FILE:LINE: " in both reports
    int po_line;
  };
  const Case cases[] = {
      {"nplurals=20; plural=n;", "msgid \"a\"\nmsgstr \"b\"\n",
       "error: plural rule \"nplurals=20; plural=n;\" is malformed: \"nplurals=\" is not followed by a "
       "number "
       "from 1 to 16; the table uses nplurals=2; plural=(n != 1); instead",
       4},
      {"nplurals=2; plural=n%0 ? ;", "msgid \"a\"\nmsgstr \"b\"\n",
       "error: plural rule \"nplurals=2; plural=n%0 ? ;\" is malformed: the expression after \"plural=\" "
       "does "
       "not follow the grammar; the table uses nplurals=2; plural=(n != 1); instead",
       4},
      {"nplurals=2; plural=n%3;", "msgid \"a\"\nmsgstr \"b\"\n",
       "error: plural rule selects form 2 for n = 2, at or above nplurals=2: form 0 is shown instead", 4},
      {"nplurals=2; plural=2/(n-1)>5;", "msgid \"a\"\nmsgstr \"b\"\n",
       "error: plural rule divides by zero for n = 1: the division gives 0 here (gettext would crash)", 4},
      {"nplurals=2; plural=(n != 1);", "msgid \"file\"\nmsgid_plural \"files\"\n" + many_forms,
       "warning: msgstr[16] to msgstr[29999] of \"file\" are left out by the library: its pair already has "
       "16 "
       "forms, the most that a rule selects",
       24},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.rule);
    TempFile po("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Plural-Forms: " +
                    c.rule + "\\n\"\n\n" + c.messages,
                "fr.po");
    const std::string out = (po.directory() / "lang.txt").string();
    const ToolRun import = RunTool({"import-po", po.path(), "-o", out});
    EXPECT_EQ(import.status, 1);
    // The whole of stderr is compared, so one case gives exactly one finding.
    EXPECT_EQ(import.err, std::string(po.path()) + ":" + std::to_string(c.po_line) + ": " + c.finding + "\n");
    // What check says of the file it wrote.
    const ToolRun check = RunTool({"check", out});
    // For a malformed rule both commands use the same words, but the line number belongs to
    // another file, so the search starts after it. For surplus forms check speaks of a plural
    // block of the translation file, where the import speaks of msgstr numbers.
    if (c.finding.starts_with("error")) {
      EXPECT_NE(check.out.find(": " + c.finding + "\n"), std::string::npos) << check.out;
    } else {
      EXPECT_NE(check.out.find("plural block is left out: its pair already has 16 forms"), std::string::npos);
    }
  }
}

TEST(PoImport, FailsOnAFileThatIsNoPoFile) {
  TempFile bad("msgid \"unterminated\n", "bad.po");
  const ToolRun run = RunTool({"import-po", bad.path()});
  // Status 2 stands for a run that could not do its work, as opposed to 1 for a result with
  // findings.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("bad.po"), std::string::npos) << run.err;
}

// quorvin update replaces the file only when every step succeeded.
TEST(Update, LeavesTheFileAsItWasWhenAStepFails) {
  const std::string content = ":ENGLISH:\nQuit\n\n:TRANSLATED:\nQuitter\n\n";
  TempFile file(content);
  TempFile bad("msgid \"unterminated\n", "bad.pot");
  const std::string missing = (file.directory() / "missing.pot").string();
  // One template does not exist and the other cannot be parsed, so the update fails at different
  // points. In both cases the status, the contents of the file and the missing work file have to
  // be the same.
  for (const std::string &pot : {missing, std::string(bad.path())}) {
    const ToolRun run = RunTool({"update", file.path(), pot});
    EXPECT_EQ(run.status, 2) << pot;
    EXPECT_NE(run.err.find("quorvin update: "), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(file.path()), content);
    // The work file has its place beside the translation file under this suffix. One left behind
    // after a failure would litter the user's directory.
    EXPECT_FALSE(std::filesystem::exists(std::string(file.path()) + ".quorvin-update"));
  }
}

TEST(Update, AFileNamedAsAnOptionIsMergedAsAFile) {
  // msgmerge is given "--" before its files, so that the template
  // "--version" is a file to msgmerge, not its option.
  TempFile file(":ENGLISH:\nQuit\n\n:TRANSLATED:\nQuitter\n\n");
  // The template has to be passed as the bare name "--version", which works only from its own
  // directory; a full path would start with a slash and could not be taken for an option. This is
  // why the test changes directory in a shell instead of calling RunTool.
  const std::filesystem::path dir = file.directory();
  std::ofstream(dir / "--version") << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                      "msgid \"Quit\"\nmsgstr \"\"\n\nmsgid \"New\"\nmsgstr \"\"\n";
  // The "--" here is for quorvin's own options. QUORVIN_TOOL has to be a string literal, since it
  // is joined with its neighbours at compile time. "lang.txt" is the name that TempFile gives a
  // file when the test names none.
  const int status =
      RunShell("cd '" + dir.string() + "' && '" QUORVIN_TOOL "' update lang.txt -- --version >out 2>err");
  EXPECT_EQ(status, 0) << ReadFile((dir / "err").string());
  // The path appears as it was given, here relative, and the part about messages no longer used is
  // absent when there are none.
  EXPECT_EQ(ReadFile((dir / "out").string()),
            "lang.txt: 1 translated, 0 fuzzy (proposals in \"# fuzzy:\" comments, not yet used), 1 "
            "untranslated.\n");
  EXPECT_NE(ReadFile(file.path()).find(":ENGLISH:\nNew\n"), std::string::npos);
}

// Three messages take three ways: "Quit" is in both files and keeps its translation, "New" comes
// from the template and is untranslated, and "Gone" is missing from the template and ends in "#~"
// comments. The options must survive too, although export-po does not write them.
TEST(Update, KeepsTranslationsAndOptionsAndSaysWhatItDid) {
  TempFile file(
      ":OPTIONS:\nstars\n\n:ENGLISH:\nQuit\n\n:TRANSLATED:\nQuitter\n\n:ENGLISH:\nGone\n\n:TRANSLATED:"
      "\nParti\n\n");
  TempFile pot(
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
      "#: host.c:1\nmsgid \"Quit\"\nmsgstr \"\"\n\n#: host.c:2\nmsgid \"New\"\nmsgstr \"\"\n",
      "messages.pot");
  const ToolRun run = RunTool({"update", file.path(), pot.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      run.out,
      std::string(file.path()) +
          ": 1 translated, 0 fuzzy (proposals in \"# fuzzy:\" comments, not yet "
          "used), 1 untranslated, 1 no longer used (kept at the end of the file in \"#~\" comments).\n");
  const std::string text = ReadFile(file.path());
  // The reference of "Quit" comes from the template, since the translation file had none. The
  // search covers the blocks one by one and does not fix their order in the file.
  for (const char *part :
       {":OPTIONS:\nstars\n\n", "#: host.c:1\n:ENGLISH:\nQuit\n\n:TRANSLATED:\nQuitter\n\n",
        "#: host.c:2\n:ENGLISH:\nNew\n\n:TRANSLATED:\n\n", "#~ msgid Gone\n#~ msgstr Parti\n"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
}

}  // namespace
}  // namespace quorvin::testing
