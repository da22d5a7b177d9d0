// QuorvinCreateForLanguages: which files a list of languages loads, in which
// layers, and what each message then shows; the user's own list, from the
// environment on POSIX systems and from the UI languages on Windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "quorvin.h"
#include "support/scoped_environment.h"
#include "support/table_pairs.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

// The file of language X translates "Name" as X and "From X" as X, so that
// a table shows which files it holds and which of them won.
std::string LanguageFile(const std::string &name) {
  return PairRecord("Name", name) + PairRecord("From " + name, name);
}

// A directory with the file X.txt of each language X.
class LanguageFiles {
 public:
  explicit LanguageFiles(const std::vector<std::string> &names) : names_(names) {
    for (const std::string &name : names) directory_.Write(name + ".txt", LanguageFile(name));
  }
  std::string Pattern() const { return directory_.Path("*.txt"); }

  // What the table holds, as "Name=X, layers A B C" (the languages whose
  // files it holds, in the directory's order), or "none".
  std::string Loaded(const TranslationTable *table) const {
    if (!table) return "none";
    std::string loaded = std::string("Name=") + QuorvinFind(table, "Name") + ", layers";
    for (const std::string &name : names_) {
      const std::string from = "From " + name;
      if (QuorvinFind(table, from.c_str()) != from.c_str()) loaded += " " + name;
    }
    return loaded;
  }

 private:
  TempDirectory directory_;
  std::vector<std::string> names_;
};

struct ListCase {
  const char *languages;
  std::vector<std::string> files;
  const char *loaded;    // LanguageFiles::Loaded
  const char *language;  // QuorvinLanguage, null for none
};

void PrintTo(const ListCase &c, std::ostream *os) { *os << '"' << c.languages << '"'; }

class LanguageList : public ::testing::TestWithParam<ListCase> {};

TEST_P(LanguageList, LoadsTheFilesOfTheFirstLanguageThatHasOne) {
  const ListCase &c = GetParam();
  const LanguageFiles files(c.files);
  TranslationTable *table = QuorvinCreateForLanguages(files.Pattern().c_str(), c.languages);
  EXPECT_EQ(files.Loaded(table), c.loaded);
  const char *language = QuorvinLanguage(table);
  EXPECT_EQ(language ? std::optional<std::string>(language) : std::nullopt,
            c.language ? std::optional<std::string>(c.language) : std::nullopt);
  QuorvinDestroy(table);
}

// The rows of the table of names tried in docs/applications.md come first.
INSTANTIATE_TEST_SUITE_P(
    Lists, LanguageList,
    ::testing::Values(
        ListCase{"fr-CA", {"fr", "fr-CA"}, "Name=fr-CA, layers fr fr-CA", "fr-CA"},
        ListCase{"fr-CA", {"fr"}, "Name=fr, layers fr", "fr"},
        ListCase{"fr-CA", {"fr-CA"}, "Name=fr-CA, layers fr-CA", "fr-CA"},
        ListCase{"fr_CA.UTF-8@euro", {"fr", "fr-CA"}, "Name=fr-CA, layers fr fr-CA", "fr-CA"},
        ListCase{"fr-CA", {"fr", "fr_CA"}, "Name=fr_CA, layers fr fr_CA", "fr_CA"},
        // One spelling of a level: as written first.
        ListCase{"fr-CA", {"fr", "fr-CA", "fr_CA"}, "Name=fr-CA, layers fr fr-CA", "fr-CA"},
        ListCase{"zh-Hant-TW",
                 {"zh", "zh-Hant", "zh-Hant-TW"},
                 "Name=zh-Hant-TW, layers zh zh-Hant zh-Hant-TW",
                 "zh-Hant-TW"},
        // zh-TW is no parent of zh-Hant-TW.
        ListCase{"zh-Hant-TW", {"zh", "zh-TW"}, "Name=zh, layers zh", "zh"},
        // A singleton goes with the subtag after it.
        ListCase{"en-US-x-twain", {"en", "en-US", "en-US-x"}, "Name=en-US, layers en en-US", "en-US"},
        ListCase{"de-AT;fr", {"fr", "de"}, "Name=de, layers de", "de"},
        ListCase{"de;fr", {"fr"}, "Name=fr, layers fr", "fr"},
        ListCase{"pt-BR:pt:es", {"es", "pt-PT"}, "Name=es, layers es", "es"},
        ListCase{"de", {"fr"}, "none", nullptr},
        // C and POSIX are English: en, and the list ends there.
        ListCase{"C", {"en", "fr"}, "Name=en, layers en", "en"},
        ListCase{"POSIX;fr", {"fr"}, "none", nullptr}, ListCase{"C.UTF-8:fr", {"fr"}, "none", nullptr},
        ListCase{"de;C;fr", {"fr"}, "none", nullptr},
        // Blanks and empty entries are passed over, and so are names that
        // are no tag.
        ListCase{" de ;; \tfr-CA\t", {"fr-CA"}, "Name=fr-CA, layers fr-CA", "fr-CA"},
        ListCase{"fr--CA;-fr-CA;fr-CA-;fr CA;fr*CA;@fr-CA;zz", {"fr-CA", "zz"}, "Name=zz, layers zz", "zz"},
        ListCase{"", {"fr"}, "none", nullptr}));

