// quorvin check: each finding on a small file that shows it, and the exit
// status that errors give.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/temp_file.h"
#include "tool/run_tool.h"

namespace quorvin::testing {
namespace {

using namespace std::string_literals;

struct Finding {
  std::string start;  // "LINE: severity: " and the start of the text
  std::string part;   // a part of the text that names the particular fact
};

struct CheckCase {
  const char *name;
  std::string file;
  std::vector<Finding> findings;
};

std::string Long(char c, std::size_t n) { return std::string(n, c); }

const CheckCase kCases[] = {
    {"Clean", ":ENGLISH:\nHello %1:s\n\n:TRANSLATED:\nBonjour %1:s\n\n:ENGLISH:\nQuit\n\n:TRANSLATED:\n\n", {}},
    {"HeaderReadAsText", ":ENGLISH:\nHello\n:TRANSLATED:\nBonjour\n\n",
     {{"1: warning: English text \"Hello :TRANSLATED: Bonjour\" is never translated", "no translated block"},
      {"3: error: header line read as text of the English block of line 1", "blank line"}}},
    {"TranslatedBlockWithoutEnglish",
     ":TRANSLATED:\nOrphan\n\n:ENGLISH:\n\n:TRANSLATED:\nAfter nothing\n\n"
     ":ENGLISH:\nA\n\n:TRANSLATED:\nB\n\n:TRANSLATED:\nC\n\n",
     {{"1: error: translated block is skipped", "no English block comes before it"},
      {"6: error: translated block is skipped", "(line 4) has no text"},
      {"15: error: translated block is skipped", "(line 9) is already translated at line 12"}}},
    {"EnglishReplacedBeforeItsTranslation",
     ":ENGLISH:\nFirst\n\n:ENGLISH:\nSecond\n\n:TRANSLATED:\nDeux\n\n:ENGLISH:\nLast\n",
     {{"1: warning: English text \"First\" is never translated", "line 4 replaces it"},
      {"10: warning: English text \"Last\" is never translated", "no translated block follows"}}},
    {"EnglishTextGivenTwice",
     ":ENGLISH:\nSave\n\n:TRANSLATED:\nSauver\n\n:ENGLISH:\nSave\n\n:TRANSLATED:\nEnregistrer\n\n",
     {{"1: warning: English text \"Save\" is given again at line 7", "lookups return the translation given there"}}},
    {"LongLineJoinedWithASpace", ":ENGLISH:\n" + Long('a', 300) + "\n\n:TRANSLATED:\nB\n\n",
     {{"2: warning: line is longer than 254 bytes (300 bytes)", "joins them with a space"}}},
    {"LineOf255BytesEndsItsBlock",
     ":ENGLISH:\nA\n\n:TRANSLATED:\n" + Long('b', 255) + "\nlost\n\n",
     {{"5: warning: line is longer than 254 bytes (255 bytes)", "reads as a blank line and ends the block"}}},
    {"LongCommentLine", Long('c', 600) + "\n",
     {{"1: warning: line is longer than 254 bytes (600 bytes)", "into 3 lines"}}},
    {"OptionsKeywordSplitByACut", ":OPTIONS:\n" + Long('x', 252) + "stars\n\n:ENGLISH:\nA\n\n:TRANSLATED:\nB\n\n",
     {{"2: warning: line is longer than 254 bytes", "joins them"},
      {"2: warning: the cut of this long line splits the options keyword \"stars\"", "does not count"}}},
    {"EscapeWritesNul", ":ENGLISH:\nA\n\n:TRANSLATED:\nfirst\nB\\x00hidden\n\n",
     {{"6: warning: an escape writes a NUL byte, which ends the translation", "\"hidden\" after it"}}},
    {"NulByte", ":ENGLISH:\nA\n\n:TRANSLATED:\nB\0lost\n\n"s,
     {{"5: error: NUL byte", "ignores the rest of the line"}}},
    {"CtrlZBeforeTheEnd", ":ENGLISH:\nA\n\n:TRANSLATED:\nB\n\nx\x1A:ENGLISH:\nC\n\n:TRANSLATED:\nD\n\n",
     {{"7: error: Ctrl-Z byte (0x1A)", "29 bytes after it are never read"}}},
    {"CtrlZAtTheEnd", ":ENGLISH:\nA\n\n:TRANSLATED:\nB\n\n\x1A\r\n", {}},
    {"TranslationReadsAnotherKind", ":ENGLISH:\n%1:s has %2:d\n\n:TRANSLATED:\n%2:ld pour %1:s\n\n",
     {{"4: error: translation \"%2:ld pour %1:s\" does not fit its English text", "argument 2 as long (%2:ld), the English text as int (%2:d)"}}},
    {"TranslationUsesANumberTheEnglishLacks", ":ENGLISH:\nSAVED\n\n:TRANSLATED:\nSaved %1:s\n\n",
     {{"4: error: translation \"Saved %1:s\" does not fit", "uses argument 1 (%1:s), which the English text does not"}}},
    {"TranslationWithOtherStars", ":ENGLISH:\n%1:*d\n\n:TRANSLATED:\n%1:d\n\n",
     {{"4: error: translation \"%1:d\" does not fit", "0 star arguments"}}},
    {"TranslationMalformed", ":ENGLISH:\n%1:s\n\n:TRANSLATED:\n%1:lq\n\n",
     {{"4: error: translation \"%1:lq\" of \"%1:s\" is malformed", "is malformed: in the specifier at byte 1, the conversion does not end in one of diouxXeEfgGcCsSnp"}}},
    {"TranslationMalformedForALookedUpText", ":ENGLISH:\nDone\n\n:TRANSLATED:\n50% fait\n\n",
     {{"4: warning: translation \"50% fait\" of \"Done\" is malformed", "is malformed: in the specifier at byte 3, '%' is followed by neither '%' nor an argument number (write %% for a percent sign)"}}},
    {"EnglishMalformed", ":ENGLISH:\n100%\n\n:TRANSLATED:\n100 %%\n\n",
     {{"1: warning: English text \"100%\" is not a message QuorvinFormat can use", "use: in the specifier at byte 4, '%' ends the text (write %% for a percent sign)"}}},
    {"PseudoTranslationMalformed", ":OPTIONS:\nelbonian\n\n:ENGLISH:\n%1:I64d\n\n:TRANSLATED:\n%1:I64d\n\n",
     {{"7: error: pseudo-translation \"%1:I\\31764d&\" of \"%1:I64d\" is malformed", "in the specifier at byte 1, the conversion does not end"}}},
    {"PluralRuleMalformed", ":PLURAL-FORMS:\nnplurals=2; plural=n +;\n\n",
     {{"1: error: plural rule \"nplurals=2; plural=n +;\" is malformed", "uses nplurals=2; plural=(n != 1); instead"}}},
    {"PluralRuleSelectsPastNplurals", ":PLURAL-FORMS:\nnplurals=2; plural=n;\n\n",
     {{"1: error: plural rule selects form 2 for n = 2, at or above nplurals=2", "form 0 is shown"}}},
    {"PluralRuleDividesByZero", ":PLURAL-FORMS:\nnplurals=2; plural=n/(n-3) > 0;\n\n",
     {{"1: error: plural rule divides by zero for n = 3", "gives 0"}}},
    {"PluralBlockAttachesToNothing", ":PLURAL:\nstray\n\n:ENGLISH:\nA\n\n:TRANSLATED:\nB\n\n:OPTIONS:\n\n:PLURAL:\nlate\n\n",
     {{"1: error: plural block attaches to nothing", "neither"}, {"12: error: plural block attaches to nothing", "neither"}}},
    {"PluralFormsFewerThanTheRule",
     ":PLURAL-FORMS:\nnplurals=3; plural=n%3;\n\n:ENGLISH:\nfile\n\n:PLURAL:\nfiles\n\n:TRANSLATED:\nfichier\n\n"
     ":PLURAL:\nfichiers\n\n",
     {{"10: warning: translation of \"file\" has 2 forms, the plural rule 3", "show form 0"}}},
    {"PluralFormDoesNotFit",
     ":ENGLISH:\n%1:d file\n\n:PLURAL:\n%1:d files\n\n:TRANSLATED:\n%1:d fichier\n\n:PLURAL:\n%1:s fichiers\n\n",
     {{"10: error: form 1 \"%1:s fichiers\" of \"%1:d file\" does not fit its English plural", "shows the English text"}}},
    {"SingularDoesNotFitItsPlural",
     ":ENGLISH:\n%1:s file\n\n:PLURAL:\n%1:d files\n\n:TRANSLATED:\n%1:d fichier\n\n:PLURAL:\n%1:d fichiers\n\n",
     {{"1: warning: English text \"%1:s file\" does not fit its English plural \"%1:d files\"", "fails (-1)"},
      {"7: error: translation \"%1:d fichier\" does not fit its English text", "narrow string"}}},
};

class Check : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Check, ReportsEachFindingOnce) {
  const CheckCase &c = GetParam();
  TempFile file(c.file);
  const ToolRun run = RunTool({"check", file.path()});
  std::istringstream lines(WithoutPath(run.out, file.path()));
  std::vector<std::string> printed;
  for (std::string line; std::getline(lines, line);) printed.push_back(line);
  ASSERT_EQ(printed.size(), c.findings.size()) << run.out;
  bool errors = false;
  for (std::size_t i = 0; i < printed.size(); ++i) {
    EXPECT_EQ(printed[i].rfind(c.findings[i].start, 0), 0u) << printed[i];
    EXPECT_NE(printed[i].find(c.findings[i].part), std::string::npos) << printed[i];
    errors |= printed[i].find(": error: ") != std::string::npos;
  }
  EXPECT_EQ(run.status, errors ? 1 : 0) << run.out;
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Findings, Check, ::testing::ValuesIn(kCases),
                         [](const auto &test) { return std::string(test.param.name); });

TEST(CheckStats, CountsPairsEmptyBlocksDuplicatesAndOptions) {
  TempFile file(":OPTIONS:\nStars, LineNum\n\n:ENGLISH:\nA\n\n:TRANSLATED:\n\n"
                ":ENGLISH:\nA\n\n:TRANSLATED:\nB\n\n:ENGLISH:\nC\n\n:TRANSLATED:\nD\n\n");
  const ToolRun run = RunTool({"check", "--stats", file.path()});
  EXPECT_EQ(WithoutPath(run.out, file.path()),
            "4: warning: English text \"A\" is given again at line 9: lookups return the "
            "translation given there, not this one\n"
            " pairs 3, English texts 2, empty translated blocks 1, duplicates 1, options stars "
            "linenum, plural pairs 0, plural rule nplurals=2; plural=(n != 1);\n");
  EXPECT_EQ(run.status, 0);
}

TEST(CheckFiles, ExitStatusIsTheWorstOfTheFiles) {
  TempFile clean(":ENGLISH:\nA\n\n:TRANSLATED:\nB\n\n", "clean.txt");
  TempFile broken(":TRANSLATED:\nB\n\n", "broken.txt");
  EXPECT_EQ(RunTool({"check", clean.path()}).status, 0);
  EXPECT_EQ(RunTool({"check", clean.path(), broken.path()}).status, 1);
  const ToolRun missing = RunTool({"check", clean.path(), "/nonexistent/lang.txt"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read /nonexistent/lang.txt"), std::string::npos);
  EXPECT_EQ(RunTool({"check", clean.directory().string()}).status, 2);
}

}  // namespace
}  // namespace quorvin::testing
