// quorvin_bench: quorvin against the peers a user would pick instead,
// side by side in one run.
//
//   quorvin_bench --data=DIR [--sizes=1000,10000,...] [--real=NAME,...]
//                 [--part=lookup|load|memory|memory-boost|format|all] [Google Benchmark flags]
//
// DIR is made by bench/prepare_data.sh: --sizes names its generated
// catalogues (an empty list none), --real its converted ones (DIR/real/NAME,
// named in DIR/real/names.txt), which have no memory figures. Before anything is timed, every peer
// is checked against every pair of every catalogue, and the run stops when
// one of them answers wrongly (a dgettext without its locale, say).
//
// glibc keeps every translation that dgettext has found in one search tree
// for the whole process, so dgettext's figures for one catalogue depend on
// the others looked up before: scripts/bench.sh runs the lookups of each
// size in a process of their own (--part=lookup --sizes=N), the formatting
// in another (--part=format --sizes=100000), and the loads of all sizes in
// another (--part=load). A table's resident memory shows only in a process
// that has no freed memory for the load to reuse, so the memory figures of
// each size come from a process of their own too (--part=memory --sizes=N),
// measured before anything else is loaded, and so do Boost.Locale's
// (--part=memory-boost --sizes=N).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "benchmarks.h"
#include "catalogue.h"
#include "library_peers.h"
#include "peers.h"

namespace quorvin::bench {
namespace {

struct Options {
  std::string data_dir;
  std::vector<std::size_t> sizes = {1000, 10000, 100000, 1000000};
  std::vector<std::string> real;  // converted catalogues
  bool lookups = true;            // the lookup benchmarks
  bool format = true;             // the formatting benchmarks
  bool loads = true;              // the load benchmarks
  bool memory = true;             // the memory figures
  bool boost_memory = false;      // Boost.Locale's memory figures instead of quorvin's

  bool NeedsPeers() const { return lookups || format; }
};

Options ParseOptions(int argc, char **argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--data=", 0) == 0) {
      options.data_dir = arg.substr(7);
    } else if (arg.rfind("--sizes=", 0) == 0) {
      options.sizes.clear();
      std::stringstream list(arg.substr(8));
      for (std::string n; std::getline(list, n, ',');) options.sizes.push_back(std::stoul(n));
    } else if (arg.rfind("--real=", 0) == 0) {
      std::stringstream list(arg.substr(7));
      for (std::string name; std::getline(list, name, ',');) options.real.push_back(name);
    } else if (arg.rfind("--part=", 0) == 0) {
      std::string part = arg.substr(7);
      if (part != "lookup" && part != "load" && part != "memory" && part != "memory-boost" &&
          part != "format" && part != "all") {
        std::fprintf(stderr, "quorvin_bench: unknown part %s\n", part.c_str());
        std::exit(1);
      }
      options.lookups = part == "lookup" || part == "all";
      options.format = part == "format" || part == "all";
      options.loads = part == "load" || part == "all";
      options.memory = part == "memory" || part == "memory-boost" || part == "all";
      options.boost_memory = part == "memory-boost";
    } else {
      std::fprintf(stderr, "quorvin_bench: unknown argument %s\n", argv[i]);
      std::exit(1);
    }
  }
  if (options.data_dir.empty()) {
    std::fprintf(stderr,
                 "usage: quorvin_bench --data=DIR [--sizes=N,N,...] [--real=NAME,...] [benchmark flags]\n");
    std::exit(1);
  }
  return options;
}

// What the lookups of one size use; lives for the whole run.
struct Loaded {
  Catalogue catalogue;
  TranslationTable *table = nullptr;
  HashMap map;
};

}  // namespace
}  // namespace quorvin::bench

int main(int argc, char **argv) {
  using namespace quorvin::bench;
  benchmark::Initialize(&argc, argv);
  Options options = ParseOptions(argc, argv);
  // Before anything else uses and frees memory that a load could reuse.
  std::vector<TableMemory> memory;
  if (options.memory) {
    for (std::size_t n : options.sizes) {
      const std::string pairs = options.data_dir + "/" + std::to_string(n) + "/pairs.tsv";
      memory.push_back(options.boost_memory ? MeasureBoostMemory(options.data_dir, CatalogueDomain(n), pairs)
                                            : MeasureTableMemory(CatalogueFile(options.data_dir, n), pairs));
    }
  }
  UsePrivateLocale(options.data_dir);

  // The generated catalogues first, in the order of their memory figures.
  std::vector<Catalogue> catalogues;
  for (std::size_t n : options.sizes) catalogues.push_back(LoadCatalogue(options.data_dir, n));
  for (const std::string &name : options.real)
    catalogues.push_back(LoadRealCatalogue(options.data_dir, name));
  std::vector<std::unique_ptr<Loaded>> loaded;
  for (Catalogue &catalogue : catalogues) {
    auto l = std::make_unique<Loaded>();
    l->catalogue = std::move(catalogue);
    if (options.NeedsPeers()) {
      BindDomain(l->catalogue, options.data_dir);
      l->table = QuorvinCreate(l->catalogue.quorvin_file.c_str());
      if (!l->table) {
        std::fprintf(stderr, "quorvin_bench: cannot load %s\n", l->catalogue.quorvin_file.c_str());
        return 3;
      }
      l->map = BuildHashMap(l->catalogue);
      CheckPeers(l->catalogue, l->table, l->map);
    }
    loaded.push_back(std::move(l));
  }
  if (options.lookups) {
    for (const auto &l : loaded) {
      RegisterLookups({&l->catalogue, l->table, &l->map});
      RegisterLibraryLookups(l->catalogue, options.data_dir);
    }
    NoteMissingLibraryPeers();
  }
  if (options.NeedsPeers()) std::fprintf(stderr, "quorvin_bench: every peer answers every pair correctly\n");
  if (options.format) {
    for (const auto &l : loaded) RegisterFormatting({&l->catalogue, l->table, &l->map});
  }
  if (options.loads) {
    for (const auto &l : loaded) RegisterLoads(l->catalogue);
    for (const auto &l : loaded) RegisterLayeredLoads(l->catalogue, options.data_dir);
    RegisterHostileLoads(options.data_dir);
  }
  for (std::size_t i = 0; i < memory.size(); ++i)
    RegisterMemory(loaded[i]->catalogue, memory[i], options.boost_memory ? "boost" : "quorvin");

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Quorvin_Global_Object = nullptr;
  for (const auto &l : loaded) QuorvinDestroy(l->table);
  return 0;
}