TEST(Languages, ATagLongerThanAnyLanguageNameIsPassedOverWithItsParents) {
  const std::string longest = "fr-" + std::string(60, 'a');  // 63 bytes
  const LanguageFiles files({"fr", longest, longest + "a"});
  const std::string list = longest + "a;" + longest;
  TranslationTable *table = QuorvinCreateForLanguages(files.Pattern().c_str(), list.c_str());
  EXPECT_EQ(files.Loaded(table), "Name=" + longest + ", layers fr " + longest);
  QuorvinDestroy(table);
  table = QuorvinCreateForLanguages(files.Pattern().c_str(), (longest + "a").c_str());
  EXPECT_EQ(table, nullptr);
}

TEST(Languages, APatternNeedsAStarAndEachStarTakesTheName) {
  TempDirectory directory;
  directory.Write("fr.txt", LanguageFile("fr"));
  std::filesystem::create_directory(directory.directory() / "fr");
  directory.Write("fr/lang-fr.txt", LanguageFile("fr, in its folder"));
  EXPECT_EQ(QuorvinCreateForLanguages(directory.Path("fr.txt").c_str(), "fr"), nullptr);
  EXPECT_EQ(QuorvinCreateForLanguages(nullptr, "fr"), nullptr);
  TranslationTable *table = QuorvinCreateForLanguages(directory.Path("*/lang-*.txt").c_str(), "fr");
  EXPECT_STREQ(QuorvinFind(table, "Name"), "fr, in its folder");
  QuorvinDestroy(table);
}

TEST(Languages, OnlyRegularFilesCount) {
  TempDirectory directory;
  std::filesystem::create_directory(directory.directory() / "fr-CA.txt");
  directory.Write("fr.txt", LanguageFile("fr"));
  TranslationTable *table = QuorvinCreateForLanguages(directory.Path("*.txt").c_str(), "fr-CA");
  EXPECT_STREQ(QuorvinFind(table, "Name"), "fr");
  EXPECT_STREQ(QuorvinLanguage(table), "fr");
  QuorvinDestroy(table);
}

TEST(Languages, NamesThatAreNoTagNeverReachTheFileSystem) {
  // The pattern's folder holds fr.txt; beside the folder lie files that a
  // name with a path in it would reach.
  TempDirectory directory;
  std::filesystem::create_directory(directory.directory() / "lang");
  directory.Write("lang/fr.txt", LanguageFile("fr"));
  directory.Write("secret.txt", LanguageFile("secret"));
  const std::string pattern = directory.Path("lang/*.txt");
  for (const char *list : {"../secret;fr", "..\\secret;fr", "/etc/passwd;fr", "lang/../../secret;fr"}) {
    TranslationTable *table = QuorvinCreateForLanguages(pattern.c_str(), list);
    EXPECT_STREQ(QuorvinFind(table, "Name"), "fr") << list;
    QuorvinDestroy(table);
  }
}

TEST(Languages, EachLayerKeepsItsOptionsAndLineNumbers) {
  // fr's options and line numbers apply to fr's pairs only; fr-CA's options
  // to fr-CA's only.
  TempDirectory directory;
  directory.Write(
      "fr.txt", ":OPTIONS:\nlinenum\n\n" + PairRecord("Open", "Ouvrir") + PairRecord("Save", "Enregistrer"));
  directory.Write("fr-CA.txt",
                  PairRecord("Save", "Sauvegarder") + ":OPTIONS:\nstars\n\n" + PairRecord("Quit", "Quitter"));
  TranslationTable *table = QuorvinCreateForLanguages(directory.Path("*.txt").c_str(), "fr-CA");
  EXPECT_STREQ(QuorvinFind(table, "Open"), "9: Ouvrir");
  EXPECT_STREQ(QuorvinFind(table, "Save"), "Sauvegarder");
  EXPECT_STREQ(QuorvinFind(table, "Quit"), "$*****$");
  QuorvinDestroy(table);
}

