// quorvin export-po and import-po: a file exported and imported again gives
// the same table; msgfmt accepts what export writes; what import converts,
// writes and leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/temp_file.h"
#include "tool/run_tool.h"

namespace quorvin::testing {
namespace {

// Texts that are hard to carry: escapes, control bytes (Ctrl-Z among them),
// bytes of the code page, whitespace alone, lines that look like headers, a
// text over several lines, duplicates, an empty translated block, a message
// with positional specifiers and one that gettext must not check.
const std::string kRich = std::string(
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
  const std::size_t at = file.find("\n" + text + "\n");
  return static_cast<int>(std::count(file.begin(), file.begin() + static_cast<long>(at), '\n')) + 1;
}

struct Exported {
  ToolRun run;
  std::string po;
};

Exported Export(const TempFile &file, const std::vector<std::string> &options = {}) {
  const std::string po = (file.directory() / "out.po").string();
  std::vector<std::string> args = {"export-po", "--output", po};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(file.path());
  return {RunTool(args), ReadFile(po)};
}

TEST(PoRoundTrip, ExportThenImportGivesTheSameTable) {
  TempFile file(kRich);
  const Exported exported = Export(file);
  ASSERT_EQ(exported.run.status, 0) << exported.run.err;
  const std::string po = (file.directory() / "out.po").string();
  const std::string back = (file.directory() / "back.txt").string();
  const ToolRun imported = RunTool({"import-po", "--output", back, po});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const ToolRun original = RunTool({"dump", file.path()});
  EXPECT_EQ(RunTool({"dump", back}).out, original.out);
  EXPECT_NE(original.out.find(std::string(200, 'w') + " " + std::string(200, 'v')), std::string::npos);
  const ToolRun check = RunTool({"check", back});
  EXPECT_EQ(check.out, "") << "import writes no line that check would question";
}

TEST(PoExport, MsgfmtAcceptsItsFormats) {
  TempFile file(kRich);
  ASSERT_EQ(Export(file).run.status, 0);
  const std::string po = (file.directory() / "out.po").string();
  EXPECT_EQ(RunShell("msgfmt --check-format -o /dev/null '" + po + "'"), 0);
}

TEST(PoExport, ConvertsWhatConvertsBothWaysAndMarksTheRest) {
  TempFile file(kRich);
  const Exported exported = Export(file);
  const auto message = [&](const std::string &msgid) {
    const std::size_t at = exported.po.find("msgid \"" + msgid + "\"");
    EXPECT_NE(at, std::string::npos) << msgid;
    const std::size_t start = exported.po.rfind("#:", at);
    return exported.po.substr(start, exported.po.find("\n\n", at) - start);
  };
  EXPECT_EQ(message("%1$s has %2$d new messages"),
            "#: " + std::string(file.path()) + ":" +
                std::to_string(HeaderLine(kRich, "%1:s has %2:d new messages")) + "\n#, c-format\nmsgid \"%1$s has %2$d new messages\"\n"
                "msgstr \"%2$d nouveaux messages pour %1$s\"");
  EXPECT_NE(message("%1$d%% of %2$s").find("c-format\n"), std::string::npos);
  // gettext reads x and d as other types; a star and a left-out number do
  // not convert to the POSIX form.
  EXPECT_NE(message("%1:d files").find("no-c-format"), std::string::npos);
  EXPECT_NE(message("%1:*d items").find("no-c-format"), std::string::npos);
  EXPECT_NE(message("%1:s and %2:s").find("no-c-format"), std::string::npos);
  EXPECT_NE(message("Recent files").find("msgstr \"\""), std::string::npos);
  EXPECT_NE(exported.po.find("charset=CP1252"), std::string::npos);
  EXPECT_EQ(exported.po.find("Sauver"), std::string::npos) << "only the pair lookups return";
  EXPECT_NE(exported.run.err.find(":" + std::to_string(HeaderLine(kRich, "Save")) +
                                  ": warning: not exported: English text \"Save\""),
            std::string::npos)
      << exported.run.err;
}

TEST(PoExport, LeavesOutATranslationThatGettextRejectsWhateverItsMarks) {
  TempFile file(":ENGLISH:\nDone\n\n:TRANSLATED:\nFini\\n\n\n:ENGLISH:\nQuit\n\n:TRANSLATED:\nQuitter\n\n");
  const Exported exported = Export(file);
  EXPECT_EQ(exported.run.status, 1);
  EXPECT_NE(exported.run.err.find(":4: warning: translation \"Fini\\n\" left out (kept in a comment)"),
            std::string::npos)
      << exported.run.err;
  EXPECT_NE(exported.po.find("# quorvin: translation left out, as gettext does not accept it: "
                             "\"Fini\\n\"\n#: "),
            std::string::npos)
      << exported.po;
  EXPECT_NE(exported.po.find("msgid \"Done\"\nmsgstr \"\""), std::string::npos);
  EXPECT_NE(exported.po.find("msgstr \"Quitter\""), std::string::npos);
  const std::string po = (file.directory() / "out.po").string();
  EXPECT_EQ(RunShell("msgfmt --check-format -o /dev/null '" + po + "'"), 0);
}

TEST(PoExport, WritesTranslationsBeforePseudoTranslationAndSaysSo) {
  TempFile file(":OPTIONS:\nstars\n\n:ENGLISH:\nHello\n\n:TRANSLATED:\nBonjour\n\n");
  const Exported exported = Export(file, {"--charset", "ISO-8859-15"});
  EXPECT_NE(exported.po.find("msgstr \"Bonjour\""), std::string::npos);
  EXPECT_NE(exported.po.find("charset=ISO-8859-15"), std::string::npos);
  EXPECT_NE(exported.run.err.find("options in force (stars) are not exported"), std::string::npos);
}

const char kPo[] =
    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
    "#, c-format\nmsgid \"%1$s has %2$d\"\nmsgstr \"%2$d pour %1$s\"\n\n"
    "#, c-format\nmsgid \"50% off\"\nmsgstr \"50% de remise\"\n\n"
    "msgid \"Caf\xC3\xA9\"\nmsgstr \"\xC3\x89t\xC3\xA9\"\n\n"
    "msgid \"Euro\"\nmsgstr \"\xE2\x82\xAC \xC4\x80\"\n\n"
    "msgid \"Untranslated\"\nmsgstr \"\"\n\n"
    "#, fuzzy\nmsgid \"Fuzzy\"\nmsgstr \"Flou\"\n\n"
    "msgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"Ouvrir\"\n\n"
    "msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"fichier\"\nmsgstr[1] \"fichiers\"\n\n";

TEST(PoImport, ConvertsCharsetAndSpecifiersAndReportsWhatItLeavesOut) {
  TempFile po(std::string(kPo) + "msgid \"" + std::string(300, 'x') + "\"\nmsgstr \"\"\n",
              "fr.po");
  const std::string out = (po.directory() / "lang.txt").string();
  const ToolRun run = RunTool({"import-po", "-o", out, "--options", "elbonian", po.path()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(WithoutPath(run.err, po.path()),
            "16: warning: msgstr of \"Euro\", column 11: U+0100 (Latin) does not convert to CP1252; "
            "the message is kept untranslated\n"
            "26: warning: msgid \"Open\" left out: it has a context\n"
            "34: warning: msgid \"" + std::string(60, 'x') +
                "\"... left out: it has more than 254 bytes without a space\n"
            " 1 of 9 messages could not be converted to CP1252; try --transliterate, or --charset UTF-8 "
            "if the application's texts are UTF-8\n");
  EXPECT_EQ(RunTool({"dump", out}).out,
            "plural rule: nplurals=2; plural=(n != 1);\n"
            "\"%1:s has %2:d\" -> \"%2:d po\\366u\\374r %1:s&\"\n"
            "\"50% off\" -> \"50% de\\353 re\\353mi\\357se\\353&\"\n"
            "\"Caf\\351\" -> \"\\311t\\351&\"\n"
            "\"Euro\" -> \"E\\313u\\374ro\\366&\"\n"
            "\"Fuzzy\" -> \"Fu\\374zzy\\377&\"\n"
            "\"Untranslated\" -> \"U\\334ntra\\344nsla\\344te\\353d&\"\n"
            "\"file\" -> \"fi\\357chi\\357e\\353r&\" | \"fi\\357chi\\357e\\353rs&\"\n");
}

TEST(PoImport, ReadsAPotFileIntoEmptyTranslatedBlocks) {
  TempFile pot(
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=CHARSET\\n\"\n"
      "\"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n\"\n\n"
      "msgid \"Hello %1:s\"\nmsgstr \"\"\n",
      "messages.pot");
  const ToolRun run = RunTool({"import-po", pot.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Translation file written by quorvin import-po from " + std::string(pot.path()) +
                         ".\n\n:ENGLISH:\nHello %1:s\n\n:TRANSLATED:\n\n");
}

TEST(PoImport, FailsOnAFileThatIsNoPoFile) {
  TempFile bad("msgid \"unterminated\n", "bad.po");
  const ToolRun run = RunTool({"import-po", bad.path()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("bad.po"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace quorvin::testing
