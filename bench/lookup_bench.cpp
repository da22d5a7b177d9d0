// Lookups: every English text of the catalogue in a shuffled order (hits),
// and as many texts that it lacks (misses), one lookup per iteration.
#include <libintl.h>

#include <benchmark/benchmark.h>

#include <vector>

#include "benchmarks.h"

namespace quorvin::bench {
namespace {

using Keys = std::vector<const char *>;

// `find` is a template parameter, so each peer's call can be inlined into its own copy of the loop
// and no peer pays for an indirect call. `keys` must not be empty.
template <class Find> void Lookups(benchmark::State &state, const Keys &keys, Find find) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(find(keys[i]));
    if (++i == keys.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

// The lambdas keep references to the key vectors and the bare `domain` pointer, and run only once
// all benchmarks are registered. The catalogue, table and map must stay at their addresses until
// then; `s` itself may go, as its pointers are copied out here.
void Register(const std::string &name, const LookupSubjects &s, const Keys &keys, const Keys &gettext_keys) {
  const std::string size = "/" + s.catalogue->label;
  const TranslationTable *table = s.table;
  const HashMap *map = s.map;
  const char *domain = s.catalogue->domain.c_str();
  benchmark::RegisterBenchmark(("find/" + name + "/quorvin" + size).c_str(),
                               [&keys, table](benchmark::State &st) {
                                 Lookups(st, keys, [table](const char *k) { return QuorvinFind(table, k); });
                               });
  benchmark::RegisterBenchmark(
      ("find/" + name + "/dgettext" + size).c_str(), [&gettext_keys, domain](benchmark::State &st) {
        // dgettext returns its argument when it finds nothing, so a miss needs no extra branch
        // here.
        Lookups(st, gettext_keys, [domain](const char *k) { return dgettext(domain, k); });
      });
  benchmark::RegisterBenchmark(("find/" + name + "/hashmap" + size).c_str(),
                               [&keys, map](benchmark::State &st) {
                                 Lookups(st, keys, [map](const char *k) {
                                   auto it = map->find(k);
                                   // Hands back the key on a miss, to give the same answer as the
                                   // other two.
                                   return it == map->end() ? k : it->second;
                                 });
                               });
}

}  // namespace

void RegisterLookups(const LookupSubjects &s) {
  Register("hit", s, s.catalogue->hit_keys, s.catalogue->hit_keys_gettext);
  // Without missing texts, the loop in `Lookups` would read `keys[0]` of an empty vector.
  if (!s.catalogue->miss_keys.empty())
    Register("miss", s, s.catalogue->miss_keys, s.catalogue->miss_keys_gettext);
}

}  // namespace quorvin::bench
