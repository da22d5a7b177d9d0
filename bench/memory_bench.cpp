// Memory: what a loaded table holds once every English text has been looked
// up and its answer read, against the bytes of its texts (English and
// translated, with their terminators) plus its entry array.
//   held      the C heap's bytes in use (mallinfo2: arena and mapped chunks,
//             their headers included) after QuorvinCreate, less those before
//   resident  VmRSS of /proc/self/status after the lookups, less before the load
//   peak      VmHWM then, less VmRSS before: the most the load had
//             resident at once, its transient memory included
// The resident figures mean something only in a process that has not yet
// used and freed memory (which a load would reuse without a page becoming
// resident): MeasureTableMemory runs first, in a process of its own for each
// size (--part=memory, see main.cpp).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "benchmarks.h"
#include "memory_figures.h"
#include "table/table.h"

namespace quorvin::bench {

TableMemory MeasureTableMemory(const std::string &path, const std::string &pairs_tsv) {
  EnglishTexts english;
  ReadEnglishTexts(pairs_tsv, 0, english);
  const MemoryMark before = MarkMemory();
  TranslationTable *table = QuorvinCreate(path.c_str());
  std::size_t read = 0;
  for (const char *text : english.texts) read += std::strlen(QuorvinFind(table, text));
  benchmark::DoNotOptimize(read);
  TableMemory m = MemorySince(before);
  m.loaded = table != nullptr;
  QuorvinDestroy(table);
  return m;
}

void RegisterMemory(const Catalogue &c, const TableMemory &m, const std::string &subject) {
  benchmark::RegisterBenchmark(("memory/" + subject + "/" + c.label).c_str(), [&c, m, subject](
                                                                                  benchmark::State &state) {
    if (!m.loaded) {
      state.SkipWithError((subject + " could not load " + c.label).c_str());
      return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(m.held);
    const double texts = static_cast<double>(c.TextBytes());
    const double entries = static_cast<double>(c.size * sizeof(TranslationEntry));
    state.counters["held"] = m.held;
    state.counters["resident"] = m.resident;
    state.counters["peak"] = m.peak;
    state.counters["texts"] = texts;
    state.counters["entries"] = entries;
    state.counters["pairs"] = static_cast<double>(c.size);
    // The target: resident <= 1.2 * texts + 16 bytes per pair.
    state.counters["ratio"] = (m.held - entries) / texts;
  })->Iterations(1);
}

}  // namespace quorvin::bench
