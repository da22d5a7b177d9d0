// Plural messages of real catalogues, through the tool and the library,
// against the C library. Takes the gettext catalogues that this system's
// packages install, converts each chosen one into a translation file as a
// translator would (msgunfmt, then quorvin import-po --charset UTF-8), and
// requires QuorvinFindPlural on that file to return, for every plural
// message without a context and every number of a fixed set, exactly the
// bytes that dngettext returns for the original .mo file.
//
//   quorvin_plural_catalogue_check QUORVIN WORK_DIR [LOCALE_ROOT]
//
// QUORVIN is the tool; LOCALE_ROOT (default /usr/share/locale) holds the
// catalogues as LANG/LC_MESSAGES/DOMAIN.mo. The catalogues chosen: for each
// distinct Plural-Forms value, the kPerRule catalogues with the most plural
// messages, at most kMaxMessages messages of each. Exits 77 (skipped) when
// msgunfmt or a UTF-8 C locale is missing, or when the installed catalogues
// fall short of kMinCatalogues or of one to six forms; 1 on any difference.
#include <fcntl.h>
#include <iconv.h>
#include <libintl.h>
#include <locale.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "plural/rule.h"
#include "quorvin.h"
#include "support/gettext_check.h"

extern char **environ;

// The C library's plural parser drops what it has built when a rule is
// malformed; the leak checker of the sanitized build is not to report that.
extern "C" __attribute__((used)) const char *__lsan_default_suppressions() { return "leak:__gettextparse\n"; }

namespace fs = std::filesystem;
using quorvin::testing::ForEachMoMessage;
using quorvin::testing::HeaderField;
using quorvin::testing::kSkipped;
using quorvin::testing::ReadFile;
using quorvin::testing::ReadyCheck;

