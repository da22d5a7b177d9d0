// Formatting a translated message with two arguments that the translation
// reorders, three ways: QuorvinFormat through the designated table; the
// gettext way, snprintf of dgettext's translation with POSIX positional
// conversions; and plain snprintf of the same two conversions in the
// translation's order, with no lookup and no positions (the floor of any
// way to format the message).
#include <libintl.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "benchmarks.h"

namespace quorvin::bench {
namespace {

// The message that generate_catalogue.py puts in every catalogue.
constexpr char kEnglish[] = "Copied %1:d files to %2:s";
constexpr char kEnglishGettext[] = "Copied %1$d files to %2$s";
constexpr char kTranslatedGettext[] = "Vers %2$s : %1$d fichiers copi\xC3\xA9s";
constexpr char kTranslatedPlain[] = "Vers %s : %d fichiers copi\xC3\xA9s";
constexpr int kCount = 12;
constexpr char kFolder[] = "Documents";

[[noreturn]] void Fail(const char *way, const char *got) {
  std::fprintf(stderr, "quorvin_bench: formatting %s gives \"%s\"\n", way, got);
  std::exit(3);
}

}  // namespace

void RegisterFormatting(const LookupSubjects &s) {
  // Each size's benchmark designates its own table when it runs.
  TranslationTable *table = const_cast<TranslationTable *>(s.table);
  Quorvin_Global_Object = table;
  const char *domain = s.catalogue->domain.c_str();

  // All three must write the same message.
  char expected[256], got[256];
  std::snprintf(expected, sizeof expected, kTranslatedPlain, kFolder, kCount);
  if (QuorvinFormat(got, kEnglish, kCount, kFolder) < 0 || std::strcmp(got, expected) != 0) {
    Fail("with QuorvinFormat", got);
  }
  std::snprintf(got, sizeof got, dgettext(domain, kEnglishGettext), kCount, kFolder);
  if (std::strcmp(got, expected) != 0) Fail("the gettext way", got);
  std::snprintf(got, sizeof got, kTranslatedGettext, kCount, kFolder);
  if (std::strcmp(got, expected) != 0) Fail("with POSIX positions", got);

  const std::string size = "/" + s.catalogue->label;
  benchmark::RegisterBenchmark(("format/quorvin" + size).c_str(), [table](benchmark::State &state) {
    Quorvin_Global_Object = table;
    char out[256];
    for (auto _ : state) {
      benchmark::DoNotOptimize(QuorvinFormat(out, kEnglish, kCount, kFolder));
      benchmark::ClobberMemory();
    }
  });
  benchmark::RegisterBenchmark(("format/gettext" + size).c_str(), [domain](benchmark::State &state) {
    char out[256];
    for (auto _ : state) {
      benchmark::DoNotOptimize(
          std::snprintf(out, sizeof out, dgettext(domain, kEnglishGettext), kCount, kFolder));
      benchmark::ClobberMemory();
    }
  });
  benchmark::RegisterBenchmark(("format/snprintf" + size).c_str(), [](benchmark::State &state) {
    char out[256];
    for (auto _ : state) {
      benchmark::DoNotOptimize(std::snprintf(out, sizeof out, kTranslatedPlain, kFolder, kCount));
      benchmark::ClobberMemory();
    }
  });
}

}  // namespace quorvin::bench