TEST(Languages, TheMostSpecificRuleThatAFileGivesWins) {
  const std::string rule = ":PLURAL-FORMS:\nnplurals=2; plural=(n > 1);\n\n";
  const std::string fr = rule + ":ENGLISH:\nfile\n\n:TRANSLATED:\nfichier\n\n:PLURAL:\nfichiers\n\n";
  const std::string ca = ":ENGLISH:\nfolder\n\n:TRANSLATED:\ndossier\n\n:PLURAL:\ndossiers\n\n";
  const std::string three =
      ":PLURAL-FORMS:\nnplurals=3; "
      "plural=n%3;\n\n:ENGLISH:\nbox\n\n:TRANSLATED:\nb0\n\n:PLURAL:\nb1\n\n:PLURAL:\nb2\n\n";
  struct Row {
    std::string ca_file;
    const char *english;
    unsigned long n;
    const char *form;
  };
  const Row rows[] = {
      {ca, "file", 0, "fichier"},    // fr's rule: 0 takes the singular
      {ca, "folder", 0, "dossier"},  // and so for fr-CA's own pairs
      {ca, "folder", 2, "dossiers"},
      {three, "file", 0, "fichier"},  // fr-CA's rule: n%3
      {three, "file", 4, "fichiers"},
      {three, "box", 5, "b2"},
      {":PLURAL-FORMS:\n\n" + ca, "folder", 0, "dossier"},  // a rule block without text gives none
  };
  for (const Row &row : rows) {
    TempDirectory directory;
    directory.Write("fr.txt", fr);
    directory.Write("fr-CA.txt", row.ca_file);
    TranslationTable *table = QuorvinCreateForLanguages(directory.Path("*.txt").c_str(), "fr-CA");
    EXPECT_STREQ(QuorvinFindPlural(table, row.english, "", row.n), row.form) << row.english << " " << row.n;
    QuorvinDestroy(table);
  }
}

TEST(Languages, TheMostSpecificCodePageThatAFileNamesWins) {
  // Each file's pseudo-translation is made in its own code page; the table
  // names the code page of the most specific file that names one.
  struct Row {
    std::string fr_header, ca_header;
    const char *charset;  // null: none
  };
  const Row rows[] = {
      {":CHARSET:\nCP1252\n\n", "", "CP1252"},
      {":CHARSET:\nCP1252\n\n", ":CHARSET:\nUTF-8\n\n", "UTF-8"},
      {"", "\xEF\xBB\xBF", "UTF-8"},  // a byte order mark names UTF-8
      {"", "", nullptr},
  };
  for (const Row &row : rows) {
    TempDirectory directory;
    directory.Write("fr.txt", row.fr_header + PairRecord("Open", "Ouvrir"));
    directory.Write("fr-CA.txt", row.ca_header + PairRecord("Save", "Sauvegarder"));
    TranslationTable *table = QuorvinCreateForLanguages(directory.Path("*.txt").c_str(), "fr-CA");
    const char *charset = QuorvinCharset(table);
    EXPECT_EQ(charset ? std::string(charset) : "none", row.charset ? row.charset : "none")
        << row.fr_header << " / " << row.ca_header;
    EXPECT_STREQ(QuorvinFind(table, "Save"), "Sauvegarder");
    QuorvinDestroy(table);
  }
  // Elbonian in a UTF-8 file writes UTF-8, in the other its single bytes.
  TempDirectory directory;
  directory.Write("fr.txt", ":OPTIONS:\nelbonian\n\n" + PairRecord("Open", "Ouvrir"));
  directory.Write("fr-CA.txt", ":CHARSET:\nUTF-8\n\n:OPTIONS:\nelbonian\n\n" + PairRecord("Save", "Sauver"));
  TranslationTable *table = QuorvinCreateForLanguages(directory.Path("*.txt").c_str(), "fr-CA");
  EXPECT_STREQ(QuorvinFind(table, "Open"), "O\xD6u\xFCvri\xEFr&");
  EXPECT_STREQ(QuorvinFind(table, "Save"), "Sa\xC3\xA4u\xC3\xBCve\xC3\xABr&");
  QuorvinDestroy(table);
}

TEST(Languages, AMessageThatTheMoreSpecificFileLeavesEmptyShowsTheEnglishText) {
  // An empty translated block is a translation (the English text), which
  // wins like any other: to fall back, a file leaves the message out.
  TempDirectory directory;
  directory.Write("fr.txt", PairRecord("Open", "Ouvrir") + PairRecord("Save", "Enregistrer"));
  directory.Write("fr-CA.txt", ":ENGLISH:\nOpen\n\n:TRANSLATED:\n\n");
  TranslationTable *table = QuorvinCreateForLanguages(directory.Path("*.txt").c_str(), "fr-CA");
  EXPECT_STREQ(QuorvinFind(table, "Open"), "Open");
  EXPECT_STREQ(QuorvinFind(table, "Save"), "Enregistrer");
  QuorvinDestroy(table);
}

