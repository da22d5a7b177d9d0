// Boost.Locale's message facet as a peer: message_format<char>::get, the
// direct lookup under boost::locale::gettext, on the .mo that dgettext
// reads, in a locale generated with the message facet alone.
#include <boost/locale/generator.hpp>
#include <boost/locale/message.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <locale>

#include "library_peers.h"
#include "memory_figures.h"

namespace quorvin::bench {
namespace {

using Facet = boost::locale::message_format<char>;

// A locale holding the catalogue's domain, and the facet's id for it.
struct BoostCatalogue {
  // Keeps the facet alive: `facet` points at an object that the locale owns, so the two must
  // travel together.
  std::locale locale;
  const Facet *facet = nullptr;
  int domain = 0;
};

BoostCatalogue Generate(const std::string &data_dir, const std::string &domain) {
  boost::locale::generator generator;
  generator.categories(boost::locale::message_facet);
  generator.add_messages_path(data_dir + "/locale");
  generator.add_messages_domain(domain);
  BoostCatalogue b;
  b.locale = generator("fr_FR.UTF-8");
  // `use_facet` returns a reference that stays valid while some locale still holds the facet. The
  // copy in `b` sees to that once the generator is gone, and copying or moving `b` leaves the
  // address unchanged.
  b.facet = &std::use_facet<Facet>(b.locale);
  // Resolved once here, so that the timed lookups pass a number instead of a domain name.
  b.domain = b.facet->domain(domain);
  return b;
}

// Every catalogue generated, for the benchmarks that ask it.
std::deque<BoostCatalogue> &Catalogues() {
  // A deque's `emplace_back` leaves the existing elements where they are. The registered
  // benchmarks hold pointers to them, which a growing vector would leave dangling.
  static std::deque<BoostCatalogue> catalogues;
  return catalogues;
}

[[noreturn]] void Fail(const std::string &domain, const std::string &text, const char *got) {
  std::fprintf(stderr, "quorvin_bench: Boost.Locale in %s answers \"%s\" with \"%s\"\n", domain.c_str(),
               text.c_str(), got ? got : "(null)");
  std::exit(3);
}

// `get` returns null for a text without a translation, where dgettext hands back its argument. A
// null is therefore a failure in the first loop and the only right answer in the second.
void Check(const Catalogue &c, const BoostCatalogue &b) {
  for (std::size_t i = 0; i < c.size; ++i) {
    const char *got = b.facet->get(b.domain, nullptr, c.english_gettext[i].c_str());
    if (!got || std::strcmp(got, c.translated_gettext[i].c_str()) != 0)
      Fail(c.domain, c.english_gettext[i], got);
  }
  for (const std::string &missing : c.missing_gettext) {
    const char *got = b.facet->get(b.domain, nullptr, missing.c_str());
    if (got) Fail(c.domain, missing, got);
  }
}

// The lambda keeps `b` and a reference to `keys`, and runs long after this function has returned.
// Both must outlive the benchmark run, so `keys` has to be a vector inside a catalogue that stays
// put, not a temporary.
void Register(const std::string &kind, const Catalogue &c, const BoostCatalogue *b,
              const std::vector<const char *> &keys) {
  benchmark::RegisterBenchmark(("find/" + kind + "/boost/" + c.label).c_str(),
                               [b, &keys](benchmark::State &st) {
                                 std::size_t i = 0;
                                 for (auto _ : st) {
                                   const char *found = b->facet->get(b->domain, nullptr, keys[i]);
                                   // Falls back to the key on null, so that a miss ends with the
                                   // caller's text as it does with the other peers.
                                   benchmark::DoNotOptimize(found ? found : keys[i]);
                                   // Wraps round without a division in the timed loop. `keys` must
                                   // not be empty, since `keys[0]` is read before this test.
                                   if (++i == keys.size()) i = 0;
                                 }
                                 st.SetItemsProcessed(st.iterations());
                               });
}

}  // namespace

void RegisterBoostLookups(const Catalogue &c, const std::string &data_dir) {
  BoostCatalogue &b = Catalogues().emplace_back(Generate(data_dir, c.domain));
  Check(c, b);
  Register("hit", c, &b, c.hit_keys_gettext);
  // A catalogue may have no missing texts, and the loop in `Register` needs at least one key.
  if (!c.miss_keys_gettext.empty()) Register("miss", c, &b, c.miss_keys_gettext);
}

TableMemory MeasureBoostMemory(const std::string &data_dir, const std::string &domain,
                               const std::string &pairs_tsv) {
  // Filled before `MarkMemory`, so that the storage of the texts is not counted as Boost's.
  EnglishTexts english;
  ReadEnglishTexts(pairs_tsv, 2, english);
  // The backend's own start, without the catalogue, before the figures.
  {
    boost::locale::generator generator;
    generator.categories(boost::locale::message_facet);
    (void)generator("fr_FR.UTF-8");
  }
  const MemoryMark before = MarkMemory();
  const BoostCatalogue b = Generate(data_dir, domain);
  std::size_t read = 0;
  for (const char *text : english.texts) {
    const char *found = b.facet->get(b.domain, nullptr, text);
    if (!found) Fail(domain, text, found);
    // `strlen` walks each answer to its end, so the pages that hold the translations are really
    // touched and count as resident. The sum goes to `DoNotOptimize` so that the reads cannot be
    // dropped.
    read += std::strlen(found);
  }
  benchmark::DoNotOptimize(read);
  // Taken while `b` is still in scope: its locale and messages must be in place to count as held.
  TableMemory m = MemorySince(before);
  m.loaded = true;
  return m;
}

}  // namespace quorvin::bench