namespace {

constexpr std::size_t kPerRule = 2;
constexpr std::size_t kMaxMessages = 200;
constexpr std::size_t kMinCatalogues = 20;
constexpr std::uint32_t kFormsCovered = 6;  // every nplurals from 1 to this

struct PluralMessage {
  std::string msgid, msgid_plural;  // as the .mo file holds them
};

struct Catalogue {
  fs::path path;
  std::string language, domain;
  std::string plural_forms;  // the header's value
  std::string charset;
  std::uint32_t nplurals = 0;  // as quorvin reads the rule
  std::vector<PluralMessage> messages;
};

// The header and the plural messages without a context of a .mo file;
// false when it is no .mo file this check reads.
bool ReadCatalogue(const std::string &mo, Catalogue &catalogue) {
  std::string header;
  const bool read = ForEachMoMessage(mo, [&](std::string_view original, std::string_view translation) {
    if (original.empty()) {
      header = translation;
      return true;
    }
    const std::size_t nul = original.find('\0');
    if (nul != std::string_view::npos && original.find('\4') == std::string_view::npos) {
      catalogue.messages.push_back(
          {std::string(original.substr(0, nul)), std::string(original.substr(nul + 1))});
    }
    return true;
  });
  if (!read) return false;
  auto plural_forms = HeaderField(header, "Plural-Forms");
  auto content_type = HeaderField(header, "Content-Type");
  if (!plural_forms || !content_type) return false;
  catalogue.plural_forms = *plural_forms;
  const std::size_t at = content_type->find("charset=");
  catalogue.charset =
      at == std::string::npos
          ? "ASCII"
          : content_type->substr(at + 8, content_type->find_first_of(" \t;", at + 8) - at - 8);
  quorvin::PluralRule rule;
  const bool parsed = quorvin::ParsePluralForms(plural_forms->data(), plural_forms->size(), rule) ==
                      quorvin::PluralRuleStatus::kParsed;
  catalogue.nplurals = rule.nplurals;
  quorvin::ReleasePluralRule(rule);
  return parsed;
}

// `text` from `charset` to UTF-8; nullopt when it does not convert.
std::optional<std::string> ToUtf8(const std::string &text, const std::string &charset) {
  if (strcasecmp(charset.c_str(), "UTF-8") == 0 ||
      std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return text;
  }
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 4 + 4, '\0');
  char *in = const_cast<char *>(text.data());
  char *to = out.data();
  std::size_t in_left = text.size(), out_left = out.size();
  const bool ok = iconv(cd, &in, &in_left, &to, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(out.size() - out_left);
  return out;
}

// Starts a program with its standard error to `err`; its process, or -1.
pid_t Start(const std::vector<std::string> &args, const fs::path &err) {
  std::vector<char *> argv;
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// One catalogue as a translator converts it: msgunfmt, then import-po, which
// leaves out the messages with a context (with a warning and status 1).
constexpr const char kConvert[] =
    "\"$1\" -o \"$4\" \"$3\" && { \"$2\" import-po --charset UTF-8 -o \"$5\" \"$4\"; [ $? -le 1 ]; }";

std::string Shown(const char *text) {
  std::string out = "\"";
  for (const char *p = text; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += *p;
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    } else {
      out += *p;
    }
  }
  return out + "\"";
}

// The catalogues to check: for each distinct rule, those with the most
// plural messages.
std::vector<Catalogue> Choose(std::vector<Catalogue> all) {
  std::sort(all.begin(), all.end(), [](const Catalogue &a, const Catalogue &b) {
    if (a.messages.size() != b.messages.size()) return a.messages.size() > b.messages.size();
    return a.path < b.path;
  });
  std::map<std::string, std::size_t> per_rule;
  std::vector<Catalogue> chosen;
  for (Catalogue &c : all) {
    if (per_rule[c.plural_forms]++ >= kPerRule) continue;
    if (c.messages.size() > kMaxMessages) c.messages.resize(kMaxMessages);
    chosen.push_back(std::move(c));
  }
  std::sort(chosen.begin(), chosen.end(),
            [](const Catalogue &a, const Catalogue &b) { return a.path < b.path; });
  return chosen;
}

// Every installed catalogue with plural messages that this check reads.
std::vector<Catalogue> ReadInstalledCatalogues(const fs::path &locale_root) {
  std::vector<Catalogue> installed;
  std::error_code error;
  for (const fs::directory_entry &language : fs::directory_iterator(locale_root, error)) {
    const fs::path messages = language.path() / "LC_MESSAGES";
    if (!fs::is_directory(messages, error)) continue;
    for (const fs::directory_entry &file : fs::directory_iterator(messages, error)) {
      if (file.path().extension() != ".mo") continue;
      Catalogue c;
      c.path = file.path();
      c.language = language.path().filename().string();
      c.domain = file.path().stem().string();
      const auto mo = ReadFile(file.path());
      if (mo && ReadCatalogue(*mo, c) && !c.messages.empty()) installed.push_back(std::move(c));
    }
  }
  return installed;
}

// Why the chosen catalogues are too few to check (fewer than kMinCatalogues,
// or none for some number of forms up to kFormsCovered); nullopt when they
// are enough.
std::optional<std::string> TooFew(const std::vector<Catalogue> &catalogues) {
  std::set<std::uint32_t> forms_covered;
  for (const Catalogue &c : catalogues) forms_covered.insert(c.nplurals);
  std::uint32_t first_missing = 1;
  while (first_missing <= kFormsCovered && forms_covered.count(first_missing)) ++first_missing;
  if (catalogues.size() >= kMinCatalogues && first_missing > kFormsCovered) return std::nullopt;
  return "give " + std::to_string(catalogues.size()) + " to check (at least " +
         std::to_string(kMinCatalogues) + " wanted)" +
         (first_missing <= kFormsCovered ? ", and none with " + std::to_string(first_missing) + " forms"
                                         : "");
}

// Where catalogue `i` lies in WORK: as domain c<i> of the language xx, and
// its conversion's files in po/.
struct WorkFiles {
  fs::path root, mo_dir, po_dir;
  explicit WorkFiles(const fs::path &work)
      : root(work), mo_dir(work / "xx" / "LC_MESSAGES"), po_dir(work / "po") {}
  static std::string Domain(std::size_t i) { return "c" + std::to_string(i); }
  fs::path Mo(std::size_t i) const { return mo_dir / (Domain(i) + ".mo"); }
  fs::path Converted(std::size_t i, const char *extension) const { return po_dir / (Domain(i) + extension); }
};

// Copies each catalogue into WORK and converts it into a translation file,
// kJobs conversions at a time; false when one fails.
bool ConvertAll(const std::vector<Catalogue> &catalogues, const WorkFiles &files, const std::string &msgunfmt,
                const std::string &quorvin) {
  constexpr std::size_t kJobs = 4;
  std::error_code error;
  fs::remove_all(files.root, error);
  fs::create_directories(files.mo_dir);
  fs::create_directories(files.po_dir);
  std::map<pid_t, std::size_t> running;
  bool failed = false;
  auto finish_one = [&] {
    int status = 0;
    const pid_t pid = wait(&status);
    if (pid < 0) return;
    const std::size_t i = running[pid];
    running.erase(pid);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::cerr << "converting " << catalogues[i].path
                << " failed: " << ReadFile(files.Converted(i, ".err")).value_or("") << "\n";
      failed = true;
    }
  };
  for (std::size_t i = 0; i < catalogues.size(); ++i) {
    fs::copy_file(catalogues[i].path, files.Mo(i), fs::copy_options::overwrite_existing, error);
    if (running.size() == kJobs) finish_one();
    const pid_t pid = Start({"/bin/sh", "-c", kConvert, "sh", msgunfmt, quorvin, catalogues[i].path.string(),
                             files.Converted(i, ".po").string(), files.Converted(i, ".txt").string()},
                            files.Converted(i, ".err"));
    if (error || pid < 0) {
      std::cerr << "cannot convert " << catalogues[i].path << "\n";
      while (!running.empty()) finish_one();
      return false;
    }
    running[pid] = i;
  }
  while (!running.empty()) finish_one();
  return !failed;
}

