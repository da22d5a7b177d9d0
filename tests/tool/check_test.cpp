// quorvin check: each finding on a small file that shows it, and the exit
// status that errors give.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/table_pairs.h"
#include "support/temp_file.h"
#include "tool/run_tool.h"

namespace quorvin::testing {
namespace {

using namespace std::string_literals;

// One expected line of output. It is matched in two pieces, so that a case pins the place, the
// severity and the telling fact without repeating the whole wording.
struct Finding {
  // Has to match from the first character of the printed line once the path is gone. Findings
  // about bytes give a column too, as in "8:5: error: ".
  std::string start;  // "LINE: severity: " and the start of the text
  // May stand anywhere in the line. An empty string matches every line, for findings whose start
  // already says it all.
  std::string part;   // a part of the text that names the particular fact
};

// A file and all that check prints about it: a finding that is not listed fails the case just as
// one that does not appear.
struct CheckCase {
  // Becomes the last part of the test's name, so it has to be unique in the table and made of
  // letters and digits.
  const char *name;
  // A std::string because some files hold NUL bytes; those are built with an explicit length or
  // the s suffix, since a plain literal would end at the first NUL.
  std::string file;
  // In the order in which check prints them, which is by line. Empty for a file that must give no
  // output at all.
  std::vector<Finding> findings;
};

// A run of n equal bytes without a space, for lines around the limit of 254 bytes: 255 is the
// shortest that is cut, and 600 is read as 254 + 254 + 92, three lines.
std::string Long(char c, std::size_t n) { return std::string(n, c); }

// Some rows depend on exact lengths. In OptionsKeywordSplitByACut 252 bytes come before "stars",
// so the cut after byte 254 leaves "st" on one line and "ars" on the next. In CtrlZBeforeTheEnd
// the blocks after the 0x1A are 10 + 3 + 13 + 3 = 29 bytes, the number in the finding. The UTF-16
// files hold 13 characters, 26 bytes, and 28 with the byte order mark. Changing such a text means
// counting again. A file without any pair also gets the "file has no pairs" warning, hence its
// place in many rows.
const CheckCase kCases[] = {
    {"Clean",
     ":ENGLISH:\nHello %1:s\n\n:TRANSLATED:\nBonjour %1:s\n\n:ENGLISH:\nQuit\n\n:TRANSLATED:\n\n",
     {}},
    {"HeaderReadAsText",
     ":ENGLISH:\nHello\n:TRANSLATED:\nBonjour\n\n",
     {{"1: warning: English text \"Hello :TRANSLATED: Bonjour\" is never translated", "no translated block"},
      {"1: warning: file has no pairs", "no :ENGLISH: block with text is followed by a :TRANSLATED: block"},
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
     {{"1: warning: English text \"Save\" is given again at line 7",
       "lookups return the translation given there"}}},
    {"LongLineJoinedWithASpace",
     ":ENGLISH:\n" + Long('a', 300) + "\n\n:TRANSLATED:\nB\n\n",
     {{"2: warning: line is longer than 254 bytes (300 bytes)",
       "joins them with a space; a text without spaces to break it at can be written in a joined block"}}},
    {"LineOf255BytesEndsItsBlock",
     ":ENGLISH:\nA\n\n:TRANSLATED:\n" + Long('b', 255) + "\nlost\n\n",
     {{"5: warning: line is longer than 254 bytes (255 bytes)", "reads as a blank line and ends the block"}}},
    {"LongCommentLine",
     Long('c', 600) + "\n",
     {{"1: warning: line is longer than 254 bytes (600 bytes)", "into 3 lines"},
      {"1: warning: file has no pairs", "no :ENGLISH: block with text is followed by a :TRANSLATED: block"}}},
    {"OptionsKeywordSplitByACut",
     ":OPTIONS:\n" + Long('x', 252) + "stars\n\n:ENGLISH:\nA\n\n:TRANSLATED:\nB\n\n",
     {{"2: warning: line is longer than 254 bytes", "joins them"},
      {"2: warning: the cut of this long line splits the options keyword \"stars\"", "does not count"}}},
    {"EscapeWritesNul",
     ":ENGLISH:\nA\n\n:TRANSLATED:\nfirst\nB\\x00hidden\n\n",
     {{"6: warning: an escape writes a NUL byte, which ends the translation", "\"hidden\" after it"}}},
    {"NulByte",
     ":ENGLISH:\nA\n\n:TRANSLATED:\nB\0lost\n\n"s,
     {{"5: error: NUL byte", "ignores the rest of the line"}}},
    {"CtrlZBeforeTheEnd",
     ":ENGLISH:\nA\n\n:TRANSLATED:\nB\n\nx\x1A:ENGLISH:\nC\n\n:TRANSLATED:\nD\n\n",
     {{"7: error: Ctrl-Z byte (0x1A)", "29 bytes after it are never read"}}},
    {"CtrlZAtTheEnd", ":ENGLISH:\nA\n\n:TRANSLATED:\nB\n\n\x1A\r\n", {}},
    {"TranslationReadsAnotherKind",
     ":ENGLISH:\n%1:s has %2:d\n\n:TRANSLATED:\n%2:ld pour %1:s\n\n",
     {{"4: error: translation \"%2:ld pour %1:s\" does not fit its English text",
       "argument 2 as long (%2:ld), the English text as int (%2:d)"}}},
    {"TranslationUsesANumberTheEnglishLacks",
     ":ENGLISH:\nSAVED\n\n:TRANSLATED:\nSaved %1:s\n\n",
     {{"4: error: translation \"Saved %1:s\" does not fit",
       "uses argument 1 (%1:s), which the English text does not"}}},
    {"TranslationWithOtherStars",
     ":ENGLISH:\n%1:*d\n\n:TRANSLATED:\n%1:d\n\n",
     {{"4: error: translation \"%1:d\" does not fit", "0 star arguments"}}},
    {"TranslationMalformed",
     ":ENGLISH:\n%1:s\n\n:TRANSLATED:\n%1:lq\n\n",
     {{"4: error: translation \"%1:lq\" of \"%1:s\" is malformed",
       "is malformed: in the specifier at byte 1, the conversion does not end in one of diouxXeEfgGcCsSnp"}}},
    {"TranslationMalformedForALookedUpText",
     ":ENGLISH:\nDone\n\n:TRANSLATED:\n50% fait\n\n",
     {{"4: warning: translation \"50% fait\" of \"Done\" is malformed",
       "is malformed: in the specifier at byte 3, '%' is followed by neither '%' nor an argument number "
       "(write %% for a percent sign)"}}},
    {"EnglishMalformed",
     ":ENGLISH:\n100%\n\n:TRANSLATED:\n100 %%\n\n",
     {{"1: warning: English text \"100%\" is not a message QuorvinFormat can use",
       "use: in the specifier at byte 4, '%' ends the text (write %% for a percent sign)"}}},
    {"PseudoTranslationMalformed",
     ":OPTIONS:\nelbonian\n\n:ENGLISH:\n%1:I64d\n\n:TRANSLATED:\n%1:I64d\n\n",
     {{"7: error: pseudo-translation \"%1:I\\31764d&\" of \"%1:I64d\" is malformed",
       "in the specifier at byte 1, the conversion does not end"}}},
    {"PluralRuleMalformed",
     ":PLURAL-FORMS:\nnplurals=2; plural=n +;\n\n",
     {{"1: error: plural rule \"nplurals=2; plural=n +;\" is malformed",
       "uses nplurals=2; plural=(n != 1); instead"},
      {"1: warning: file has no pairs", "no :ENGLISH: block with text is followed by a :TRANSLATED: block"}}},
    {"PluralRuleSelectsPastNplurals",
     ":PLURAL-FORMS:\nnplurals=2; plural=n;\n\n",
     {{"1: error: plural rule selects form 2 for n = 2, at or above nplurals=2", "form 0 is shown"},
      {"1: warning: file has no pairs", "no :ENGLISH: block with text is followed by a :TRANSLATED: block"}}},
    {"PluralRuleDividesByZero",
     ":PLURAL-FORMS:\nnplurals=2; plural=n/(n-3) > 0;\n\n",
     {{"1: error: plural rule divides by zero for n = 3", "gives 0"},
      {"1: warning: file has no pairs", "no :ENGLISH: block with text is followed by a :TRANSLATED: block"}}},
    {"PluralBlockAttachesToNothing",
     ":PLURAL:\nstray\n\n:ENGLISH:\nA\n\n:TRANSLATED:\nB\n\n:OPTIONS:\n\n:PLURAL:\nlate\n\n",
     {{"1: error: plural block attaches to nothing", "neither"},
      {"12: error: plural block attaches to nothing", "neither"}}},
    {"PluralFormsFewerThanTheRule",
     ":PLURAL-FORMS:\nnplurals=3; "
     "plural=n%3;\n\n:ENGLISH:\nfile\n\n:PLURAL:\nfiles\n\n:TRANSLATED:\nfichier\n\n"
     ":PLURAL:\nfichiers\n\n",
     {{"10: warning: translation of \"file\" has 2 forms, the plural rule 3", "show form 0"}}},
    {"PluralFormDoesNotFit",
     ":ENGLISH:\n%1:d file\n\n:PLURAL:\n%1:d files\n\n:TRANSLATED:\n%1:d fichier\n\n:PLURAL:\n%1:s "
     "fichiers\n\n",
     {{"10: error: form 1 \"%1:s fichiers\" of \"%1:d file\" does not fit its English plural",
       "shows the English text"}}},
    {"SingularDoesNotFitItsPlural",
     ":ENGLISH:\n%1:s file\n\n:PLURAL:\n%1:d files\n\n:TRANSLATED:\n%1:d fichier\n\n:PLURAL:\n%1:d "
     "fichiers\n\n",
     {{"1: warning: English text \"%1:s file\" does not fit its English plural \"%1:d files\"", "fails (-1)"},
      {"7: error: translation \"%1:d fichier\" does not fit its English text", "narrow string"}}},
    {"ByteOrderMarkIsSkipped",
     "\xEF\xBB\xBF:ENGLISH:\nHello\n\n:TRANSLATED:\nBonjour\n\n:ENGLISH:\nQuit\n\n:TRANSLATED:\nQuitter\n\n",
     {}},
    {"ByteOrderMarkAgainstTheCodePageBlock",
     "\xEF\xBB\xBF:CHARSET:\nCP1252\n\n:ENGLISH:\nA\n\n:TRANSLATED:\nB\n\n",
     {{"1: warning: the file begins with a UTF-8 byte order mark, but its :CHARSET: block (line 1) names "
       "\"CP1252\"",
       "save the file without the mark, or name UTF-8"}}},
    {"CodePageThatIconvDoesNotKnow",
     ":ENGLISH:\nA\n\n:TRANSLATED:\nB\n\n:CHARSET:\nKLINGON-8\n\n",
     {{"7: warning: code page \"KLINGON-8\" is not one that iconv knows", "one byte a character"}}},
    // Counted: sequences of two, three and four bytes. Not: an overlong
    // form, a surrogate, a CP1252 letter alone.
    {"Utf8InACp1252File",
     ":ENGLISH:\nCafe\n\n:TRANSLATED:\nCaf\xC3\xA9\n\n:ENGLISH:\nA\n\n:TRANSLATED:\nCaf\xE9 \xC0\xAF "
     "\xED\xA0\x80\n\n"
     ":ENGLISH:\nB\n\n:TRANSLATED:\n\xE2\x82\xAC \xF0\x9F\x98\x80\n\n",
     {{"5: warning: UTF-8 sequence C3 A9 (U+00E9) in a file read as CP1252, which shows it as 2 characters",
       "3 such sequences on 2 lines; name its code page in a :CHARSET: block (UTF-8), or convert it (iconv "
       "-f UTF-8 -t CP1252)"}}},
    {"Utf8SequenceAcrossTheCutOfALongLine",
     ":ENGLISH:\n" + Long('a', 254) + "\xC3\xA9\n\n:TRANSLATED:\nB\n\n",
     {{"2: warning: line is longer than 254 bytes", "joins them"},
      {"2: warning: UTF-8 sequence C3 A9 (U+00E9)", "the file looks saved as UTF-8; name its code page"}}},
    // Ukrainian in CP1251, with a pair of bytes that reads as UTF-8 ("Пі",
    // CF B3) among others that do not: no hint; nor for a file that names
    // its code page.
    {"FewUtf8SequencesAreNoHint", ":ENGLISH:\nFor\n\n:TRANSLATED:\n\xCF\xB3\xE4 \xF7\xE0\xF1\n\n", {}},
    {"NoHintForAFileThatNamesItsCodePage",
     ":CHARSET:\nCP1251\n\n:ENGLISH:\nA\n\n:TRANSLATED:\n\xCF\xB3\n\n",
     {}},
    {"InvalidUtf8",
     ":CHARSET:\nUTF-8\n\n:ENGLISH:\nCafe\n\n:TRANSLATED:\n\xE2\x80\x9C"
     "Caf\xE9\xE2\x80\x9D ok\n\n",
     {{"8:5: error: byte E9 is not UTF-8", "(the file's code page is UTF-8)"}}},
    {"ByteThatTheCodePageLeavesUndefined",
     ":CHARSET:\ncp1252\n\n:ENGLISH:\nA\n\n:TRANSLATED:\n\xE9t\xE9 \x81\n\n",
     {{"8:5: error: byte 81 is no character of cp1252", ""}}},
    {"BrokenDoubleByteCharacter",
     ":CHARSET:\nSHIFT_JIS\n\n:ENGLISH:\nTest\n\n:TRANSLATED:\n\x83\x65\x83 "
     "x\n\n:ENGLISH:\nEnd\n\n:TRANSLATED:\n\x83\n\n",
     {{"8:2: error: broken double-byte character: byte 83 begins one, and byte 20 cannot end it", ""},
      {"14:1: error: broken double-byte character: byte 83 begins one, and the end of the line", ""}}},
    // ソ is 83 5C: before "n" its trail byte reads as the escape \n; before
    // the second byte of an escaped backslash, or a letter, it does not.
    {"BackslashTrailByteBeforeAnEscape",
     ":CHARSET:\nCP932\n\n:ENGLISH:\nA\n\n:TRANSLATED:\n\x83\x5C\\ \x83\x5Cz \x83\x5Cn\n\n",
     {{"8:7: error: character 83 5C ends in the byte 5C, a backslash to the reader, which with the \"n\" "
       "after "
       "it reads as an escape",
       "write its trail byte twice (83 5C 5C)"}}},
    {"Utf16",
     std::string("\xFF\xFE:\0E\0N\0G\0L\0I\0S\0H\0:\0\n\0A\0\n\0\n\0", 28),
     {{"1: error: the file is UTF-16 (UTF-16LE)", "save the file as UTF-8"}}},
    {"Utf16WithoutAByteOrderMark",
     std::string("\0:\0E\0N\0G\0L\0I\0S\0H\0:\0\n\0A\0\n\0\n", 26),
     {{"1: error: the file is UTF-16 (UTF-16BE)",
       "or in the application's code page with a :CHARSET: block"}}},
    {"LongLineOfAJoinedBlockReadsWhole", ":ENGLISH:\nA\n\n:+TRANSLATED:\n" + Long('b', 300) + "\n\n", {}},
    {"LongLineOfAJoinedBlockThatEndsIt",
     ":ENGLISH:\nA\n\n:+TRANSLATED:\n" + Long('b', 255) + "\nlost\n\n",
     {{"5: warning: line is longer than 254 bytes (255 bytes)",
       "joins them with nothing between them; the "
       "last holds only the end of the line"}}},
    {"HeaderLikeLines",
     ":ENGLISH:\nOpen\n:TRANSLATD:\nOuvrir\n\n:ENGLISH :\nSave\n\n  :TRANSLATED:\nEnregistrer\n\n"
     ":Note: lines like this are comments\n:-)\n: PLURAL:\nx\n\n:ENGLSH:\nQuit\n\n:TRANSLATED:\nQuitter\n\n"
     ":PLURAL FORMS:\nnplurals=1; plural=0;\n\n:ENGLISH:\nClose :TRANSLATED: Fermer\n\n:ENGLISH:\nA %1:s "
     ":b\n\n",
     {{"3: warning: line \":TRANSLATD:\" looks like the header :TRANSLATED: but is not one",
       "text of the English block of line 1"},
      {"6: warning: line \":ENGLISH :\" looks like the header :ENGLISH: but is not one",
       "takes it as a comment"},
      {"9: warning: header :TRANSLATED: does not start its line (2 bytes of white space before it)",
       "as a comment"},
      {"14: warning: line \": PLURAL:\" looks like the header :PLURAL:", "as a comment"},
      {"17: warning: line \":ENGLSH:\" looks like the header :ENGLISH:", "as a comment"},
      {"23: warning: line \":PLURAL FORMS:\" looks like the header :PLURAL-FORMS:", "as a comment"},
      {"26: warning: English text \"Close :TRANSLATED: Fermer\" is never translated", "line 29 replaces it"},
      {"27: warning: header :TRANSLATED: comes after other text on its line",
       "text of the English block of line 26"},
      {"29: warning: English text \"A %1:s :b\" is never translated", "no translated block follows it"}}},
    {"PosixSpecifiers",
     ":ENGLISH:\n%1:s has %2:d new\n\n:TRANSLATED:\n%1$s a %2$d nouveaux\n\n",
     {{"4: error: translation \"%1$s a %2$d nouveaux\" of \"%1:s has %2:d new\" is malformed",
       "no colon follows the argument number; write %1: for %1$, as in \"%1:s a %2:d nouveaux\"; "
       "QuorvinFormat fails"}}},
    {"FuzzyMarks",
     "#, fuzzy, c-format\n:ENGLISH:\nOpen %1:s\n\n:TRANSLATED:\n\n#, c-format\n:ENGLISH:\nSave\n\n"
     "# fuzzy: Enregistrer\n:TRANSLATED:\nSauver\n\n",
     {{"1: warning: fuzzy proposal left in for \"Open %1:s\": its translated block is empty",
       "shows the English text until a translator writes the translation and removes the mark"},
      {"11: warning: translation \"Sauver\" of \"Save\" is marked fuzzy", "uses it all the same"}}},
    {"PoFile",
     "# French\nmsgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n#, fuzzy\nmsgid "
     "\"Open\"\n"
     "msgstr \"Ouvrir\"\n",
     {{"2: warning: file has no pairs: it looks like a PO file",
       "quorvin import-po makes a translation file of it"}}},
    {"NoPairs",
     ":ENGLISH:\nNever translated\n\n",
     {{"1: warning: English text \"Never translated\" is never translated", "no translated block"},
      {"1: warning: file has no pairs", "no :ENGLISH: block with text is followed by a :TRANSLATED: block"}}},
    {"EmptyFile", "", {{"1: warning: file has no pairs: it is empty", "empty"}}},
    {"ContextGivenToNothing",
     ":CONTEXT:\nmenu\n\n:OPTIONS:\n\n:ENGLISH:\nA\n\n:TRANSLATED:\nB\n\n:CONTEXT:\nstate\n\n:CONTEXT:"
     "\nfile\n\n"
     ":ENGLISH:\n\n:CONTEXT:\nlast\n",
     {{"1: warning: context block gives its context \"menu\" to no English text",
       "the options block of line 4 comes next"},
      {"12: warning: context block gives its context \"state\" to no English text",
       "the context block of line 15 replaces it"},
      {"15: warning: context block gives its context \"file\" to no English text",
       "the English block of line 18 after it has no text"},
      {"20: warning: context block gives its context \"last\" to no English text",
       "the file ends after it"}}},
    {"ContextStartsANewMessage",
     ":ENGLISH:\nOpen\n\n:CONTEXT:\nmenu\n\n:TRANSLATED:\nOuvrir\n\n",
     {{"1: warning: English text \"Open\" is never translated",
       "the context block of line 4 starts another message before a translated block"},
      {"1: warning: file has no pairs", "no :ENGLISH: block"},
      {"4: warning: context block gives its context \"menu\" to no English text",
       "the translated block of line 7 comes next"},
      {"7: error: translated block is skipped",
       "the context block before it (line 4) starts a message that has no English block"}}},
    {"ContextHoldsTheSeparator",
     ":CONTEXT:\na\\004b\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n",
     {{"1: error: context \"a\\004b\" holds the byte 0x04", "starts after it, with \"b\""}}},
    {"OneEnglishTextInTwoContextsOneUntranslated",
     ":CONTEXT:\nmenu\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\n\n",
     {}},
    {"OneKeyInBothSpellings",
     ":CONTEXT:\nmenu\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n:ENGLISH:\nmenu\\004Open\n\n:TRANSLATED:"
     "\nOuvre\n\n",
     {{"4: warning: English text \"Open\" (context \"menu\") is given again at line 10",
       "lookups return the translation given there"}}},
    {"AMessageWithAContextIsCheckedByItsEnglishText",
     ":CONTEXT:\n50%\n\n:ENGLISH:\n%1:d files\n\n:TRANSLATED:\n%1:s fichiers\n\n",
     {{"7: error: translation \"%1:s fichiers\" does not fit its English text \"%1:d files\" (context "
       "\"50%\")",
       "narrow string"}}},
    {"MisspelledContextHeader",
     ":CONTEXTE:\nmenu\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n",
     {{"1: warning: line \":CONTEXTE:\" looks like the header :CONTEXT: but is not one", "as a comment"}}},
};

// Has no state of its own; it ties the rows of kCases to the test below, so that each row runs and
// fails separately.
class Check : public ::testing::TestWithParam<CheckCase> {};

// Runs check without options on the row's file, then compares the output line by line with the
// findings and derives the exit status from the severities printed.
TEST_P(Check, ReportsEachFindingOnce) {
  const CheckCase &c = GetParam();
  TempFile file(c.file);
  const ToolRun run = RunTool({"check", file.path()});
  // With the path stripped a line starts at its line number, which is what Finding::start expects.
  std::istringstream lines(WithoutPath(run.out, file.path()));
  std::vector<std::string> printed;
  for (std::string line; std::getline(lines, line);) printed.push_back(line);
  // Stops the test on a mismatch, because the loop below indexes findings by the number of printed
  // lines and would run past its end if more were printed than expected.
  ASSERT_EQ(printed.size(), c.findings.size()) << run.out;
  bool errors = false;
  for (std::size_t i = 0; i < printed.size(); ++i) {
    // rfind from position 0 can match nowhere but at the start of the line, which makes it a test
    // for a prefix.
    EXPECT_EQ(printed[i].rfind(c.findings[i].start, 0), 0u) << printed[i];
    EXPECT_NE(printed[i].find(c.findings[i].part), std::string::npos) << printed[i];
    // The severity is read from the output with the colons around it, so the word "error" inside a
    // quoted text does not count.
    errors |= printed[i].find(": error: ") != std::string::npos;
  }
  // Warnings alone leave the status at 0; one error makes it 1.
  EXPECT_EQ(run.status, errors ? 1 : 0) << run.out;
  // Findings belong on standard output. Standard error is for files that cannot be read and wrong
  // usage, which give status 2.
  EXPECT_EQ(run.err, "");
}

// Names each test after its row, so that a failure shows the row's name in place of an index.
INSTANTIATE_TEST_SUITE_P(Findings, Check, ::testing::ValuesIn(kCases),
                         [](const auto &test) { return std::string(test.param.name); });

// "A" stands twice, first with an empty block. The three pairs therefore hold two English texts
// and one duplicate, and the first "A" still counts as an untranslated message of its own: 2
// translated + 1 untranslated = 3 pairs.
TEST(CheckStats, CountsPairsEmptyBlocksDuplicatesAndOptions) {
  // The option keywords are written in mixed case with a comma between them; the statistics print
  // them in lower case, which shows that the reader accepted both.
  TempFile file(
      ":OPTIONS:\nStars, LineNum\n\n:ENGLISH:\nA\n\n:TRANSLATED:\n\n"
      ":ENGLISH:\nA\n\n:TRANSLATED:\nB\n\n:ENGLISH:\nC\n\n:TRANSLATED:\nD\n\n");
  const ToolRun run = RunTool({"check", "--stats", file.path()});
  // Compared whole, because the order matters too: findings first, then the two lines of
  // statistics. Those have no line number, so they start with a space once the path is gone.
  EXPECT_EQ(WithoutPath(run.out, file.path()),
            "4: warning: English text \"A\" is given again at line 9: lookups return the "
            "translation given there, not this one\n"
            " pairs 3, English texts 2, empty translated blocks 1, duplicates 1, options stars "
            "linenum, plural pairs 0, pairs with a context 0, plural rule nplurals=2; plural=(n != 1);\n"
            " 2 translated messages, 0 fuzzy translations, 1 untranslated message.\n");
  // A duplicate is a warning and so does not change the status.
  EXPECT_EQ(run.status, 0);
}

// Fuzzy: a fuzzy mark before the pair, translated or not. Untranslated:
// every block empty, so a plural pair with one form written is translated.
TEST(CheckStats, CountsTranslatedFuzzyAndUntranslatedAsMsgfmtDoes) {
  // Open and Close are fuzzy, the first with an empty block and the second with a translation.
  // Quit and "%1:d file" have nothing but empty blocks. "%1:d dir" has its form 1 written and Save
  // its translation, so both are translated: 2 + 2 + 2 = 6 pairs.
  TempFile file(
      "#, fuzzy\n:ENGLISH:\nOpen\n\n:TRANSLATED:\n\n# fuzzy: "
      "Fermer\n:ENGLISH:\nClose\n\n:TRANSLATED:\nFermer\n\n"
      ":ENGLISH:\nQuit\n\n:TRANSLATED:\n\n"
      ":ENGLISH:\n%1:d file\n\n:PLURAL:\n%1:d files\n\n:TRANSLATED:\n\n:PLURAL:\n\n"
      ":ENGLISH:\n%1:d dir\n\n:PLURAL:\n%1:d dirs\n\n:TRANSLATED:\n\n:PLURAL:\n%1:d dossiers\n\n"
      ":ENGLISH:\nSave\n\n:TRANSLATED:\nEnregistrer\n\n");
  const ToolRun run = RunTool({"check", "--stats", file.path()});
  const std::string out = WithoutPath(run.out, file.path());
  EXPECT_NE(out.find(" pairs 6,"), std::string::npos) << out;
  // The newline in front ties the match to the start of a line, so that a larger number ending in
  // 2 would not pass.
  EXPECT_NE(out.find("\n 2 translated messages, 2 fuzzy translations, 2 untranslated messages.\n"),
            std::string::npos)
      << out;
}

// Each kind of finding stops at 100 a file; one line counts the rest, at
// the line of the first left out, as an error when they are errors.
TEST(CheckCap, ShowsAHundredOfEachKindThenCountsTheRest) {
  std::string text = ":ENGLISH:\nA\n\n:TRANSLATED:\nB\n\n";
  for (int i = 0; i < 103; ++i) text += ":TRANSLATED:\nx\n\n";  // lines 7, 10, ..., 313
  for (int i = 0; i < 2; ++i) text += Long('c', 300) + "\n";
  TempFile file(text);
  const ToolRun run = RunTool({"check", file.path()});
  std::istringstream lines(WithoutPath(run.out, file.path()));
  std::vector<std::string> printed;
  for (std::string line; std::getline(lines, line);) printed.push_back(line);
  // 100 skipped blocks, the line that counts the other 3, and the two long lines.
  ASSERT_EQ(printed.size(), 103u) << run.out;
  // The hundredth finding, i = 99, is at 7 + 297 = 304. The first one not shown is therefore at
  // 307, the line that the count is given at.
  EXPECT_EQ(printed[99].rfind("304: error: translated block is skipped", 0), 0u) << printed[99];
  EXPECT_EQ(
      printed[100],
      "307: error: 3 more \"translated block skipped\" findings from this line on are not shown: at most 100 "
      "of each kind are shown for a file");
  // The long lines are still reported in full although the errors before them have reached their
  // limit.
  EXPECT_EQ(printed[101].rfind("316: warning: line is longer than 254 bytes", 0), 0u) << printed[101];
  EXPECT_EQ(printed[102].rfind("317: warning: line is longer than 254 bytes", 0), 0u) << printed[102];
  EXPECT_EQ(run.status, 1);
}

// The code page named with --charset, in place of the file's: the bytes
// are held to it (Ж read as SHIFT_JIS is a half-width letter and a lead byte
// without its trail), the UTF-8 hint names it for a file that names none,
// and a name that iconv does not know is a usage error.
TEST(CheckCharset, ReadsTheFileInTheCodePageNamed) {
  TempFile file(":ENGLISH:\nA\n\n:TRANSLATED:\n\xD0\x96\n\n");
  // In UTF-8 the two bytes are one character, so there is nothing to report.
  EXPECT_EQ(RunTool({"check", "--charset", "UTF-8", file.path()}).out, "");
  // Also covers the form with "=", where the other runs give the name as a separate argument. D0
  // is a character by itself in SHIFT_JIS, which puts the lead byte 96 at column 2.
  const ToolRun japanese = RunTool({"check", "--charset=SHIFT_JIS", file.path()});
  EXPECT_EQ(
      WithoutPath(japanese.out, file.path()),
      "5:2: error: broken double-byte character: byte 96 begins one, and the end of the line cannot end "
      "it (the file's code page is SHIFT_JIS)\n");
  EXPECT_EQ(japanese.status, 1);
  // Both bytes are characters of CP1251, so the text is valid there; what remains is the hint that
  // it looks like UTF-8, a warning that leaves the status at 0.
  const ToolRun cyrillic = RunTool({"check", "--charset", "CP1251", file.path()});
  EXPECT_NE(cyrillic.out.find("5: warning: UTF-8 sequence D0 96 (U+0416) in a file read as CP1251"),
            std::string::npos)
      << cyrillic.out;
  EXPECT_EQ(cyrillic.status, 0);
  const ToolRun unknown = RunTool({"check", "--charset", "NO-SUCH-PAGE", file.path()});
  // An unknown name on the command line gives status 2, whereas an unknown name in a :CHARSET:
  // block is a warning about the file.
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("unknown code page NO-SUCH-PAGE"), std::string::npos) << unknown.err;
  // The file's own code page, and --charset in its place.
  TempFile named(":CHARSET:\nUTF-8\n\n:ENGLISH:\nA\n\n:TRANSLATED:\n\xD0\x96\xD0\n\n");
  // The first 30 characters end just after "UTF". The column counts characters: D0 96 is the
  // first, so the stray D0 is at column 2 although it is the third byte.
  EXPECT_EQ(WithoutPath(RunTool({"check", named.path()}).out, named.path()).substr(0, 30),
            "8:2: error: byte D0 is not UTF");
  // Read as CP1251 each of the three bytes is a character, and the UTF-8 hint does not come
  // because the file names a code page of its own.
  EXPECT_EQ(RunTool({"check", "--charset", "CP1251", named.path()}).out, "");
}

// The status orders the outcomes: 0 without errors, 1 with an error in a file, 2 when a file
// cannot be read. A command over several files gives the highest.
TEST(CheckFiles, ExitStatusIsTheWorstOfTheFiles) {
  TempFile clean(":ENGLISH:\nA\n\n:TRANSLATED:\nB\n\n", "clean.txt");
  TempFile broken(":TRANSLATED:\nB\n\n", "broken.txt");
  EXPECT_EQ(RunTool({"check", clean.path()}).status, 0);
  // The clean file comes first, so its 0 has to give way to the 1 of the file after it.
  EXPECT_EQ(RunTool({"check", clean.path(), broken.path()}).status, 1);
  const ToolRun missing = RunTool({"check", clean.path(), "/nonexistent/lang.txt"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read /nonexistent/lang.txt"), std::string::npos);
  // A directory can be named but not read as a translation file, and counts as a file that cannot
  // be read.
  EXPECT_EQ(RunTool({"check", clean.directory().string()}).status, 2);
}

// fr and fr-CA: fr-CA overrides Save, leaves Close empty, adds Quit; Open
// falls back to fr.
struct LayeredFiles {
  // Declared before the two paths because members are initialised in the order of their
  // declaration, and the initialisers of both paths write into this directory.
  TempDirectory directory;
  std::string fr = directory.Write("fr.txt",
                                   ":PLURAL-FORMS:\nnplurals=2; plural=(n > 1);\n\n"
                                   ":ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n"
                                   ":ENGLISH:\nSave\n\n:TRANSLATED:\nEnregistrer\n\n"
                                   ":ENGLISH:\nClose\n\n:TRANSLATED:\nFermer\n\n");
  std::string ca = directory.Write("fr-CA.txt",
                                   ":ENGLISH:\nSave\n\n:TRANSLATED:\nSauvegarder\n\n"
                                   ":ENGLISH:\nClose\n\n:TRANSLATED:\n\n"
                                   ":ENGLISH:\nQuit\n\n:TRANSLATED:\nQuitter\n\n");
};

TEST(CheckLayers, TellsWhatFallsBackAndWhatIsShadowed) {
  const LayeredFiles files;
  // Layers are named from the lowest to the highest: a message is taken from the last file that
  // has it.
  const ToolRun run = RunTool({"check", "--layer", files.fr, files.ca});
  // Four different messages: Save, Close and Quit come from fr-CA, and Open falls back. Close
  // counts as coming from fr-CA although its block is empty there, since an empty block still
  // hides the translation below; with Save that makes 2 shadowed. The notes come in the order of
  // the layers, and the summary comes last.
  EXPECT_EQ(run.out, files.fr + ":4: note: \"Open\" falls back to this translation: " + files.ca +
                         " lacks it\n" + files.ca + ":1: note: \"Save\" shadows its translation in " +
                         files.fr + ":10\n" + files.ca +
                         ":10: warning: the empty blocks of \"Close\" shadow its translation in " + files.fr +
                         ":16: the layered table shows the English text; leave the message out of this file "
                         "to fall back to that translation\nlayers " +
                         files.fr + " < " + files.ca + ": 4 messages, 3 from " + files.ca +
                         ", 1 falling back to " + files.fr + ", 2 translations shadowed\n");
  EXPECT_EQ(run.status, 0);  // notes and warnings only
  // Each file is checked on its own too, and the worst status is the command's.
  const std::string broken = files.directory.Write("broken.txt", ":TRANSLATED:\nB\n\n");
  // The upper file has an error of its own, a translated block without an English one, which
  // decides the status.
  EXPECT_EQ(RunTool({"check", "--layer", files.fr, broken}).status, 1);
  // The second layer does not exist, so the status is 2, as for a file that cannot be read without
  // --layer.
  EXPECT_EQ(RunTool({"check", "--layer", files.fr, files.directory.Path("none.txt")}).status, 2);
  // These two files give notes, a warning and a summary without the option, so the empty output
  // shows that --quiet drops all of them.
  EXPECT_EQ(RunTool({"check", "--layer", "--quiet", files.fr, files.ca}).out, "");
}

TEST(CheckLayers, AMessageInAContextIsAMessageOfItsOwn) {
  // "Open" on a menu shadows the menu's "Open" only: "Open" without a
  // context falls back.
  TempDirectory directory;
  const std::string fr = directory.Write("fr.txt",
                                         ":CONTEXT:\nmenu\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir\n\n:"
                                         "ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvert\n\n");
  const std::string ca =
      directory.Write("fr-CA.txt", ":CONTEXT:\nmenu\n\n:ENGLISH:\nOpen\n\n:TRANSLATED:\nOuvrir!\n\n");
  const ToolRun run = RunTool({"check", "--layer", fr, ca});
  // If contexts were ignored, the menu's "Open" in fr-CA would hide this one too and the note
  // would not appear.
  EXPECT_NE(run.out.find(fr + ":10: note: \"Open\" falls back to this translation"), std::string::npos)
      << run.out;
  // Both places are the line of the English block, 4 in either file, and not that of the context
  // block above it.
  EXPECT_NE(
      run.out.find(ca + ":4: note: \"Open\" (context \"menu\") shadows its translation in " + fr + ":4"),
      std::string::npos)
      << run.out;
}

TEST(CheckLayers, WarnsWhereMessagesFallBackInAnotherCodePage) {
  // fr-CA names UTF-8, so the layered table is UTF-8: a fallback beyond
  // ASCII in fr, which names no code page or CP1252, is read wrong; one in
  // ASCII, or in a file of the same code page in other letters, is not.
  struct Row {
    // Put in front of the pair: a :CHARSET: block, or nothing for a file that names no code page.
    std::string fr_header;
    // The translation of "Open", which fr-CA lacks, so that it is the text that falls back.
    std::string fr_text;
    // Whether the warning about the code page is expected.
    bool warned;
  };
  // E9 is a letter in CP1252 but not valid UTF-8 by itself, so the first two rows warn. The third
  // stays within ASCII, where the code pages agree. The last has bytes beyond ASCII but names the
  // same code page, in lower case, which shows that case does not matter when the names are
  // compared.
  const Row rows[] = {
      {"", "Ouvrir \xE9", true},
      {":CHARSET:\nCP1252\n\n", "Ouvrir \xE9", true},
      {"", "Ouvrir", false},
      {":CHARSET:\nutf-8\n\n", "Ouvrir \xC3\xA9", false},
  };
  for (const Row &row : rows) {
    TempDirectory directory;
    // "Open" stands in this file and "Save" in the other one, so exactly one message falls back in
    // every row.
    const std::string fr = directory.Write("fr.txt", row.fr_header + PairRecord("Open", row.fr_text));
    const std::string ca =
        directory.Write("fr-CA.txt", ":CHARSET:\nUTF-8\n\n" + PairRecord("Save", "Sauvegarder"));
    const ToolRun run = RunTool({"check", "--layer", fr, ca});
    // The text searched for leaves out the line number and the count before it, and ends with the
    // path of fr-CA, the file whose code page the layered table takes.
    const bool warned = run.out.find(
                            "message beyond ASCII that falls back to this file is read in UTF-8, the code "
                            "page that " +
                            ca + " names") != std::string::npos;
    // The row's header and text go into the failure message, since the rows have no names.
    EXPECT_EQ(warned, row.warned) << row.fr_header << row.fr_text << "\n" << run.out;
  }
}

TEST(CheckLayers, NamesEveryLaterLayerThatLacksAMessage) {
  TempDirectory directory;
  // The lowest of three layers, with the one message that there is; neither layer above has it.
  const std::string zh = directory.Write("zh.txt", ":ENGLISH:\nOpen\n\n:TRANSLATED:\nK\n\n");
  // An empty file is a valid layer. It gets a warning of its own for having no pairs, which is why
  // the test searches the output below and does not compare it whole.
  const std::string hant = directory.Write("zh-Hant.txt", "");
  const std::string tw = directory.Write("zh-Hant-TW.txt", "");
  const ToolRun run = RunTool({"check", "--layer", zh, hant, tw});
  // The note names both upper layers joined with "and", and its verb turns to the plural, "lack"
  // where a single layer "lacks" it.
  EXPECT_NE(run.out.find(zh + ":1: note: \"Open\" falls back to this translation: " + hant + " and " + tw +
                         " lack it\n"),
            std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace quorvin::testing
