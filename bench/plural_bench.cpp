// What plural forms cost: a plural lookup and a plural format beside the
// plain ones, on one table of 10,000 messages with three forms each (a
// Russian rule), in one run. The numbers asked for cycle through 0 to 999,
// so the rule's evaluation (its table of small numbers and its code) is in
// the measure.
//
//   quorvin_plural_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "quorvin.h"

namespace {

constexpr int kMessages = 10000;

struct Subject {
  TranslationTable *table = nullptr;
  std::vector<std::string> singulars, plurals;  // the messages, in a shuffled order
};

Subject &TheSubject() {
  static Subject subject = [] {
    Subject s;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "quorvin-plural-bench.txt";
    std::ofstream out(file, std::ios::binary);
    out << ":PLURAL-FORMS:\nnplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
           "(n%100<10 || n%100>=20) ? 1 : 2);\n\n";
    for (int i = 0; i < kMessages; ++i) {
      const std::string id = std::to_string(i * 7919 % 100003);
      s.singulars.push_back("%1:d file in folder " + id);
      s.plurals.push_back("%1:d files in folder " + id);
      out << ":ENGLISH:\n"
          << s.singulars.back() << "\n\n:PLURAL:\n"
          << s.plurals.back() << "\n\n"
          << ":TRANSLATED:\n%1:d fail v papke " << id << "\n\n:PLURAL:\n%1:d faila v papke " << id
          << "\n\n:PLURAL:\n%1:d failov v papke " << id << "\n\n";
    }
    out.close();
    s.table = QuorvinCreate(file.string().c_str());
    std::filesystem::remove(file);
    if (!s.table) {
      std::fprintf(stderr, "quorvin_plural_bench: cannot load the catalogue\n");
      std::exit(3);
    }
    std::vector<int> order(kMessages);
    for (int i = 0; i < kMessages; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    Subject shuffled{s.table, {}, {}};
    for (int i : order) {
      shuffled.singulars.push_back(s.singulars[i]);
      shuffled.plurals.push_back(s.plurals[i]);
    }
    Quorvin_Global_Object = s.table;
    return shuffled;
  }();
  return subject;
}

void Find(benchmark::State &state) {
  Subject &s = TheSubject();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(QuorvinFind(s.table, s.singulars[i].c_str()));
    if (++i == s.singulars.size()) i = 0;
  }
}

void FindPlural(benchmark::State &state) {
  Subject &s = TheSubject();
  std::size_t i = 0;
  unsigned long n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(QuorvinFindPlural(s.table, s.singulars[i].c_str(), s.plurals[i].c_str(), n));
    if (++i == s.singulars.size()) i = 0;
    if (++n == 1000) n = 0;
  }
}

void PlainFormat(benchmark::State &state) {
  // QuorvinFormatV of the singular: the same table, the same arguments.
  Subject &s = TheSubject();
  char out[128];
  std::size_t i = 0;
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(QuorvinFormat(out, s.singulars[i].c_str(), n));
    if (++i == s.singulars.size()) i = 0;
    if (++n == 1000) n = 0;
  }
}

void FormatPlural(benchmark::State &state) {
  Subject &s = TheSubject();
  char out[128];
  std::size_t i = 0;
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(QuorvinFormatPlural(out, sizeof out, s.singulars[i].c_str(),
                                                 s.plurals[i].c_str(), static_cast<unsigned long>(n), n));
    if (++i == s.singulars.size()) i = 0;
    if (++n == 1000) n = 0;
  }
}

}  // namespace

BENCHMARK(Find)->Name("plural/find/plain");
BENCHMARK(FindPlural)->Name("plural/find/plural");
BENCHMARK(PlainFormat)->Name("plural/format/plain");
BENCHMARK(FormatPlural)->Name("plural/format/plural");
BENCHMARK_MAIN();