// Loads each translation file and binds each catalogue's domain; false when
// a file does not load (the tables loaded so far are in `tables`).
bool LoadTables(std::size_t count, const WorkFiles &files, std::vector<TranslationTable *> &tables) {
  for (std::size_t i = 0; i < count; ++i) {
    TranslationTable *table = QuorvinCreate(files.Converted(i, ".txt").c_str());
    if (!table) {
      std::cerr << "QuorvinCreate failed on " << files.Converted(i, ".txt") << "\n";
      return false;
    }
    tables.push_back(table);
    bindtextdomain(WorkFiles::Domain(i).c_str(), files.root.c_str());
  }
  return true;
}

// The numbers compared: every one to 200, a few past 1000, and the edges of
// 32 and 64 bits that an unsigned long holds.
std::vector<unsigned long> Numbers() {
  std::vector<unsigned long> numbers;
  for (unsigned long n = 0; n <= 200; ++n) numbers.push_back(n);
  for (unsigned long n = 1000; n <= 1010; ++n) numbers.push_back(n);
  for (std::uint64_t n : {1000001ull, 2147483647ull, 4294967295ull, 4294967296ull, 18446744073709551615ull}) {
    if (n <= ULONG_MAX) numbers.push_back(static_cast<unsigned long>(n));
  }
  return numbers;
}

struct Comparison {
  std::size_t messages = 0, compared = 0, differences = 0, unconverted = 0, not_found = 0;
  std::set<std::string> languages;
  std::map<std::uint32_t, std::size_t> catalogues_per_forms;
};

