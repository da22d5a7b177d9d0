// Messages with a context through the tool: dump shows the context apart,
// find and format look a message up in its context as a host does, --stats
// counts them, and msgctxt comes through import-po, export-po and update as
// gettext's tools keep it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_file.h"
#include "tool/run_tool.h"

namespace quorvin::testing {
namespace {

using Args = std::vector<std::string>;

// Four of the seven pairs share the English text "Open", so only the context can tell them apart.
// A :CONTEXT: header with nothing under it is the empty context, which is a different key from a
// pair with no :CONTEXT: at all. The last pair spells its context inside the English text, before
// \004; the doubled backslashes put the escapes themselves into the file, for the tool to read.
// The tests below rely on these counts and texts, so a pair added here changes the expected dump
// and the stats.
const char kFile[] =
    ":PLURAL-FORMS:\nnplurals=2; plural=(n > 1);\n\n"
    ":CONTEXT:\nmenu\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n"
    ":CONTEXT:\nfile state\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvert\n\n"
    ":ENGLISH:\nOpen\n\n:TRANSLATED:\n\n"
    ":CONTEXT:\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvre\n\n"
    ":CONTEXT:\ngreeting\n\n:ENGLISH:\nHello %1:s\n\n:TRANSLATED:\nBonjour %1:s\n\n"
    ":CONTEXT:\ndisk\n\n:ENGLISH:\n%1:d file\n\n:PLURAL:\n%1:d files\n\n"
    ":TRANSLATED:\n%1:d fichier\n\n:PLURAL:\n%1:d fichiers\n\n"
    ":ENGLISH:\ntab\\tstop\\004Close\n\n:TRANSLATED:\nFermer\n\n";

TEST(ContextDump, ShowsEachContextApartInTheTablesOrder) {
  TempFile file(kFile);
  const ToolRun run = RunTool({"dump", file.path()});
  // The order is that of the bytes of the whole key, context then 0x04 then English text: the
  // empty context's key starts with 0x04, which sorts before the "O" (0x4F) of the plain "Open",
  // and "disk" to "tab" follow in lower case. The plain "Open" has an empty translation and shows
  // its English text instead.
  EXPECT_EQ(run.out,
            "plural rule: nplurals=2; plural=(n > 1);\n"
            "\"Open\" (context \"\") -> \"Ouvre\"\n"
            "\"Open\" -> \"Open\"\n"
            "\"%1:d file\" (context \"disk\") -> \"%1:d fichier\" | \"%1:d fichiers\"\n"
            "\"Open\" (context \"file state\") -> \"Ouvert\"\n"
            "\"Hello %1:s\" (context \"greeting\") -> \"Bonjour %1:s\"\n"
            "\"Open\" (context \"menu\") -> \"Ouvrir\"\n"
            "\"Close\" (context \"tab\\tstop\") -> \"Fermer\"\n");
  EXPECT_EQ(run.status, 0);
}

struct Lookup {
  Args args;  // FILE stands for the file
  std::string out;
  // 0 when the key is in the table, 1 when it is not and the English text is printed in its place.
  // For "Open" without a context and "Open" in "toolbar" the output is the same, and only this
  // tells them apart.
  int status;
};

TEST(ContextLookup, FindAndFormatTakeTheContextAsAHostPassesIt) {
  TempFile file(kFile);
  // With the file's rule n > 1, the numbers 5 and 2 pick form 1, "fichiers". The "tape" row
  // misses, so no rule of the file applies to it: 1 gives back the English singular.
  const Lookup lookups[] = {
      {{"find", "--context", "menu", "FILE", "Open"}, "Ouvrir\n", 0},
      {{"find", "-c", "", "FILE", "Open"}, "Ouvre\n", 0},  // the empty context
      {{"find", "FILE", "Open"}, "Open\n", 0},             // no context: its own pair
      {{"find", "--context", "toolbar", "FILE", "Open"}, "Open\n", 1},
      {{"find", "--escaped", "--context", "tab\\tstop", "FILE", "Close"}, "Fermer\n", 0},
      {{"find", "--escaped", "FILE", "tab\\tstop\\004Close"}, "Fermer\n", 0},  // the key itself
      {{"find", "--context", "disk", "--plural", "5", "FILE", "%1:d file", "%1:d files"},
       "%1:d fichiers\n",
       0},
      {{"find", "--context", "tape", "--plural", "1", "FILE", "%1:d file", "%1:d files"}, "%1:d file\n", 1},
      {{"format", "--context", "greeting", "FILE", "Hello %1:s", "Ann"}, "Bonjour Ann\n", 0},
      {{"format", "--context", "toolbar", "FILE", "Hello %1:s", "Ann"}, "Hello Ann\n", 1},
      {{"format", "--context", "disk", "--plural", "2", "FILE", "%1:d file", "%1:d files", "2"},
       "2 fichiers\n",
       0},
  };
  for (const Lookup &l : lookups) {
    Args args;
    // Only a word that is exactly FILE is replaced, so no row can pass that word as a text or a
    // context.
    for (const std::string &a : l.args) args.push_back(a == "FILE" ? file.path() : a);
    const ToolRun run = RunTool(args);
    // A row needs at least three words, as args[2] names it in a failure: the context where one
    // comes first, else a later word.
    EXPECT_EQ(run.out, l.out) << args[0] << " " << args[2];
    EXPECT_EQ(run.status, l.status) << args[0] << " " << args[2];
  }
}

TEST(ContextStats, CountsThePairsWithAContext) {
  TempFile file(kFile);
  const ToolRun run = RunTool({"check", "--stats", file.path()});
  // The six include the empty context and the one spelled with \004; the plain "Open" is not
  // counted. The comma after the 6 keeps a count such as 60 from matching.
  EXPECT_NE(run.out.find(", pairs with a context 6, "), std::string::npos) << run.out;
  EXPECT_EQ(run.status, 0) << run.out;
}

// A PO file with contexts as gettext's tools leave it: the empty context,
// a plural message, a fuzzy message whose previous text had another
// context, and a dropped message with its context.
const char kPo[] =
    "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: host 2.1\\n\"\n"
    "\"PO-Revision-Date: 2026-12-20 09:30+0100\\n\"\n\"Last-Translator: Jean <jean@example.org>\\n\"\n"
    "\"Language-Team: French <fr@example.org>\\n\"\n\"Language: fr\\n\"\n\"MIME-Version: 1.0\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Content-Transfer-Encoding: 8bit\\n\"\n"
    "\"Plural-Forms: nplurals=2; plural=(n > 1);\\n\"\n\n"
    "#. The File menu.\n#: src/menu.c:12\nmsgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"Ouvrir\"\n\n"
    "#: src/state.c:3\nmsgctxt \"file state\"\nmsgid \"Open\"\nmsgstr \"Ouvert\"\n\n"
    "#: src/main.c:1\nmsgctxt \"\"\nmsgid \"Open\"\nmsgstr \"Ouvre\"\n\n"
    "#: src/main.c:2\nmsgid \"Open\"\nmsgstr \"\"\n\n"
    "#. placeholders: %1:d\n#: src/disk.c:5\nmsgctxt \"disk\"\nmsgid \"%1:d file\"\nmsgid_plural \"%1:d "
    "files\"\n"
    "msgstr[0] \"%1:d fichier\"\nmsgstr[1] \"%1:d fichiers\"\n\n"
    "#: src/tool.c:8\n#, fuzzy\n#| msgctxt \"menu\"\n#| msgid \"Save\"\nmsgctxt \"toolbar\"\nmsgid \"Save\"\n"
    "msgstr \"Enregistrer\"\n\n"
    "#~ msgctxt \"old menu\"\n#~ msgid \"Print\"\n#~ msgstr \"Imprimer\"\n";

TEST(ContextPo, ImportedAndExportedAgainGivesTheSameEntries) {
  TempFile po(kPo, "fr.po");
  const std::string lang = (po.directory() / "lang.txt").string();
  const ToolRun imported = RunTool({"import-po", "--charset", "UTF-8", "-o", lang, po.path()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const std::string text = ReadFile(lang);
  // A fuzzy msgstr must not become a translation: it moves to a "# fuzzy:" comment and
  // :TRANSLATED: stays empty. The dropped message survives only as comments, which the export
  // below turns back into an entry.
  for (const char *part :
       {"#. The File menu.\n#: src/menu.c:12\n:CONTEXT:\nmenu\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n",
        ":CONTEXT:\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvre\n\n",
        "#| msgctxt menu\n#| msgid Save\n# fuzzy: Enregistrer\n:CONTEXT:\ntoolbar\n\n:ENGLISH:\nSave\n\n"
        ":TRANSLATED:\n\n",
        "#~ msgctxt old menu\n#~ msgid Print\n#~ msgstr Imprimer\n"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
  const std::string findings = WithoutPath(RunTool({"check", lang}).out, lang);
  // The comparison starts at the first character, so a finding printed before this one fails it
  // too. 74 is a line of the imported file, and moves if import-po writes more or fewer lines
  // above it.
  EXPECT_EQ(findings.substr(0, findings.find(": its")),
            "74: warning: fuzzy proposal left in for \"Save\" (context \"toolbar\")")
      << "only the proposal is left to act on: " << findings;
  const std::string out = (po.directory() / "again.po").string();
  const ToolRun exported = RunTool({"export-po", "--charset", "UTF-8", "-o", out, lang});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(RunShell("msgfmt --check -o /dev/null '" + out + "'"), 0);
  const std::string a = (po.directory() / "a.po").string(), b = (po.directory() / "b.po").string();
  // Both files go through the same msgcat, so differences in order and line wrapping vanish and
  // what is left to compare is the entries, with their comments, flags and previous texts.
  ASSERT_EQ(RunShell("msgcat --sort-output -o '" + a + "' '" + po.path() + "'"), 0);
  ASSERT_EQ(RunShell("msgcat --sort-output -o '" + b + "' '" + out + "'"), 0);
  EXPECT_EQ(ReadFile(b), ReadFile(a));
}

TEST(ContextPo, AFileExportedAndImportedAgainGivesTheSameTable) {
  TempFile file(kFile);
  const std::string po = (file.directory() / "out.po").string();
  ASSERT_EQ(RunTool({"export-po", "-o", po, file.path()}).status, 0);
  const std::string exported = ReadFile(po);
  // The key was written with \004 in the English text, yet it must come out split into msgctxt and
  // msgid.
  EXPECT_NE(exported.find("msgctxt \"tab\\tstop\"\nmsgid \"Close\"\n"), std::string::npos) << exported;
  // Without its empty msgctxt this entry would define the plain "Open" a second time, which msgfmt
  // refuses as a duplicate.
  EXPECT_NE(exported.find("msgctxt \"\"\nmsgid \"Open\"\nmsgstr \"Ouvre\""), std::string::npos);
  EXPECT_EQ(RunShell("msgfmt --check -o /dev/null '" + po + "'"), 0);
  const std::string back = (file.directory() / "back.txt").string();
  ASSERT_EQ(RunTool({"import-po", "-o", back, po}).status, 0);
  // Dumps are compared, not the files, because the same table can be written in another order or
  // with a context spelled another way. The dump's first line brings the plural rule into the
  // comparison.
  EXPECT_EQ(RunTool({"dump", back}).out, RunTool({"dump", file.path()}).out);
}

// msgmerge matches messages on context and English text: a message keeps
// its translation in its own context only; one that moves to a new context
// comes back fuzzy, with its old context as the previous one; one whose
// context the application dropped is kept at the end.
TEST(ContextUpdate, KeepsFuzzesAndDropsMessagesByTheirContexts) {
  TempFile file(
      ":CONTEXT:\nmenu\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n"
      ":CONTEXT:\nfile state\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvert\n\n"
      ":CONTEXT:\nmenu\n\n:ENGLISH:\nSave the file\n\n:TRANSLATED:\nEnregistrer le fichier\n\n");
  TempFile pot(
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
      "#: host.c:1\nmsgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"\"\n\n"
      "#: host.c:2\nmsgid \"Open\"\nmsgstr \"\"\n\n"
      "#: host.c:3\nmsgctxt \"toolbar\"\nmsgid \"Save the file\"\nmsgstr \"\"\n",
      "messages.pot");
  const ToolRun run = RunTool({"update", file.path(), pot.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  // The template's three messages are all accounted for: "Open" in "menu" keeps its translation,
  // while the plain "Open" and "Save the file" in "toolbar" only get proposals from similar
  // messages.
  EXPECT_NE(run.out.find(": 1 translated, 2 fuzzy"), std::string::npos) << run.out;
  // Only "Open" in "file state" counts here. "Save the file" in "menu" is gone from the template
  // as well, but it lives on as the proposal for "toolbar".
  EXPECT_NE(run.out.find("1 no longer used"), std::string::npos) << run.out;
  // update rewrites the file it was given, so the result is read from the same path.
  const std::string text = ReadFile(file.path());
  for (const char *part : {"#: host.c:1\n:CONTEXT:\nmenu\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n",
                           "#| msgctxt menu\n#| msgid Save the file\n# fuzzy: Enregistrer le fichier\n"
                           ":CONTEXT:\ntoolbar\n\n:ENGLISH:\nSave the file\n\n:TRANSLATED:\n\n",
                           "#~ msgctxt file state\n#~ msgid Open\n#~ msgstr Ouvert\n"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
}

}  // namespace
}  // namespace quorvin::testing
