// quorvin_lookup_instructions: the lookups of one catalogue, alone, for an
// instruction count under callgrind (scripts/bench-callgrind.sh), which does
// not depend on what else the machine runs.
//
//   quorvin_lookup_instructions --data=DIR (--size=N | --real=NAME) [--limit=K]
//
// Loads the catalogue's quorvin file, checks every answer, then looks up its
// hits (the shuffled copies of its English texts, the first K of them with
// --limit) in LookUpHits and as many of its misses in LookUpMisses, one pass
// each, and prints how many of each it looked up. Counting only inside those
// two functions (callgrind --toggle-collect) gives the instructions of the
// lookups and of nothing else but their loop.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue.h"
#include "quorvin.h"

namespace {

using Keys = std::vector<const char *>;

// Each sums what it found, so that no lookup can be left out: the
// translations' first bytes, and the misses answered with themselves (the
// two differ, so that the compiler cannot fold them into one function).
[[gnu::noinline]] std::size_t LookUpHits(const TranslationTable *table, const Keys &keys, std::size_t n) {
  std::size_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += static_cast<unsigned char>(*QuorvinFind(table, keys[i]));
  return sum;
}

[[gnu::noinline]] std::size_t LookUpMisses(const TranslationTable *table, const Keys &keys, std::size_t n) {
  std::size_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += QuorvinFind(table, keys[i]) == keys[i];
  return sum;
}

[[noreturn]] void Fail(const std::string &what) {
  std::fprintf(stderr, "quorvin_lookup_instructions: %s\n", what.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char **argv) {
  using namespace quorvin::bench;
  std::string data, real;
  std::size_t size = 0, limit = static_cast<std::size_t>(-1);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--data=", 0) == 0) {
      data = arg.substr(7);
    } else if (arg.rfind("--size=", 0) == 0) {
      size = std::stoul(arg.substr(7));
    } else if (arg.rfind("--real=", 0) == 0) {
      real = arg.substr(7);
    } else if (arg.rfind("--limit=", 0) == 0) {
      limit = std::stoul(arg.substr(8));
    } else {
      Fail("unknown argument " + arg);
    }
  }
  if (data.empty() || (size == 0) == real.empty()) {
    Fail("usage: quorvin_lookup_instructions --data=DIR (--size=N | --real=NAME) [--limit=K]");
  }
  const Catalogue c = real.empty() ? LoadCatalogue(data, size) : LoadRealCatalogue(data, real);
  TranslationTable *table = QuorvinCreate(c.quorvin_file.c_str());
  if (!table) Fail("cannot load " + c.quorvin_file);
  for (std::size_t i = 0; i < c.size; ++i) {
    if (std::strcmp(QuorvinFind(table, c.hit_keys[i]), c.translated[c.hit_pair[i]].c_str()) != 0) {
      Fail("QuorvinFind answers \"" + c.hits[i] + "\" wrongly");
    }
  }
  for (const char *miss : c.miss_keys) {
    if (QuorvinFind(table, miss) != miss) Fail(std::string("QuorvinFind finds \"") + miss + "\"");
  }
  const std::size_t hits = std::min(limit, c.hit_keys.size()), misses = std::min(limit, c.miss_keys.size());
  const std::size_t sum = LookUpHits(table, c.hit_keys, hits);
  if (LookUpMisses(table, c.miss_keys, misses) != misses) Fail("a miss was found");
  std::printf("%s: %zu hits, %zu misses (%zu)\n", c.label.c_str(), hits, misses, sum);
  QuorvinDestroy(table);
  return 0;
}