// Compares, for every plural message of catalogue `i` and every number, what
// dngettext returns from its .mo file with what QuorvinFindPlural returns
// from its translation file.
void CompareCatalogue(std::size_t i, const Catalogue &c, const TranslationTable *table,
                      const std::vector<unsigned long> &numbers, Comparison &result) {
  const std::string domain = WorkFiles::Domain(i);
  result.languages.insert(c.language);
  ++result.catalogues_per_forms[c.nplurals];
  for (const PluralMessage &m : c.messages) {
    // The translation file holds the English texts in UTF-8.
    const auto english = ToUtf8(m.msgid, c.charset), english_plural = ToUtf8(m.msgid_plural, c.charset);
    if (!english || !english_plural) {
      ++result.unconverted;
      continue;
    }
    ++result.messages;
    for (unsigned long n : numbers) {
      const char *expected = dngettext(domain.c_str(), m.msgid.c_str(), m.msgid_plural.c_str(), n);
      const char *got = QuorvinFindPlural(table, english->c_str(), english_plural->c_str(), n);
      ++result.compared;
      // The .mo file holds every message translated: an answer that is the
      // caller's own text means the catalogue was not found.
      if (expected == m.msgid.c_str() || expected == m.msgid_plural.c_str()) ++result.not_found;
      if (std::strcmp(expected, got) != 0 && ++result.differences <= 20) {
        std::cerr << "DIFFERENT: " << c.path.string() << " " << Shown(m.msgid.c_str()) << " n=" << n
                  << ": dngettext " << Shown(expected) << ", QuorvinFindPlural " << Shown(got) << "\n";
      }
    }
  }
}

void PrintSummary(std::size_t catalogues, std::size_t installed, const fs::path &locale_root,
                  std::size_t numbers, const Comparison &result, double converting, double comparing) {
  std::cout << catalogues << " catalogues (of " << installed << " with plural messages under "
            << locale_root.string() << ") in " << result.languages.size()
            << " languages; catalogues per nplurals:";
  for (const auto &[forms, count] : result.catalogues_per_forms) std::cout << ' ' << forms << ":" << count;
  std::cout << "; " << result.messages << " plural messages, " << numbers << " numbers: " << result.compared
            << " lookups compared, " << result.unconverted
            << " messages whose English texts do not convert to UTF-8 left out, " << result.differences
            << " different; converted in " << converting << " s, compared in " << comparing << " s\n";
  std::cout << "languages:";
  for (const std::string &l : result.languages) std::cout << ' ' << l;
  std::cout << "\n";
}

// The exit status of a comparison: 0 when it compared something and found
// every answer the same, with every catalogue found.
int Verdict(const Comparison &result) {
  if (result.differences != 0) return 1;
  if (result.not_found != 0) {
    std::cerr << "dngettext found no translation in " << result.not_found << " lookups\n";
    return 1;
  }
  if (result.compared == 0) {
    std::cerr << "nothing compared\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::cerr << "usage: " << argv[0] << " QUORVIN WORK_DIR [LOCALE_ROOT]\n";
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  const std::string quorvin = argv[1];
  const WorkFiles files(fs::absolute(argv[2]));
  const fs::path locale_root = argc > 3 ? argv[3] : "/usr/share/locale";
  const std::string msgunfmt = ReadyCheck("msgunfmt");
  if (msgunfmt.empty()) return kSkipped;

  std::vector<Catalogue> installed = ReadInstalledCatalogues(locale_root);
  const std::size_t installed_count = installed.size();
  const std::vector<Catalogue> catalogues = Choose(std::move(installed));
  if (const auto too_few = TooFew(catalogues)) {
    std::cout << "skipped: the catalogues installed under " << locale_root << " " << *too_few
              << " (scripts/install-tool-deps.sh installs packages that bring them)\n";
    return kSkipped;
  }

  if (!ConvertAll(catalogues, files, msgunfmt, quorvin)) return 1;
  std::vector<TranslationTable *> tables;
  const bool loaded = LoadTables(catalogues.size(), files, tables);
  const auto converted = std::chrono::steady_clock::now();
  const std::vector<unsigned long> numbers = Numbers();
  Comparison result;
  if (loaded) {
    for (std::size_t i = 0; i < catalogues.size(); ++i)
      CompareCatalogue(i, catalogues[i], tables[i], numbers, result);
  }
  for (TranslationTable *table : tables) QuorvinDestroy(table);
  if (!loaded) return 1;
  const auto done = std::chrono::steady_clock::now();
  auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
  PrintSummary(catalogues.size(), installed_count, locale_root, numbers.size(), result,
               seconds(started, converted), seconds(converted, done));
  return Verdict(result);
}
