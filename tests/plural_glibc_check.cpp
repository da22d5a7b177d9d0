// The plural rule against the C library's own: for every distinct
// Plural-Forms value of the catalogues installed on this system, and for the
// grammar's corner cases, builds a catalogue with msgfmt whose one plural
// message has the form index k as its form k, and requires dngettext to pick
// exactly the form that SelectPluralForm selects, for a fixed set of
// numbers. A second message with only two forms pins the choice of form 0
// for an index beyond a message's last form.
//
//   quorvin_plural_glibc_check WORK_DIR [LOCALE_ROOT]
//
// LOCALE_ROOT (default /usr/share/locale) holds the installed catalogues as
// LANG/LC_MESSAGES/DOMAIN.mo. Exits 77 (skipped) when msgfmt or a UTF-8 C
// locale is missing, 1 on any difference.
#include <libintl.h>
#include <locale.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <strings.h>

#include <cctype>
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

#include "plural/evaluate.h"
#include "plural/rule.h"
#include "support/gettext_check.h"
#include "support/plural_cases.h"

extern char **environ;

// The C library's plural parser drops what it has built when a rule is
// malformed; the leak checker of the sanitized build is not to report that.
extern "C" __attribute__((used)) const char *__lsan_default_suppressions() { return "leak:__gettextparse\n"; }

namespace fs = std::filesystem;
using quorvin::PluralRule;
using quorvin::PluralRuleStatus;
using quorvin::testing::ForEachMoMessage;
using quorvin::testing::HeaderField;
using quorvin::testing::kSkipped;
using quorvin::testing::ReadFile;
using quorvin::testing::ReadyCheck;

