// Plural messages of real catalogues, through the tool and the library,
// against the C library. Takes the gettext catalogues that this system's
// packages install, converts each chosen one into a translation file as a
// translator would (msgunfmt, then quorvin import-po --charset UTF-8), and
// requires QuorvinFindPlural on that file to return, for every plural
// message (with a context or without) and every number of a fixed set,
// exactly the bytes that dngettext returns for the original .mo file (on
// the key context, 0x04, msgid, as dnpgettext looks a message up).
//
//   quorvin_plural_catalogue_check QUORVIN WORK_DIR [LOCALE_ROOT]
//
// QUORVIN is the tool; LOCALE_ROOT (default /usr/share/locale) holds the
// catalogues as LANG/LC_MESSAGES/DOMAIN.mo. The catalogues chosen: for each
// distinct Plural-Forms value, the kPerRule catalogues with the most plural
// messages, at most kMaxMessages messages of each. Messages that import-po
// leaves out for their long texts are named and not compared. Exits 77
// (skipped) when msgunfmt or a UTF-8 C locale is missing, or when the
// installed catalogues fall short of kMinCatalogues or of one to six forms;
// 1 on any difference.
#include <libintl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "quorvin.h"
#include "support/gettext_check.h"
#include "tool/catalogue_check.h"

// The C library's plural parser drops what it has built when a rule is
// malformed; the leak checker of the sanitized build is not to report that.
extern "C" __attribute__((used)) const char *__lsan_default_suppressions() { return "leak:__gettextparse\n"; }

namespace fs = std::filesystem;
using namespace quorvin::testing;

namespace {

constexpr std::size_t kPerRule = 2;
constexpr std::size_t kMaxMessages = 200;
constexpr std::size_t kMinCatalogues = 20;
constexpr std::uint32_t kFormsCovered = 6;  // every nplurals from 1 to this

// The catalogues to check: for each distinct rule, those with the most
// plural messages, each with its plural messages alone.
std::vector<Catalogue> Choose(std::vector<Catalogue> all) {
  for (Catalogue &c : all) std::erase_if(c.messages, [](const MoMessage &m) { return !m.msgid_plural; });
  std::erase_if(all, [](const Catalogue &c) { return c.messages.empty(); });
  std::sort(all.begin(), all.end(), [](const Catalogue &a, const Catalogue &b) {
    if (a.messages.size() != b.messages.size()) return a.messages.size() > b.messages.size();
    return a.path < b.path;
  });
  std::map<std::string, std::size_t> per_rule;
  std::vector<Catalogue> chosen;
  for (Catalogue &c : all) {
    if (per_rule[*c.plural_forms]++ >= kPerRule) continue;
    if (c.messages.size() > kMaxMessages) c.messages.resize(kMaxMessages);
    chosen.push_back(std::move(c));
  }
  std::sort(chosen.begin(), chosen.end(),
            [](const Catalogue &a, const Catalogue &b) { return a.path < b.path; });
  return chosen;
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

struct Comparison {
  std::size_t messages = 0, with_context = 0, compared = 0, differences = 0, unconverted = 0, not_found = 0;
  std::size_t left_out = 0;
  bool unaccounted = false;  // a message missing from a table that import-po did not report
  std::set<std::string> languages;
  std::map<std::uint32_t, std::size_t> catalogues_per_forms;
};

// Compares, for every plural message of catalogue `i` and every number, what
// dngettext returns from its .mo file with what QuorvinFindPlural returns
// from its translation file.
void CompareCatalogue(std::size_t i, const Catalogue &c, const TranslationTable *table,
                      const WorkFiles &files, const std::vector<unsigned long> &numbers, Comparison &result) {
  const std::string domain = WorkFiles::Domain(i);
  result.languages.insert(c.language);
  ++result.catalogues_per_forms[c.nplurals];
  std::vector<std::size_t> left_out;
  result.unaccounted |= !AccountForLeftOut(i, c, table, files, left_out);
  result.left_out += left_out.size();
  for (std::size_t m = 0; m < c.messages.size(); ++m) {
    if (std::find(left_out.begin(), left_out.end(), m) != left_out.end()) continue;
    const MoMessage &message = c.messages[m];
    const std::string key = message.Key();
    // The translation file holds the English texts in UTF-8.
    const auto english = ToUtf8(key, c.charset), english_plural = ToUtf8(*message.msgid_plural, c.charset);
    if (!english || !english_plural) {
      ++result.unconverted;
      continue;
    }
    ++result.messages;
    result.with_context += message.context.has_value();
    for (unsigned long n : numbers) {
      const char *expected = dngettext(domain.c_str(), key.c_str(), message.msgid_plural->c_str(), n);
      const char *got = QuorvinFindPlural(table, english->c_str(), english_plural->c_str(), n);
      ++result.compared;
      // The .mo file holds every message translated: an answer that is the
      // caller's own text means the catalogue was not found.
      if (expected == key.c_str() || expected == message.msgid_plural->c_str()) ++result.not_found;
      if (std::strcmp(expected, got) != 0 && ++result.differences <= 20) {
        std::cerr << "DIFFERENT: " << c.path.string() << " " << Shown(key.c_str()) << " n=" << n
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
  std::cout << "; " << result.messages << " plural messages (" << result.with_context << " with a context), "
            << numbers << " numbers: " << result.compared << " lookups compared, " << result.unconverted
            << " messages whose English texts do not convert to UTF-8 and " << result.left_out
            << " left out for their long texts, " << result.differences << " different; converted in "
            << converting << " s, compared in " << comparing << " s\n";
  std::cout << "languages:";
  for (const std::string &l : result.languages) std::cout << ' ' << l;
  std::cout << "\n";
}

// The exit status of a comparison: 0 when it compared something and found
// every answer the same, with every catalogue found.
int Verdict(const Comparison &result) {
  if (result.differences != 0 || result.unaccounted) return 1;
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
  const std::string quorvin = argv[1];
  const WorkFiles files(fs::absolute(argv[2]));
  const fs::path locale_root = argc > 3 ? argv[3] : "/usr/share/locale";
  const std::string msgunfmt = ReadyCheck("msgunfmt");
  if (msgunfmt.empty()) return kSkipped;

  std::vector<Catalogue> installed = ReadInstalledCatalogues(locale_root, [](const Catalogue &c) {
    return c.plural_forms && c.rule_parses &&
           std::any_of(c.messages.begin(), c.messages.end(),
                       [](const MoMessage &m) { return m.msgid_plural.has_value(); });
  });
  const std::size_t installed_count = installed.size();
  const std::vector<Catalogue> catalogues = Choose(std::move(installed));
  if (const auto too_few = TooFew(catalogues)) {
    std::cout << "skipped: the catalogues installed under " << locale_root << " " << *too_few
              << " (scripts/install-tool-deps.sh installs packages that bring them)\n";
    return kSkipped;
  }

  const std::vector<unsigned long> numbers = Numbers();
  Comparison result;
  double converting = 0, comparing = 0;
  auto compare = [&](std::size_t i, const TranslationTable *table) {
    CompareCatalogue(i, catalogues[i], table, files, numbers, result);
  };
  if (!ConvertAndCompare(catalogues, files, msgunfmt, quorvin, compare, converting, comparing)) return 1;
  PrintSummary(catalogues.size(), installed_count, locale_root, numbers.size(), result, converting,
               comparing);
  return Verdict(result);
}
