// Code pages across the PO bridge: import-po names the code page it writes
// in, writes a text that lines broken at spaces cannot hold in joined blocks,
// and reports characters that do not read back from the code page as they
// were; export-po labels the PO file with the file's code page, by a name
// that gettext takes, and will not guess one that is unlikely; an update
// round with an unchanged template keeps every translation.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_file.h"
#include "tool/run_tool.h"

namespace quorvin::testing {
namespace {

using Args = std::vector<std::string>;

std::string Header(const std::string &language) {
  return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: " + language +
         "\\n\"\n\n";
}

struct Round {
  ToolRun imported, exported;
  std::string file, po;  // the translation file and the PO file exported from it
};

// import-po with `options`, then export-po of the file it wrote.
Round ImportAndExport(const TempFile &po, const Args &options, const Args &export_options = {}) {
  const std::string lang = (po.directory() / "lang.txt").string(),
                    back = (po.directory() / "back.po").string();
  Args import = {"import-po", "-o", lang};
  import.insert(import.end(), options.begin(), options.end());
  import.push_back(po.path());
  Round round;
  round.imported = RunTool(import);
  round.imported.err = WithoutPath(round.imported.err, po.path());
  round.file = ReadFile(lang);
  Args exported = {"export-po", "-o", back};
  exported.insert(exported.end(), export_options.begin(), export_options.end());
  exported.push_back(lang);
  round.exported = RunTool(exported);
  round.po = ReadFile(back);
  return round;
}

// 2,000 bytes of Japanese without a space, as a long sentence has them.
std::string Japanese2000() {
  std::string text;
  while (text.size() < 2000) {
    text +=
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82";
  }
  return text.substr(0, 1998);
}

TEST(CodePageImport, NamesTheCodePageAndWritesALongTextInJoinedBlocks) {
  // The long message comes back whole, in UTF-8 and in CP932, through the
  // file and back to the PO file, its comments with it; the short one keeps
  // its lines broken at spaces.
  const std::string text = Japanese2000();
  TempFile po(Header("ja") + "#: src/long.c:7\nmsgid \"A long message\"\nmsgstr \"" + text +
                  "\"\n\nmsgid \"Short\"\nmsgstr \"\xE7\x9F\xAD\"\n",
              "ja.po");
  for (const char *code_page : {"UTF-8", "CP932"}) {
    const Round round = ImportAndExport(po, {"--charset", code_page});
    EXPECT_EQ(round.imported.status, 0) << round.imported.err;
    EXPECT_EQ(round.file.find(std::string(":CHARSET:\n") + code_page + "\n\n"), round.file.find("\n\n") + 2)
        << "first, after the title: " << round.file;
    EXPECT_NE(round.file.find(":+ENGLISH:\nA long message\n\n:+TRANSLATED:\n"), std::string::npos)
        << code_page;
    EXPECT_NE(round.file.find(":ENGLISH:\nShort\n\n:TRANSLATED:\n"), std::string::npos) << code_page;
    for (std::size_t at = 0, end; (end = round.file.find('\n', at)) != std::string::npos; at = end + 1) {
      EXPECT_LE(end - at, 254u) << code_page << ": a line the reader would cut";
    }
    EXPECT_EQ(RunTool({"check", (po.directory() / "lang.txt").string()}).out, "") << code_page;
    EXPECT_EQ(round.exported.status, 0) << round.exported.err;
    EXPECT_NE(round.po.find(std::string("charset=") + code_page), std::string::npos) << round.po;
    const std::string back = (po.directory() / "back.po").string();
    const std::string in_utf8 = (po.directory() / "back-utf8.po").string();
    ASSERT_EQ(RunShell("msgconv --to-code=UTF-8 --no-wrap -o '" + in_utf8 + "' '" + back + "'"), 0);
    EXPECT_NE(ReadFile(in_utf8).find("msgstr \"" + text + "\""), std::string::npos) << code_page;
    EXPECT_NE(round.po.find("#: src/long.c:7\nmsgid \"A long message\""), std::string::npos) << round.po;
  }
}

TEST(CodePageImport, ReportsCharactersThatReadBackAsOthersPerMessage) {
  // CP932 holds U+2014 EM DASH and U+301C WAVE DASH only as the characters
  // that its bytes read back as; without --transliterate the message is
  // left untranslated (a msgid: left out), with it kept as converted.
  TempFile po(
      Header("ja") +
          "msgid \"Loading\"\nmsgstr \"\xE8\xAA\xAD\xE8\xBE\xBC\xE4\xB8\xAD\xE2\x80\x94\xE3\x80\x9C\"\n\n"
          "msgid \"A \xE2\x80\x94 B\"\nmsgstr \"A B\"\n\nmsgid \"Quit\"\nmsgstr "
          "\"\xE7\xB5\x82\xE4\xBA\x86\"\n",
      "ja.po");
  const Round strict = ImportAndExport(po, {"--charset", "CP932"});
  EXPECT_EQ(strict.imported.status, 1);
  EXPECT_EQ(
      strict.imported.err,
      "7: warning: msgstr of \"Loading\", column 12: reads back from CP932 as another character: U+2014 "
      "EM DASH as U+2015 HORIZONTAL BAR, U+301C WAVE DASH as U+FF5E FULLWIDTH TILDE; the message is "
      "kept untranslated\n"
      "9: warning: msgid \"A \\342\\200\\224 B\", column 10: reads back from CP932 as another character: "
      "U+2014 EM DASH as U+2015 HORIZONTAL BAR; the message is left out\n"
      " 2 of 3 messages could not be converted to CP932 (2 of them would read back as other characters); "
      "the PO file's language is ja: try --transliterate, or --charset UTF-8 if the application's texts "
      "are UTF-8\n");
  EXPECT_NE(strict.file.find(":ENGLISH:\nLoading\n\n:TRANSLATED:\n\n"), std::string::npos) << strict.file;
  EXPECT_EQ(strict.file.find(":ENGLISH:\nA "), std::string::npos) << strict.file;
  const Round kept = ImportAndExport(po, {"--charset", "CP932", "--transliterate"});
  EXPECT_EQ(kept.imported.status, 0);
  EXPECT_NE(kept.imported.err.find(
                "U+301C WAVE DASH as U+FF5E FULLWIDTH TILDE; kept as converted (--transliterate)"),
            std::string::npos)
      << kept.imported.err;
  // The trail byte 5C of 81 5C is a backslash to the reader's unescape step,
  // so it is written as an escape, and the table holds the character.
  EXPECT_NE(kept.file.find(":TRANSLATED:\n\x93\xC7\x8D\x9E\x92\x86\x81\\\\\x81\x60\n"), std::string::npos)
      << kept.file;
  EXPECT_EQ(RunTool({"find", "--raw", (po.directory() / "lang.txt").string(), "Loading"}).out,
            "\x93\xC7\x8D\x9E\x92\x86\x81\x5C\x81\x60\n");
}

TEST(CodePageUpdate, AnUnchangedTemplateKeepsEveryTranslationInEveryCodePage) {
  // The update round exports the file, merges the template with msgmerge
  // and imports the result: every translation that the file holds comes
  // back translated, none fuzzy. (In CP932 the message whose msgid holds
  // the dash is not in the file, and the one whose translation holds it is
  // untranslated there: the template brings them back untranslated.)
  const std::string msgids[] = {"Loading", "A \xE2\x80\x94 B", "Quit", "Open"};
  const std::string msgstrs[] = {"\xE8\xAA\xAD\xE8\xBE\xBC\xE4\xB8\xAD\xE2\x80\x94", "A B",
                                 "\xE7\xB5\x82\xE4\xBA\x86", "\xE9\x96\x8B\xE3\x81\x8F"};
  std::string text = Header("ja"), template_text = Header("");
  for (int i = 0; i < 4; ++i) {
    text += "msgid \"" + msgids[i] + "\"\nmsgstr \"" + msgstrs[i] + "\"\n\n";
    template_text += "msgid \"" + msgids[i] + "\"\nmsgstr \"\"\n\n";
  }
  TempFile po(text, "ja.po");
  const std::string pot = (po.directory() / "messages.pot").string();
  std::ofstream(pot, std::ios::binary) << template_text;
  // "N translated messages, M fuzzy translations" of check --stats.
  auto translated = [](const std::string &stats) {
    const std::size_t end = stats.find(" fuzzy translations"), start = stats.rfind(": ", end) + 2;
    return stats.substr(start, end - start);
  };
  for (const char *code_page : {"CP932", "UTF-8", "SHIFT_JIS"}) {
    const std::string lang = (po.directory() / "lang.txt").string();
    RunTool({"import-po", "--charset", code_page, "-o", lang, po.path()});
    const std::string before = RunTool({"check", "--stats", lang}).out;
    const ToolRun update = RunTool({"update", lang, pot});
    EXPECT_LE(update.status, 1) << update.err;
    EXPECT_NE(update.out.find(" 0 fuzzy"), std::string::npos) << code_page << ": " << update.out;
    const std::string after = RunTool({"check", "--stats", lang}).out;
    EXPECT_EQ(translated(after), translated(before)) << code_page << "\n" << before << after;
    EXPECT_NE(translated(after).find(code_page == std::string("UTF-8") ? "4 translated" : "2 translated"),
              std::string::npos)
        << code_page << ": " << after;
    EXPECT_NE(ReadFile(lang).find(std::string(":CHARSET:\n") + code_page), std::string::npos);
  }
}

struct ExportCase {
  const char *name;
  std::string file;
  Args options;
  int status;
  std::string charset;  // the PO header's, or the start of the error
};

class CodePageExport : public ::testing::TestWithParam<ExportCase> {};

TEST_P(CodePageExport, LabelsThePoFileOrRefusesToGuess) {
  const ExportCase &c = GetParam();
  TempFile file(c.file);
  const std::string po = (file.directory() / "out.po").string();
  Args args = {"export-po", "-o", po};
  args.insert(args.end(), c.options.begin(), c.options.end());
  args.push_back(file.path());
  const ToolRun run = RunTool(args);
  EXPECT_EQ(run.status, c.status) << run.err;
  if (c.status == 0) {
    EXPECT_NE(ReadFile(po).find("charset=" + c.charset + "\\n"), std::string::npos) << ReadFile(po);
    EXPECT_EQ(RunShell("msgfmt --check -o /dev/null '" + po + "' 2>/dev/null"), 0) << ReadFile(po);
  } else {
    EXPECT_NE(WithoutPath(run.err, file.path()).find(c.charset), std::string::npos) << run.err;
  }
}

const std::string kRussian = ":ENGLISH:\nOpen\n\n:TRANSLATED:\n\xCE\xF2\xEA\xF0\xFB\xF2\xFC\n\n";

INSTANTIATE_TEST_SUITE_P(
    Files, CodePageExport,
    ::testing::Values(
        ExportCase{"NamedInTheFile", ":CHARSET:\nCP1251\n\n" + kRussian, {}, 0, "CP1251"},
        ExportCase{"ByItsPortableName",
                   ":CHARSET:\ncp936\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\n\xB4\xF2\xBF\xAA\n\n",
                   {},
                   0,
                   "GBK"},
        ExportCase{"ByteOrderMark",
                   "\xEF\xBB\xBF:ENGLISH:\nOpen\n\n:TRANSLATED:\n\xC3\x96"
                   "ffnen\n\n",
                   {},
                   0,
                   "UTF-8"},
        ExportCase{"WithoutAPortableNameInUtf8",
                   ":CHARSET:\nCP1258\n\n:ENGLISH:\nVietnam\n\n:TRANSLATED:\nVi\xEA\xF2t Nam\n\n",
                   {},
                   0,
                   "UTF-8"},
        ExportCase{"GivenWithCharset", kRussian, {"--charset", "WINDOWS-1251"}, 0, "CP1251"},
        ExportCase{"UndeclaredInAWesternLanguage",
                   ":ENGLISH:\nCoffee\n\n:TRANSLATED:\nCaf\xE9\n\n",
                   {},
                   0,
                   "CP1252"},
        ExportCase{
            "UndeclaredInRussian",
            "#header Language: ru\n\n" + kRussian,
            {},
            1,
            "it names no code page, and CP1252 is unlikely: its language is ru, whose texts are in CP1251"},
        ExportCase{"UndeclaredWithLanguageGiven",
                   kRussian,
                   {"--language", "uk"},
                   1,
                   "its language is uk, whose texts are in CP1251"},
        ExportCase{
            "UndeclaredInAnotherScript", kRussian, {}, 1, "most letters of its translations are not ASCII"},
        ExportCase{"UndeclaredInUtf8",
                   ":ENGLISH:\nOpen\n\n:TRANSLATED:\n\xD0\x9E\xD1\x82\xD0\xBA\n\n",
                   {},
                   1,
                   "its translations look like UTF-8"},
        ExportCase{"UndeclaredWithAByteCp1252Lacks",
                   ":ENGLISH:\nA\n\n:TRANSLATED:\nx\x81y\n\n",
                   {},
                   1,
                   "the byte 81, which CP1252 leaves undefined"},
        ExportCase{"CodePageThatIconvDoesNotKnow",
                   ":CHARSET:\nKLINGON-8\n\n" + kRussian,
                   {},
                   1,
                   "its code page KLINGON-8 is not one that iconv knows"}),
    [](const auto &row) { return std::string(row.param.name); });

}  // namespace
}  // namespace quorvin::testing