namespace {

// The header entry (the translation of the empty msgid) of a .mo file.
std::optional<std::string> MoHeader(const std::string &mo) {
  std::optional<std::string> header;
  const bool read = ForEachMoMessage(mo, [&](std::string_view original, std::string_view translation) {
    if (original.empty()) header = std::string(translation);
    return !header;
  });
  return read ? header : std::nullopt;
}

std::string PoString(const std::string &text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\v': out += "\\v"; break;
      case '\f': out += "\\f"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

bool Run(const std::vector<std::string> &args) {
  std::vector<char *> argv;
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A value that the C library reads otherwise than quorvin by design: a
// number of forms outside 1 to 16, or a rule beyond quorvin's limits.
bool OutsideTheLimits(const std::string &value, PluralRuleStatus status) {
  if (status == PluralRuleStatus::kTooDeep || status == PluralRuleStatus::kTooLong) return true;
  if (status != PluralRuleStatus::kBadNplurals) return false;
  std::size_t at = value.find("nplurals=") + 9;
  while (at < value.size() && std::isspace(static_cast<unsigned char>(value[at]))) ++at;
  return at < value.size() && value[at] >= '0' && value[at] <= '9';
}

std::string Repeat(const std::string &piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// Every distinct Plural-Forms value of the installed catalogues, with the
// languages that use it.
struct InstalledRules {
  std::map<std::string, std::set<std::string>> languages_of;
  std::size_t catalogues = 0;
};

InstalledRules ReadInstalledRules(const fs::path &locale_root) {
  InstalledRules installed;
  std::error_code error;
  for (const fs::directory_entry &language : fs::directory_iterator(locale_root, error)) {
    fs::path messages = language.path() / "LC_MESSAGES";
    if (!fs::is_directory(messages, error)) continue;
    for (const fs::directory_entry &file : fs::directory_iterator(messages, error)) {
      if (file.path().extension() != ".mo") continue;
      auto mo = ReadFile(file.path());
      auto header = mo ? MoHeader(*mo) : std::nullopt;
      auto value = header ? HeaderField(*header, "Plural-Forms") : std::nullopt;
      if (!value) continue;
      ++installed.catalogues;
      installed.languages_of[*value].insert(language.path().filename().string());
    }
  }
  return installed;
}

// The grammar's corner cases: the shared expression cases, the reading of
// the value around the expression, and nesting at the limits.
std::vector<std::string> CornerCases() {
  std::vector<std::string> rules;
  for (const quorvin::testing::PluralCase &c : quorvin::testing::kPluralCases) {
    rules.push_back(std::string("nplurals=16; plural=") + c.expression + ";");
  }
  for (const char *value : {
           "nplurals=16; plural=n;",
           "nplurals=3; plural=n%3; plural=0;",
           "plural=n%3; nplurals=3;",
           "nplurals=\t\n\v\f\r 3; plural=n%3;",
           "nplurals=3x; plural=n%3",
           "nplurals=3plural=n%3",
           "nplurals=3; plural=n%3\n+ 1;",
           "nplurals=3; plural=n%3\r",
           "nplurals=3; plural=n%3\v",
           "nplurals=3; plural = n%3",
           "nplurals = 3; plural=n%3",
           "nplurals=3; plural=(n%3",
           "nplurals=3; plural=n%3 %",
           "nplurals=3; plural=n ! = 1",
       }) {
    rules.push_back(value);
  }
  rules.push_back("nplurals=16; plural=" + Repeat("(0+", 64) + "n" + Repeat(")", 64) + ";");
  rules.push_back("nplurals=16; plural=" + Repeat("!", 63) + "n;");
  rules.push_back("nplurals=16; plural=" + Repeat("n==n<n+n*(", 64) + "n==n<n+n*n" + Repeat(")", 64) + ";");
  return rules;
}

std::string Domain(std::size_t rule) { return "r" + std::to_string(rule); }

// One catalogue per rule, domain r<i>, in WORK/xx/LC_MESSAGES: the message
// "one" with the form index k as its form k, and "one2" with two forms.
bool BuildCatalogues(const fs::path &work, const std::string &msgfmt, const std::vector<std::string> &rules) {
  fs::path po_dir = work / "po", mo_dir = work / "xx" / "LC_MESSAGES";
  fs::create_directories(po_dir);
  fs::create_directories(mo_dir);
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const std::string domain = Domain(i);
    std::ofstream po(po_dir / (domain + ".po"), std::ios::binary | std::ios::trunc);
    po << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
       << PoString("Plural-Forms: " + rules[i] + "\n") << "\n\nmsgid \"one\"\nmsgid_plural \"other\"\n";
    for (std::uint32_t k = 0; k < quorvin::kPluralMaxForms; ++k)
      po << "msgstr[" << k << "] \"" << k << "\"\n";
    po << "\nmsgid \"one2\"\nmsgid_plural \"other2\"\nmsgstr[0] \"0\"\nmsgstr[1] \"1\"\n";
    po.close();
    if (!Run({msgfmt, "-o", (mo_dir / (domain + ".mo")).string(), (po_dir / (domain + ".po")).string()})) {
      std::cerr << "msgfmt failed on " << (po_dir / (domain + ".po")) << "\n";
      return false;
    }
  }
  return true;
}

// The numbers compared: every one to 300, a few past 1000, and the edges of
// 32 and 64 bits that an unsigned long holds.
std::vector<unsigned long> Numbers() {
  std::vector<unsigned long> numbers;
  for (unsigned long n = 0; n <= 300; ++n) numbers.push_back(n);
  for (unsigned long n = 1000; n <= 1010; ++n) numbers.push_back(n);
  for (std::uint64_t n : {1000001ull, 2147483647ull, 4294967295ull, 4294967296ull, 18446744073709551615ull}) {
    if (n <= ULONG_MAX) numbers.push_back(static_cast<unsigned long>(n));
  }
  return numbers;
}

struct Comparison {
  std::size_t compared = 0, skipped_division = 0, differences = 0;
  std::set<std::uint32_t> nplurals_values;  // of the installed rules
  std::vector<std::string> excluded;        // outside quorvin's limits
};

// Compares the forms that dngettext picks from the catalogue of rule `i`
// with those that quorvin selects, for each number and for both messages.
void CompareRule(const fs::path &work, std::size_t i, const std::string &value, bool installed,
                 const std::vector<unsigned long> &numbers, Comparison &result) {
  PluralRule rule;
  PluralRuleStatus status = quorvin::ParsePluralForms(value.data(), value.size(), rule);
  if (OutsideTheLimits(value, status)) {
    result.excluded.push_back(value);
    quorvin::ReleasePluralRule(rule);
    return;
  }
  if (installed && status == PluralRuleStatus::kParsed) result.nplurals_values.insert(rule.nplurals);
  const std::string domain = Domain(i);
  bindtextdomain(domain.c_str(), work.c_str());
  for (unsigned long n : numbers) {
    bool divided_by_zero = false;
    quorvin::EvaluatePluralRule(rule, n, &divided_by_zero);
    if (divided_by_zero) {  // the C library raises SIGFPE
      ++result.skipped_division;
      continue;
    }
    for (std::uint32_t forms : {quorvin::kPluralMaxForms, 2u}) {
      const char *got = forms == 2 ? dngettext(domain.c_str(), "one2", "other2", n)
                                   : dngettext(domain.c_str(), "one", "other", n);
      std::string expected = std::to_string(quorvin::SelectPluralForm(rule, n, forms));
      ++result.compared;
      if (got != expected && ++result.differences <= 20) {
        std::cerr << "DIFFERENT: " << PoString(value) << " n=" << n << " forms=" << forms << ": dngettext \""
                  << got << "\", quorvin \"" << expected << "\"\n";
      }
    }
  }
  quorvin::ReleasePluralRule(rule);
}

void PrintSummary(const InstalledRules &installed, std::size_t corner_cases, std::size_t numbers,
                  const Comparison &result) {
  std::set<std::string> languages;
  for (const auto &[value, langs] : installed.languages_of) languages.insert(langs.begin(), langs.end());
  std::cout << installed.languages_of.size() << " distinct Plural-Forms values from " << installed.catalogues
            << " catalogues in " << languages.size() << " languages (nplurals:";
  for (std::uint32_t v : result.nplurals_values) std::cout << ' ' << v;
  std::cout << "), " << corner_cases << " corner cases, " << numbers << " numbers: " << result.compared
            << " forms compared, " << result.skipped_division << " (rule, n) skipped for division by zero, "
            << result.excluded.size() << " rules outside quorvin's limits left out, " << result.differences
            << " different\n";
  for (const std::string &value : result.excluded) std::cout << "  left out: " << PoString(value) << "\n";
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " WORK_DIR [LOCALE_ROOT]\n";
    return 2;
  }
  const fs::path work = fs::absolute(argv[1]);
  const fs::path locale_root = argc > 2 ? argv[2] : "/usr/share/locale";
  const std::string msgfmt = ReadyCheck("msgfmt");
  if (msgfmt.empty()) return kSkipped;

  // The installed rules first, then the corner cases.
  const InstalledRules installed = ReadInstalledRules(locale_root);
  std::vector<std::string> rules;
  for (const auto &[value, languages] : installed.languages_of) rules.push_back(value);
  const std::size_t installed_rules = rules.size();
  for (std::string &value : CornerCases()) rules.push_back(std::move(value));
  if (!BuildCatalogues(work, msgfmt, rules)) return 1;

  const std::vector<unsigned long> numbers = Numbers();
  Comparison result;
  for (std::size_t i = 0; i < rules.size(); ++i)
    CompareRule(work, i, rules[i], i < installed_rules, numbers, result);
  PrintSummary(installed, rules.size() - installed_rules, numbers.size(), result);
  if (result.differences != 0) return 1;
  if (result.compared == 0) {
    std::cerr << "nothing compared\n";
    return 1;
  }
  return 0;
}
