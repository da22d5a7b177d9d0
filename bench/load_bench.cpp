// Loads: QuorvinCreate on a file, in bytes per second, against the floor of
// reading the same file line by line with fgets into a 256-byte buffer and
// doing nothing with the lines; and a language of two layers (its file cut
// in two at a pair, lang-fr.txt and lang-fr-CA.txt, loaded by
// QuorvinCreateForLanguages) against the one file they make together.
// Destroying the table is not timed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "benchmarks.h"

namespace quorvin::bench {
namespace {

// Times `load()` (a table, or null on failure) and destroys each table
// untimed; `bytes` is what one load reads.
template <class Load>
void TimeLoads(benchmark::State &state, Load load, const std::string &what, std::size_t bytes) {
  for (auto _ : state) {
    TranslationTable *table = load();
    state.PauseTiming();
    if (!table) {
      state.SkipWithError(("cannot load " + what).c_str());
      break;
    }
    QuorvinDestroy(table);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void LoadTable(benchmark::State &state, const std::string &path) {
  TimeLoads(
      state, [&path] { return QuorvinCreate(path.c_str()); }, path, FileSize(path));
}

void LoadLayers(benchmark::State &state, const std::string &pattern, std::size_t bytes) {
  TimeLoads(
      state, [&pattern] { return QuorvinCreateForLanguages(pattern.c_str(), "fr-CA"); }, pattern, bytes);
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

void WriteFile(const std::filesystem::path &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

void RegisterLoads(const Catalogue &c) { Register(c.quorvin_file, c.label); }

void RegisterLayeredLoads(const Catalogue &c, const std::string &data_dir) {
  std::ifstream in(c.quorvin_file, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Cut at the English header nearest the middle: each half is whole pairs.
  const std::size_t cut = file.find("\n:ENGLISH:", file.size() / 2);
  if (cut == std::string::npos) return;
  const std::filesystem::path dir = std::filesystem::path(data_dir) / "layers" / c.label;
  std::filesystem::create_directories(dir);
  WriteFile(dir / "lang-fr.txt", file.substr(0, cut + 1));
  WriteFile(dir / "lang-fr-CA.txt", file.substr(cut + 1));
  WriteFile(dir / "joined.txt", file);
  const std::string pattern = (dir / "lang-*.txt").string(), joined = (dir / "joined.txt").string();
  benchmark::RegisterBenchmark(("load/layered/" + c.label).c_str(), [pattern, size = file.size()](
                                                                        benchmark::State &st) {
    LoadLayers(st, pattern, size);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("load/joined/" + c.label).c_str(), [joined](benchmark::State &st) {
    LoadTable(st, joined);
  })->Unit(benchmark::kMillisecond);
}

void RegisterHostileLoads(const std::string &data_dir) {
  for (const char *shape : {"block200k", "line50m"}) {
    std::string path = data_dir + "/hostile/" + shape + ".txt";
    if (FileSize(path) != 0) Register(path, shape);
  }
}

}  // namespace quorvin::bench
