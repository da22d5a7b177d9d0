// What message contexts cost: a lookup and a format with a context beside
// the same ones without, in one run, on one table that holds each of 5,000
// English texts twice, once without a context and once in a context
// ("toolbar\004Open file 17"). Lookups of keys the table lacks are measured
// too, with and without a context: they hand back the caller's text after
// its context.
//
//   quorvin_context_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "quorvin.h"

namespace {

constexpr int kTexts = 5000;

struct Subject {
  TranslationTable *table = nullptr;
  // In one shuffled order: the English texts, their keys in their context,
  // and keys the table lacks, without and with a context.
  std::vector<std::string> plain, in_context, missing, missing_in_context;
};

Subject &TheSubject() {
  static Subject subject = [] {
    Subject s;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "quorvin-context-bench.txt";
    std::ofstream out(file, std::ios::binary);
    std::vector<int> order(kTexts);
    for (int i = 0; i < kTexts; ++i) {
      order[i] = i;
      const std::string id = std::to_string(i * 7919 % 100003);
      const std::string english = "Open the file %1:d of folder " + id;
      out << ":ENGLISH:\n"
          << english << "\n\n:TRANSLATED:\nOuvrir le fichier %1:d du dossier " << id << "\n\n";
      out << ":CONTEXT:\ntoolbar\n\n:ENGLISH:\n"
          << english << "\n\n:TRANSLATED:\nOuvre le fichier %1:d du dossier " << id << "\n\n";
    }
    out.close();
    s.table = QuorvinCreate(file.string().c_str());
    std::filesystem::remove(file);
    if (!s.table) {
      std::fprintf(stderr, "quorvin_context_bench: cannot load the catalogue\n");
      std::exit(3);
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int i : order) {
      const std::string english = "Open the file %1:d of folder " + std::to_string(i * 7919 % 100003);
      s.plain.push_back(english);
      s.in_context.push_back("toolbar\004" + english);
      s.missing.push_back(english + " now");
      s.missing_in_context.push_back("menu\004" + english);
    }
    Quorvin_Global_Object = s.table;
    return s;
  }();
  return subject;
}

void Find(benchmark::State &state, std::vector<std::string> Subject::*keys) {
  const std::vector<std::string> &texts = TheSubject().*keys;
  const TranslationTable *table = TheSubject().table;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(QuorvinFind(table, texts[i].c_str()));
    if (++i == texts.size()) i = 0;
  }
}

// QuorvinFormatV needs a va_list: this takes the arguments as QuorvinFormat would.
int FormatV(char *out, std::size_t size, const char *english, ...) {
  va_list args;
  va_start(args, english);
  const int length = QuorvinFormatV(out, size, english, args);
  va_end(args);
  return length;
}

void Format(benchmark::State &state, std::vector<std::string> Subject::*keys) {
  const std::vector<std::string> &texts = TheSubject().*keys;
  char out[128];
  std::size_t i = 0;
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatV(out, sizeof out, texts[i].c_str(), n));
    if (++i == texts.size()) i = 0;
    if (++n == 1000) n = 0;
  }
}

}  // namespace

BENCHMARK_CAPTURE(Find, plain, &Subject::plain)->Name("context/find/plain");
BENCHMARK_CAPTURE(Find, in_context, &Subject::in_context)->Name("context/find/in_context");
BENCHMARK_CAPTURE(Find, missing, &Subject::missing)->Name("context/find_missing/plain");
BENCHMARK_CAPTURE(Find, missing_in_context, &Subject::missing_in_context)
    ->Name("context/find_missing/in_context");
BENCHMARK_CAPTURE(Format, plain, &Subject::plain)->Name("context/format/plain");
BENCHMARK_CAPTURE(Format, in_context, &Subject::in_context)->Name("context/format/in_context");
BENCHMARK_MAIN();
