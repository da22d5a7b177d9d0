// Memory: what a loaded table holds, against the bytes of its texts (English
// and translated, with their terminators) plus its entry array.
//   held      the C heap's bytes in use (mallinfo2: arena and mapped chunks,
//             their headers included) after QuorvinCreate, less those before
//   resident  VmRSS of /proc/self/status after the load, less before
//   peak      VmHWM after the load, less VmRSS before: the most the load had
//             resident at once, its transient memory included
// The resident figures mean something only in a process that has not yet
// used and freed memory (which a load would reuse without a page becoming
// resident): MeasureTableMemory runs first, in a process of its own for each
// size (--part=memory, see main.cpp).
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "benchmarks.h"
#include "table/table.h"

namespace quorvin::bench {
namespace {

double HeapInUse() {
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// A "kB" field of /proc/self/status, in bytes.
double StatusBytes(const char *field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, std::strlen(field), field) == 0) {
      return 1024.0 * std::stod(line.substr(std::strlen(field) + 1));
    }
  }
  return 0;
}

// Makes VmHWM start again from VmRSS.
void ResetPeakResident() {
  if (std::FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

}  // namespace

TableMemory MeasureTableMemory(const std::string &path) {
  TableMemory m;
  ResetPeakResident();
  const double heap_before = HeapInUse(), rss_before = StatusBytes("VmRSS:");
  TranslationTable *table = QuorvinCreate(path.c_str());
  m.held = HeapInUse() - heap_before;
  m.resident = StatusBytes("VmRSS:") - rss_before;
  m.peak = StatusBytes("VmHWM:") - rss_before;
  m.loaded = table != nullptr;
  QuorvinDestroy(table);
  return m;
}

void RegisterMemory(const Catalogue &c, const TableMemory &m) {
  benchmark::RegisterBenchmark(("memory/quorvin/" + c.label).c_str(), [&c, m](benchmark::State &state) {
    if (!m.loaded) {
      state.SkipWithError(("QuorvinCreate failed on " + c.quorvin_file).c_str());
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
