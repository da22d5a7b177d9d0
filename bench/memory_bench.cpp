// Memory: what a loaded table holds, against the bytes of its texts (English
// and translated, with their terminators) plus its entry array.
//   held      the C heap's bytes in use (mallinfo2: arena and mapped chunks,
//             their headers included) after QuorvinCreate, less those before
//   resident  VmRSS of /proc/self/status after the load, less before
//   peak      VmHWM after the load, less VmRSS before, the peak having been
//             reset through /proc/self/clear_refs: the load's transient memory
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

void ResetPeakResident() {
  if (std::FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

void TableMemory(benchmark::State &state, const Catalogue *c) {
  double held = 0, resident = 0, peak = 0;
  for (auto _ : state) {
    ResetPeakResident();
    double heap_before = HeapInUse(), rss_before = StatusBytes("VmRSS:");
    TranslationTable *table = QuorvinCreate(c->quorvin_file.c_str());
    held = HeapInUse() - heap_before;
    resident = StatusBytes("VmRSS:") - rss_before;
    peak = StatusBytes("VmHWM:") - rss_before;
    QuorvinDestroy(table);
  }
  const double texts = static_cast<double>(c->TextBytes());
  const double entries = static_cast<double>(c->size * sizeof(TranslationEntry));
  state.counters["held"] = held;
  state.counters["resident"] = resident;
  state.counters["peak"] = peak;
  state.counters["texts"] = texts;
  state.counters["entries"] = entries;
  // The target: held <= 1.2 * texts + entries.
  state.counters["ratio"] = (held - entries) / texts;
}

}  // namespace

void RegisterMemory(const Catalogue &c) {
  benchmark::RegisterBenchmark(("memory/quorvin/" + std::to_string(c.size)).c_str(),
                               [&c](benchmark::State &st) { TableMemory(st, &c); })
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace quorvin::bench
