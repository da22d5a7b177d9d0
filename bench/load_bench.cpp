// Loads: QuorvinCreate on a file, in bytes per second, against the floor of
// reading the same file line by line with fgets into a 256-byte buffer and
// doing nothing with the lines. Destroying the table is not timed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "benchmarks.h"

namespace quorvin::bench {
namespace {

void LoadTable(benchmark::State &state, const std::string &path) {
  for (auto _ : state) {
    TranslationTable *table = QuorvinCreate(path.c_str());
    state.PauseTiming();
    if (!table) {
      state.SkipWithError(("QuorvinCreate failed on " + path).c_str());
      break;
    }
    QuorvinDestroy(table);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize(path)));
}

void ReadLines(benchmark::State &state, const std::string &path) {
  for (auto _ : state) {
    std::FILE *file = std::fopen(path.c_str(), "r");
    if (!file) {
      state.SkipWithError(("cannot open " + path).c_str());
      break;
    }
    char line[256];
    while (std::fgets(line, sizeof line, file)) benchmark::DoNotOptimize(line);
    std::fclose(file);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize(path)));
}

void Register(const std::string &path, const std::string &label) {
  benchmark::RegisterBenchmark(("load/quorvin/" + label).c_str(), [path](benchmark::State &st) {
    LoadTable(st, path);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("load/floor/" + label).c_str(), [path](benchmark::State &st) {
    ReadLines(st, path);
  })->Unit(benchmark::kMillisecond);
}

}  // namespace

void RegisterLoads(const Catalogue &c) { Register(c.quorvin_file, c.label); }

void RegisterHostileLoads(const std::string &data_dir) {
  for (const char *shape : {"block200k", "line50m"}) {
    std::string path = data_dir + "/hostile/" + shape + ".txt";
    if (FileSize(path) != 0) Register(path, shape);
  }
}

}  // namespace quorvin::bench
