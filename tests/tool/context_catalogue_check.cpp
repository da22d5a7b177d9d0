// Whole catalogues with message contexts, through the tool and the library,
// against the C library. Takes every gettext catalogue installed here that
// has a message with a context (GTK 3's, GTK 2's and glib's among them),
// converts each into a translation file as a translator would (msgunfmt,
// then quorvin import-po --charset UTF-8), and requires, for every message
// of the original .mo file, with a context or without:
//   - QuorvinFind on its key to return exactly what dgettext returns on the
//     same key (context, 0x04, msgid: how dpgettext looks it up);
//   - for a plural message, QuorvinFindPlural to return exactly what
//     dngettext returns on that key, for every number of a fixed set;
//   - for a message with a context, in a context that the catalogue lacks,
//     both to give what dpgettext and dnpgettext give: the msgid (or the
//     plural), which quorvin hands back from the caller's own key.
// The only messages not compared are those that import-po leaves out for
// texts of more than 254 bytes without a space; each is named.
//
//   quorvin_context_catalogue_check QUORVIN WORK_DIR [LOCALE_ROOT]
//
// Exits 77 (skipped) when msgunfmt or a UTF-8 C locale is missing, or when
// the installed catalogues lack GTK 3's, GTK 2's or glib's, span fewer than
// kMinLanguages languages or none with 3 or 6 plural forms
// (scripts/install-tool-deps.sh installs them); 1 on any difference.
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

constexpr std::size_t kMinLanguages = 10;
const char *const kDomains[] = {"gtk30", "gtk20", "glib20"};
constexpr std::uint32_t kFormsWanted[] = {3, 6};
// A context that no catalogue has: its lookups find nothing.
constexpr char kAbsentContext[] = "\x01no such context";

bool HasContext(const Catalogue &c) {
  return std::any_of(c.messages.begin(), c.messages.end(), [](const MoMessage &m) { return m.context; });
}

// Why the catalogues are not enough to check; nullopt when they are.
std::optional<std::string> TooFew(const std::vector<Catalogue> &catalogues) {
  std::set<std::string> domains, languages;
  std::set<std::uint32_t> forms;
  for (const Catalogue &c : catalogues) {
    domains.insert(c.domain);
    languages.insert(c.language);
    forms.insert(c.nplurals);
  }
  for (const char *domain : kDomains) {
    if (!domains.count(domain)) return std::string("have no ") + domain + ".mo";
  }
  if (languages.size() < kMinLanguages) {
    return "span " + std::to_string(languages.size()) + " languages (at least " +
           std::to_string(kMinLanguages) + " wanted)";
  }
  for (std::uint32_t n : kFormsWanted) {
    if (!forms.count(n)) return "have none with " + std::to_string(n) + " plural forms";
  }
  return std::nullopt;
}

struct Comparison {
  std::size_t messages = 0, with_context = 0, plural = 0, compared = 0;
  std::size_t differences = 0, unconverted = 0, not_found = 0, left_out = 0;
  bool unaccounted = false;
  std::set<std::string> languages;
  std::map<std::string, std::size_t> catalogues_per_domain;
  std::map<std::uint32_t, std::size_t> catalogues_per_forms;
};

class Comparer {
 public:
  Comparer(const Catalogue &c, std::size_t i, const TranslationTable *table, Comparison &result)
      : c_(c), domain_(WorkFiles::Domain(i)), table_(table), result_(result) {}

  void Expect(const char *expected, const char *got, const std::string &what) {
    ++result_.compared;
    if (std::strcmp(expected, got) != 0 && ++result_.differences <= 20) {
      std::cerr << "DIFFERENT: " << c_.path.string() << " " << what << ": gettext " << Shown(expected)
                << ", quorvin " << Shown(got) << "\n";
    }
  }

  // The message as the C library and as the table hold it.
  void Compare(const MoMessage &m, const std::vector<unsigned long> &numbers) {
    const std::string key = m.Key();
    const std::optional<std::string> utf8_key = ToUtf8(key, c_.charset);
    const std::optional<std::string> utf8_msgid = ToUtf8(m.msgid, c_.charset);
    const std::optional<std::string> utf8_plural =
        m.msgid_plural ? ToUtf8(*m.msgid_plural, c_.charset) : std::optional<std::string>("");
    if (!utf8_key || !utf8_msgid || !utf8_plural) {
      ++result_.unconverted;
      return;
    }
    ++result_.messages;
    result_.with_context += m.context.has_value();
    const std::string name = Shown(key.c_str());
    const char *expected = dgettext(domain_.c_str(), key.c_str());
    // The .mo file holds every message translated: an answer that is the
    // caller's own key means the catalogue was not found.
    if (expected == key.c_str()) ++result_.not_found;
    Expect(expected, QuorvinFind(table_, utf8_key->c_str()), name);
    if (m.msgid_plural) {
      ++result_.plural;
      for (unsigned long n : numbers) {
        Expect(dngettext(domain_.c_str(), key.c_str(), m.msgid_plural->c_str(), n),
               QuorvinFindPlural(table_, utf8_key->c_str(), utf8_plural->c_str(), n),
               name + " n=" + std::to_string(n));
      }
    }
    if (m.context) CompareAbsentContext(m, *utf8_msgid, *utf8_plural);
  }

