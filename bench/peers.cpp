#include "peers.h"

#include <libintl.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorvin::bench {
namespace {

constexpr char kLocale[] = "fr_FR.UTF-8";

[[noreturn]] void Fail(const std::string &peer, std::size_t n, const std::string &text, const char *got) {
  std::fprintf(stderr, "quorvin_bench: %s at %zu pairs answers \"%s\" with \"%s\"\n", peer.c_str(), n,
               text.c_str(), got ? got : "(null)");
  std::exit(3);
}

}  // namespace

void UsePrivateLocale(const std::string &data_dir) {
  // LANGUAGE would override the locale's language in dgettext.
  unsetenv("LANGUAGE");
  setenv("LOCPATH", (data_dir + "/locpath").c_str(), 1);
  if (!std::setlocale(LC_ALL, kLocale)) {
    std::fprintf(stderr, "quorvin_bench: locale %s not found in %s/locpath (run bench/prepare_data.sh)\n",
                 kLocale, data_dir.c_str());
    std::exit(3);
  }
  // Numbers print alike in every report; dgettext reads only LC_MESSAGES.
  std::setlocale(LC_NUMERIC, "C");
}

void BindDomain(const Catalogue &catalogue, const std::string &data_dir) {
  bindtextdomain(catalogue.domain.c_str(), (data_dir + "/locale").c_str());
  bind_textdomain_codeset(catalogue.domain.c_str(), "UTF-8");
}

HashMap BuildHashMap(const Catalogue &catalogue) {
  HashMap map;
  map.reserve(catalogue.size);
  for (std::size_t i = 0; i < catalogue.size; ++i)
    map[catalogue.english[i]] = catalogue.translated[i].c_str();
  return map;
}

void CheckPeers(const Catalogue &c, const TranslationTable *table, const HashMap &map) {
  const char *domain = c.domain.c_str();
  // In the file's order, not in the order that the benchmarks ask in: glibc
  // keeps a copy of each text that dgettext has found, in the order found,
  // and lookups that followed that order would find them side by side.
  for (std::size_t i = 0; i < c.size; ++i) {
    const char *q = QuorvinFind(table, c.english[i].c_str());
    if (std::strcmp(q, c.translated[i].c_str()) != 0) Fail("QuorvinFind", c.size, c.english[i], q);
    const char *g = dgettext(domain, c.english_gettext[i].c_str());
    if (std::strcmp(g, c.translated_gettext[i].c_str()) != 0)
      Fail("dgettext", c.size, c.english_gettext[i], g);
  }
  for (std::size_t i = 0; i < c.size; ++i) {
    const std::size_t pair = c.hit_pair[i];
    const char *q = QuorvinFind(table, c.hit_keys[i]);
    if (std::strcmp(q, c.translated[pair].c_str()) != 0) Fail("QuorvinFind", c.size, c.hits[i], q);
    auto h = map.find(c.hit_keys[i]);
    if (h == map.end() || h->second != c.translated[pair].c_str())
      Fail("the hash map", c.size, c.hits[i], "?");
  }
  for (std::size_t i = 0; i < c.missing.size(); ++i) {
    const char *q = QuorvinFind(table, c.miss_keys[i]);
    if (q != c.miss_keys[i]) Fail("QuorvinFind", c.size, c.missing[i], q);
    const char *g = dgettext(domain, c.miss_keys_gettext[i]);
    if (g != c.miss_keys_gettext[i]) Fail("dgettext", c.size, c.missing_gettext[i], g);
    if (map.count(c.missing[i])) Fail("the hash map", c.size, c.missing[i], "a translation");
  }
}

}  // namespace quorvin::bench