TEST(Languages, TheLayeredTableIsTheTableOfTheFilesJoined) {
  // Without options or rule blocks, layering the files is loading them one
  // after the other as one file.
  const std::string fr = PairRecord("Open", "Ouvrir") + PairRecord("Save", "Enregistrer") +
                         ":ENGLISH:\nfile\n\n:TRANSLATED:\nfichier\n\n:PLURAL:\nfichiers\n\n";
  const std::string ca = PairRecord("Save", "Sauvegarder") + PairRecord("Quit", "Quitter") +
                         ":ENGLISH:\nfile\n\n:TRANSLATED:\n\n";
  TempDirectory directory;
  directory.Write("fr.txt", fr);
  directory.Write("fr-CA.txt", ca);
  TranslationTable *layered = QuorvinCreateForLanguages(directory.Path("*.txt").c_str(), "fr-CA");
  EXPECT_EQ(TableContents(layered), MemoryTableContents(fr + ca));
  QuorvinDestroy(layered);
}

#ifndef _WIN32

// The environment of one case: LANGUAGE, LC_ALL, LC_MESSAGES, LANG, each
// unset (nullopt), empty or set.
struct EnvironmentCase {
  std::optional<std::string> language, lc_all, lc_messages, lang;
  const char *chosen;  // QuorvinLanguage, null for no table
};

TEST(Languages, ANullListIsTheUsersOwnAsGettextReadsIt) {
  using std::nullopt;
  const EnvironmentCase cases[] = {
      {nullopt, nullopt, nullopt, "fr_CA.UTF-8", "fr-CA"},
      {"de:fr", nullopt, nullopt, "fr_CA.UTF-8", "de"},
      {"", nullopt, nullopt, "fr_CA.UTF-8", "fr-CA"},                // an empty LANGUAGE counts as none
      {nullopt, "de_AT.UTF-8", "fr_CA.UTF-8", "fr_CA.UTF-8", "de"},  // LC_ALL first
      {nullopt, "", "fr_CA.UTF-8", "de_DE", "fr-CA"},                // then LC_MESSAGES
      {"de", "C", nullopt, "fr_CA.UTF-8", "en"},                     // C: English, LANGUAGE or not
      {"de", "C.UTF-8", nullopt, nullopt, "en"},
      {"de", nullopt, "POSIX", nullopt, "en"},
      {"de", nullopt, nullopt, nullopt, "en"},        // no locale at all is C
      {"es:it", nullopt, nullopt, "de_DE", nullptr},  // no file for es or it
  };
  const LanguageFiles files({"de", "en", "fr", "fr-CA"});
  for (const EnvironmentCase &c : cases) {
    ScopedEnvironment environment;
    environment.Set("LANGUAGE", c.language);
    environment.Set("LC_ALL", c.lc_all);
    environment.Set("LC_MESSAGES", c.lc_messages);
    environment.Set("LANG", c.lang);
    TranslationTable *table = QuorvinCreateForLanguages(files.Pattern().c_str(), nullptr);
    const char *chosen = QuorvinLanguage(table);
    EXPECT_EQ(chosen ? std::string(chosen) : "none", c.chosen ? c.chosen : "none")
        << "LANGUAGE=" << c.language.value_or("(unset)") << " LC_ALL=" << c.lc_all.value_or("(unset)")
        << " LC_MESSAGES=" << c.lc_messages.value_or("(unset)") << " LANG=" << c.lang.value_or("(unset)");
    QuorvinDestroy(table);
  }
}

#else

TEST(Languages, ANullListIsTheUsersPreferredUILanguages) {
  // Under Wine, the preferred UI language comes from LC_ALL; the test that
  // runs this sets both and names the language it expects.
  const char *expected = std::getenv("QUORVIN_TEST_UI_LANGUAGE");
  if (!expected) GTEST_SKIP() << "QUORVIN_TEST_UI_LANGUAGE names no language";
  const LanguageFiles files({"de", "en", "fr", expected});
  TranslationTable *table = QuorvinCreateForLanguages(files.Pattern().c_str(), nullptr);
  EXPECT_STREQ(QuorvinLanguage(table), expected);
  EXPECT_EQ(files.Loaded(table), "Name=" + std::string(expected) + ", layers fr " + expected);
  QuorvinDestroy(table);
}

#endif

}  // namespace
}  // namespace quorvin::testing