 private:
  // What dpgettext and dnpgettext give for a context the catalogue lacks:
  // the msgid, or the plural for n != 1. quorvin answers with the caller's
  // own text, after the context.
  void CompareAbsentContext(const MoMessage &m, const std::string &utf8_msgid,
                            const std::string &utf8_plural) {
    const std::string key = kAbsentContext + ('\x04' + m.msgid);
    const std::string utf8_absent = kAbsentContext + ('\x04' + utf8_msgid);
    const char *own = utf8_absent.c_str() + sizeof kAbsentContext;  // after the context and its 0x04
    const char *found = dgettext(domain_.c_str(), key.c_str());
    const char *got = QuorvinFind(table_, utf8_absent.c_str());
    Expect(found == key.c_str() ? m.msgid.c_str() : found, got, "in no context " + Shown(m.msgid.c_str()));
    if (got != own) ++result_.differences;
    if (!m.msgid_plural) return;
    for (unsigned long n : {0ul, 1ul, 2ul, 5ul}) {
      const char *form = dngettext(domain_.c_str(), key.c_str(), m.msgid_plural->c_str(), n);
      const char *expected = form == key.c_str() ? m.msgid.c_str() : form;
      const char *got_form = QuorvinFindPlural(table_, utf8_absent.c_str(), utf8_plural.c_str(), n);
      Expect(expected, got_form, "in no context " + Shown(m.msgid.c_str()) + " n=" + std::to_string(n));
      if (got_form != (n == 1 ? own : utf8_plural.c_str())) ++result_.differences;
    }
  }

  const Catalogue &c_;
  const std::string domain_;
  const TranslationTable *table_;
  Comparison &result_;
};

void CompareCatalogue(std::size_t i, const Catalogue &c, const TranslationTable *table,
                      const WorkFiles &files, const std::vector<unsigned long> &numbers, Comparison &result) {
  result.languages.insert(c.language);
  ++result.catalogues_per_domain[c.domain];
  ++result.catalogues_per_forms[c.nplurals];
  std::vector<std::size_t> left_out;
  result.unaccounted |= !AccountForLeftOut(i, c, table, files, left_out);
  result.left_out += left_out.size();
  Comparer comparer(c, i, table, result);
  for (std::size_t m = 0; m < c.messages.size(); ++m) {
    if (std::find(left_out.begin(), left_out.end(), m) == left_out.end())
      comparer.Compare(c.messages[m], numbers);
  }
}

void PrintSummary(std::size_t catalogues, const fs::path &locale_root, const Comparison &result,
                  double converting, double comparing) {
  std::cout << catalogues << " catalogues with contexts under " << locale_root.string() << ", in "
            << result.languages.size() << " languages; per domain:";
  for (const auto &[domain, count] : result.catalogues_per_domain) std::cout << ' ' << domain << ":" << count;
  std::cout << "; per nplurals:";
  for (const auto &[forms, count] : result.catalogues_per_forms) std::cout << ' ' << forms << ":" << count;
  std::cout << "\n"
            << result.messages << " messages compared whole (" << result.with_context << " with a context, "
            << result.plural << " plural): " << result.compared << " lookups, " << result.differences
            << " different; " << result.left_out << " left out for their long texts (named above), "
            << result.unconverted << " whose keys do not convert to UTF-8; converted in " << converting
            << " s, compared in " << comparing << " s\n";
  std::cout << "languages:";
  for (const std::string &l : result.languages) std::cout << ' ' << l;
  std::cout << "\n";
}

int Verdict(const Comparison &result) {
  if (result.differences != 0 || result.unaccounted) return 1;
  if (result.not_found != 0) {
    std::cerr << "dgettext found no translation in " << result.not_found << " lookups\n";
    return 1;
  }
  if (result.compared == 0 || result.with_context == 0) {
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

  std::vector<Catalogue> catalogues = ReadInstalledCatalogues(locale_root, HasContext);
  std::sort(catalogues.begin(), catalogues.end(),
            [](const Catalogue &a, const Catalogue &b) { return a.path < b.path; });
  if (const auto too_few = TooFew(catalogues)) {
    std::cout << "skipped: the catalogues with contexts under " << locale_root << " " << *too_few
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
  PrintSummary(catalogues.size(), locale_root, result, converting, comparing);
  return Verdict(result);
}
