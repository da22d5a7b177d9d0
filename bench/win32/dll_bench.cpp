// quorvin_dll_bench: the 32-bit DLL against 32-bit peers, side by side in one
// Windows process (under Wine on the build machine).
//
//   quorvin_dll_bench --data=DIR [--sizes=1000,10000,...] [--real=NAME,...]
//                     [--dll=PATH] [--variant=LABEL=PATH] [--repetitions=9]
//                     [--min-time=0.2] [--only=PREFIX,...] [--out=FILE.json] [--smoke]
//
// DIR is made by bench/prepare_data.sh (the .mo files are not needed here).
// The harness loads the DLL by name as a host does (LoadLibraryA and
// GetProcAddress; --dll picks another file) and measures, per catalogue:
//   find/hit|miss/quorvin|hashmap/LABEL  QuorvinFind against a
//       std::unordered_map<std::string_view, const char *> of the same pairs
//   load/quorvin/LABEL                   QuorvinCreate of the file (the
//       destroy is not timed), against load/floor/LABEL, reading the file
//       with fgets into 256 bytes through the DLL's C runtime (msvcrt.dll),
//       in text mode, and load/floor-binary/LABEL, the same in binary mode
//   format/quorvin|snprintf|msvcrt/LABEL QuorvinFormatV of a message with two
//       arguments that the translation reorders, through the designated
//       table (the lookup warm), against snprintf of the same two
//       conversions without lookup or positions: the C99 snprintf of
//       mingw-w64 that the DLL formats with, and msvcrt's _snprintf
// --variant adds load/LABEL/N, QuorvinCreate of another build of the DLL
// (a copy under another file name) loaded into the same process, and
// find/hit|miss/LABEL/N, QuorvinFind on that build's own table. --only
// keeps the benchmarks whose names start with one of the prefixes (load/,
// say).
//
// Before anything is timed, every pair, every miss and the formatted message
// are checked against each peer, and the run stops at the first wrong
// answer. Each catalogue's benchmarks are then run in rounds: each round runs
// every benchmark once, for about --min-time seconds of wall clock
// (QueryPerformanceCounter), in an order shuffled anew for each round; the
// figure of a benchmark is the median over the rounds. --smoke checks the
// answers and runs one short round. The figures go to standard output and,
// with --out, to a JSON file in the shape Google Benchmark writes
// (aggregates named "median"), for bench/report.py.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue.h"
#include "quorvin.h"

namespace quorvin::bench {
namespace {

// The message that generate_catalogue.py and convert_catalogue.py put in
// every catalogue, and its translation with the arguments in the
// translation's order.
constexpr char kEnglish[] = "Copied %1:d files to %2:s";
constexpr char kTranslatedPlain[] = "Vers %s : %d fichiers copi\xC3\xA9s";
constexpr int kCount = 12;
constexpr char kFolder[] = "Documents";

using HashMap = std::unordered_map<std::string_view, const char *>;

[[noreturn]] void Fail(const std::string &what) {
  std::fprintf(stderr, "quorvin_dll_bench: %s\n", what.c_str());
  std::exit(3);
}

template <class T> T Resolve(HMODULE module, const char *name) {
  // Through void (*)(), the generic function pointer type, to the real one.
  auto address = reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  if (!address) Fail(std::string("no export ") + name);
  return address;
}

// The DLL's exports, typed as the header declares them.
struct Dll {
  std::string label;
  decltype(&QuorvinCreate) create;
  decltype(&QuorvinDestroy) destroy;
  decltype(&QuorvinFind) find;
  decltype(&QuorvinFormatV) format_v;
  TranslationTable **global;
};

Dll LoadDll(const std::string &label, const std::string &path) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) Fail("cannot load " + path + ", error " + std::to_string(GetLastError()));
  return {label,
          Resolve<decltype(&QuorvinCreate)>(module, "QuorvinCreate"),
          Resolve<decltype(&QuorvinDestroy)>(module, "QuorvinDestroy"),
          Resolve<decltype(&QuorvinFind)>(module, "QuorvinFind"),
          Resolve<decltype(&QuorvinFormatV)>(module, "QuorvinFormatV"),
          reinterpret_cast<TranslationTable **>(GetProcAddress(module, "Quorvin_Global_Object"))};
}

// What the floor and the second snprintf take from msvcrt.dll itself, the
// C runtime that the DLL imports, whatever this program was built against.
struct Msvcrt {
  std::FILE *(__cdecl *fopen)(const char *, const char *);
  char *(__cdecl *fgets)(char *, int, std::FILE *);
  int(__cdecl *fclose)(std::FILE *);
  int(__cdecl *snprintf)(char *, std::size_t, const char *, ...);
};

Msvcrt LoadMsvcrt() {
  HMODULE module = LoadLibraryA("msvcrt.dll");
  if (!module) Fail("cannot load msvcrt.dll");
  return {Resolve<decltype(Msvcrt::fopen)>(module, "fopen"),
          Resolve<decltype(Msvcrt::fgets)>(module, "fgets"),
          Resolve<decltype(Msvcrt::fclose)>(module, "fclose"),
          Resolve<decltype(Msvcrt::snprintf)>(module, "_snprintf")};
}

int FormatV(const Dll &dll, char *out, std::size_t size, const char *english, ...) {
  va_list args;
  va_start(args, english);
  const int n = dll.format_v(out, size, english, args);
  va_end(args);
  return n;
}

double Seconds() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency;
}

// A result the compiler must compute.
volatile std::uintptr_t sink;

// One benchmark: runs `iterations` operations and gives the seconds they took.
struct Benchmark {
  using Run = std::function<double(std::int64_t iterations)>;
  Benchmark(std::string n, Run r, double bytes = 0)
      : name(std::move(n)), run(std::move(r)), bytes_per_op(bytes) {}

  std::string name;
  Run run;
  double bytes_per_op;  // for loads: the file's size
  std::int64_t iterations = 0;
  std::vector<double> ns_per_op;  // one per round
};

double ReadWithFgets(const Msvcrt &crt, const std::string &path, const char *mode) {
  const double start = Seconds();
  std::FILE *file = crt.fopen(path.c_str(), mode);
  if (!file) Fail("cannot open " + path);
  char line[256];
  std::uintptr_t n = 0;
  while (crt.fgets(line, sizeof line, file)) n += static_cast<unsigned char>(line[0]);
  crt.fclose(file);
  sink = n;
  return Seconds() - start;
}

// One catalogue, loaded into the DLL, into each variant (in the order of
// the variants) and into the hash map.
struct Subjects {
  Catalogue catalogue;
  TranslationTable *table = nullptr;
  std::vector<TranslationTable *> variant_tables;
  HashMap map;
};

void Check(const Dll &dll, const Msvcrt &crt, const Subjects &s, const std::vector<Dll> &variants) {
  const Catalogue &c = s.catalogue;
  for (std::size_t i = 0; i < c.size; ++i) {
    const char *q = dll.find(s.table, c.english[i].c_str());
    if (std::strcmp(q, c.translated[i].c_str()) != 0)
      Fail("QuorvinFind answers \"" + c.english[i] + "\" wrongly");
  }
  for (std::size_t i = 0; i < c.size; ++i) {
    const std::size_t pair = c.hit_pair[i];
    if (std::strcmp(dll.find(s.table, c.hit_keys[i]), c.translated[pair].c_str()) != 0) {
      Fail("QuorvinFind answers the copy of \"" + c.hits[i] + "\" wrongly");
    }
    auto h = s.map.find(c.hit_keys[i]);
    if (h == s.map.end() || h->second != c.translated[pair].c_str())
      Fail("the hash map lacks \"" + c.hits[i] + "\"");
  }
  for (std::size_t i = 0; i < c.missing.size(); ++i) {
    if (dll.find(s.table, c.miss_keys[i]) != c.miss_keys[i])
      Fail("QuorvinFind finds \"" + c.missing[i] + "\"");
    if (s.map.count(c.missing[i])) Fail("the hash map finds \"" + c.missing[i] + "\"");
  }
  char expected[256], got[256];
  std::snprintf(expected, sizeof expected, kTranslatedPlain, kFolder, kCount);
  *dll.global = s.table;
  const int n = FormatV(dll, got, sizeof got, kEnglish, kCount, kFolder);
  *dll.global = nullptr;
  if (n < 0 || std::strcmp(got, expected) != 0) Fail(std::string("QuorvinFormatV gives \"") + got + "\"");
  crt.snprintf(got, sizeof got, kTranslatedPlain, kFolder, kCount);
  if (std::strcmp(got, expected) != 0) Fail(std::string("msvcrt's _snprintf gives \"") + got + "\"");
  for (std::size_t k = 0; k < variants.size(); ++k) {
    const Dll &v = variants[k];
    for (std::size_t i = 0; i < c.size; ++i) {
      if (std::strcmp(v.find(s.variant_tables[k], c.english[i].c_str()), c.translated[i].c_str()) != 0) {
        Fail("the DLL " + v.label + " answers \"" + c.english[i] + "\" wrongly");
      }
    }
    for (const char *miss : c.miss_keys) {
      if (v.find(s.variant_tables[k], miss) != miss) Fail("the DLL " + v.label + " finds \"" + miss + "\"");
    }
  }
}

template <class Find>
double Lookups(const std::vector<const char *> &keys, std::int64_t iterations, Find find) {
  std::size_t k = 0;
  std::uintptr_t n = 0;
  const double start = Seconds();
  for (std::int64_t i = 0; i < iterations; ++i) {
    n += reinterpret_cast<std::uintptr_t>(find(keys[k]));
    if (++k == keys.size()) k = 0;
  }
  const double elapsed = Seconds() - start;
  sink = n;
  return elapsed;
}

std::vector<Benchmark> Benchmarks(const Dll &dll, const Msvcrt &crt, const Subjects &s,
                                  const std::vector<Dll> &variants) {
  const Catalogue &c = s.catalogue;
  const std::string label = "/" + c.label;
  const TranslationTable *table = s.table;
  const HashMap *map = &s.map;
  const std::string path = c.quorvin_file;
  const double bytes = static_cast<double>(FileSize(path));
  std::vector<Benchmark> out;

  struct Keys {
    const char *kind;
    const std::vector<const char *> *keys;
  };
  for (Keys k : {Keys{"hit", &c.hit_keys}, Keys{"miss", &c.miss_keys}}) {
    if (k.keys->empty()) continue;
    const std::vector<const char *> *keys = k.keys;
    out.push_back({std::string("find/") + k.kind + "/quorvin" + label, [&dll, table, keys](std::int64_t n) {
                     return Lookups(*keys, n,
                                    [&dll, table](const char *key) { return dll.find(table, key); });
                   }});
    for (std::size_t v = 0; v < variants.size(); ++v) {
      const Dll *variant = &variants[v];
      const TranslationTable *own = s.variant_tables[v];
      out.push_back({std::string("find/") + k.kind + "/" + variant->label + label,
                     [variant, own, keys](std::int64_t n) {
                       return Lookups(*keys, n,
                                      [variant, own](const char *key) { return variant->find(own, key); });
                     }});
    }
    out.push_back({std::string("find/") + k.kind + "/hashmap" + label, [map, keys](std::int64_t n) {
                     return Lookups(*keys, n, [map](const char *key) {
                       auto it = map->find(key);
                       return it == map->end() ? key : it->second;
                     });
                   }});
  }

  auto load = [path](const Dll &d) {
    return [&d, path](std::int64_t n) {
      double total = 0;
      for (std::int64_t i = 0; i < n; ++i) {
        const double start = Seconds();
        TranslationTable *t = d.create(path.c_str());
        total += Seconds() - start;
        if (!t) Fail("QuorvinCreate fails on " + path);
        d.destroy(t);
      }
      return total;
    };
  };
  out.push_back({"load/quorvin" + label, load(dll), bytes});
  for (const Dll &v : variants) out.push_back({"load/" + v.label + label, load(v), bytes});
  for (const char *mode : {"r", "rb"}) {
    out.push_back({std::string(mode[1] ? "load/floor-binary" : "load/floor") + label,
                   [&crt, path, mode](std::int64_t n) {
                     double total = 0;
                     for (std::int64_t i = 0; i < n; ++i) total += ReadWithFgets(crt, path, mode);
                     return total;
                   },
                   bytes});
  }

  TranslationTable *designated = s.table;
  out.push_back({"format/quorvin" + label, [&dll, designated](std::int64_t n) {
                   *dll.global = designated;
                   char buffer[256];
                   std::uintptr_t sum = 0;
                   const double start = Seconds();
                   for (std::int64_t i = 0; i < n; ++i) {
                     sum += static_cast<unsigned>(
                         FormatV(dll, buffer, sizeof buffer, kEnglish, kCount, kFolder));
                     sum += static_cast<unsigned char>(buffer[5]);
                   }
                   const double elapsed = Seconds() - start;
                   *dll.global = nullptr;
                   sink = sum;
                   return elapsed;
                 }});
  out.push_back({"format/snprintf" + label, [](std::int64_t n) {
                   char buffer[256];
                   std::uintptr_t sum = 0;
                   const double start = Seconds();
                   for (std::int64_t i = 0; i < n; ++i) {
                     sum += static_cast<unsigned>(
                         std::snprintf(buffer, sizeof buffer, kTranslatedPlain, kFolder, kCount));
                     sum += static_cast<unsigned char>(buffer[5]);
                   }
                   const double elapsed = Seconds() - start;
                   sink = sum;
                   return elapsed;
                 }});
  out.push_back({"format/msvcrt" + label, [&crt](std::int64_t n) {
                   char buffer[256];
                   std::uintptr_t sum = 0;
                   const double start = Seconds();
                   for (std::int64_t i = 0; i < n; ++i) {
                     sum += static_cast<unsigned>(
                         crt.snprintf(buffer, sizeof buffer, kTranslatedPlain, kFolder, kCount));
                     sum += static_cast<unsigned char>(buffer[5]);
                   }
                   const double elapsed = Seconds() - start;
                   sink = sum;
                   return elapsed;
                 }});
  return out;
}

// The iterations that take about `min_time` seconds, found by growing the
// count from one; the first runs warm each subject up.
std::int64_t Calibrate(Benchmark &b, double min_time) {
  std::int64_t n = 1;
  for (;;) {
    const double t = b.run(n);
    if (t >= min_time / 8 || n >= (std::int64_t{1} << 40)) {
      const double wanted = t > 0 ? static_cast<double>(n) * min_time / t : static_cast<double>(n) * 10;
      return std::max<std::int64_t>(1, static_cast<std::int64_t>(wanted));
    }
    n *= t > 0 && t < min_time / 1000 ? 100 : 10;
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void RunRounds(std::vector<Benchmark> &benchmarks, int rounds, double min_time, std::uint32_t &seed) {
  for (Benchmark &b : benchmarks) b.iterations = Calibrate(b, min_time);
  std::vector<std::size_t> order(benchmarks.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (std::size_t i = order.size(); i > 1; --i) {  // Fisher-Yates with a fixed LCG
      seed = seed * 1664525u + 1013904223u;
      std::swap(order[i - 1], order[(seed >> 8) % i]);
    }
    for (std::size_t i : order) {
      Benchmark &b = benchmarks[i];
      b.ns_per_op.push_back(b.run(b.iterations) * 1e9 / static_cast<double>(b.iterations));
    }
  }
}

std::string JsonString(const std::string &s) {
  std::string out = "\"";
  for (char ch : s) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

struct Options {
  std::string data_dir;
  std::vector<std::size_t> sizes = {1000, 10000, 100000, 1000000};
  std::vector<std::string> real;
  std::string dll = "quorvin.dll";
  std::vector<std::pair<std::string, std::string>> variants;  // label, path
  int rounds = 9;
  double min_time = 0.2;
  std::vector<std::string> only;  // name prefixes; empty: every benchmark
  std::string out;
  bool smoke = false;
};

std::vector<std::string> List(const std::string &text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) items.push_back(item);
  return items;
}

// The value of `arg` when it starts with `prefix`.
bool Value(const std::string &arg, const char *prefix, std::string &value) {
  const std::size_t n = std::strlen(prefix);
  if (arg.compare(0, n, prefix) != 0) return false;
  value = arg.substr(n);
  return true;
}

Options ParseOptions(int argc, char **argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string v;
    if (Value(arg, "--data=", v)) {
      o.data_dir = v;
    } else if (Value(arg, "--sizes=", v)) {
      o.sizes.clear();
      for (const std::string &n : List(v)) o.sizes.push_back(std::stoul(n));
    } else if (Value(arg, "--real=", v)) {
      o.real = List(v);
    } else if (Value(arg, "--dll=", v)) {
      o.dll = v;
    } else if (Value(arg, "--variant=", v)) {
      const std::size_t eq = v.find('=');
      if (eq == std::string::npos) Fail("--variant wants LABEL=PATH");
      o.variants.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (Value(arg, "--repetitions=", v)) {
      o.rounds = std::max(1, std::atoi(v.c_str()));
    } else if (Value(arg, "--min-time=", v)) {
      o.min_time = std::atof(v.c_str());
    } else if (Value(arg, "--only=", v)) {
      o.only = List(v);
    } else if (Value(arg, "--out=", v)) {
      o.out = v;
    } else if (arg == "--smoke") {
      o.smoke = true;
    } else {
      Fail("unknown argument " + arg);
    }
  }
  if (o.data_dir.empty()) Fail("usage: quorvin_dll_bench --data=DIR [options]; see dll_bench.cpp");
  if (o.smoke) {
    o.rounds = 1;
    o.min_time = 0.001;
  }
  return o;
}

}  // namespace
}  // namespace quorvin::bench

int main(int argc, char **argv) {
  using namespace quorvin::bench;
  const Options options = ParseOptions(argc, argv);
  const Dll dll = LoadDll("quorvin", options.dll);
  if (!dll.global || *dll.global != nullptr) Fail("Quorvin_Global_Object is missing or not NULL");
  std::vector<Dll> variants;
  for (const auto &[label, path] : options.variants) variants.push_back(LoadDll(label, path));
  const Msvcrt crt = LoadMsvcrt();

  std::vector<std::string> labels;
  for (std::size_t n : options.sizes) labels.push_back(std::to_string(n));
  for (const std::string &name : options.real) labels.push_back(name);

  std::vector<Benchmark> done;
  std::uint32_t seed = 0x51554F52u;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // One catalogue at a time, so that a 32-bit process holds one at most.
    auto s = std::make_unique<Subjects>();
    s->catalogue = i < options.sizes.size() ? LoadCatalogue(options.data_dir, options.sizes[i])
                                            : LoadRealCatalogue(options.data_dir, labels[i]);
    s->table = dll.create(s->catalogue.quorvin_file.c_str());
    if (!s->table) Fail("QuorvinCreate fails on " + s->catalogue.quorvin_file);
    for (const Dll &v : variants) {
      s->variant_tables.push_back(v.create(s->catalogue.quorvin_file.c_str()));
      if (!s->variant_tables.back()) Fail("the DLL " + v.label + " cannot load " + s->catalogue.quorvin_file);
    }
    s->map.reserve(s->catalogue.size);
    for (std::size_t p = 0; p < s->catalogue.size; ++p) {
      s->map[s->catalogue.english[p]] = s->catalogue.translated[p].c_str();
    }
    Check(dll, crt, *s, variants);
    std::fprintf(stderr, "quorvin_dll_bench: %s: %zu pairs, every answer right\n", labels[i].c_str(),
                 s->catalogue.size);

    std::vector<Benchmark> benchmarks = Benchmarks(dll, crt, *s, variants);
    if (!options.only.empty()) {
      std::erase_if(benchmarks, [&options](const Benchmark &b) {
        return std::none_of(options.only.begin(), options.only.end(),
                            [&b](const std::string &prefix) { return b.name.rfind(prefix, 0) == 0; });
      });
    }
    RunRounds(benchmarks, options.rounds, options.min_time, seed);
    for (Benchmark &b : benchmarks) {
      std::printf("%-36s %12.1f ns  (%lld iterations, %zu rounds)\n", b.name.c_str(), Median(b.ns_per_op),
                  static_cast<long long>(b.iterations), b.ns_per_op.size());
      b.run = nullptr;  // it refers to the subjects that go now
      done.push_back(std::move(b));
    }
    std::fflush(stdout);
    dll.destroy(s->table);
    for (std::size_t k = 0; k < variants.size(); ++k) variants[k].destroy(s->variant_tables[k]);
  }

  if (!options.out.empty()) {
    std::FILE *f = std::fopen(options.out.c_str(), "w");
    if (!f) Fail("cannot write " + options.out);
    std::fprintf(f,
                 "{\n  \"context\": {\"executable\": %s, \"library_build_type\": \"32-bit DLL\"},\n"
                 "  \"benchmarks\": [\n",
                 JsonString(argv[0]).c_str());
    for (std::size_t i = 0; i < done.size(); ++i) {
      const Benchmark &b = done[i];
      const double ns = Median(b.ns_per_op);
      std::fprintf(f,
                   "    {\"name\": %s, \"run_name\": %s, \"run_type\": \"aggregate\", "
                   "\"aggregate_name\": \"median\", \"repetitions\": %zu, \"iterations\": %lld, "
                   "\"real_time\": %.3f, \"cpu_time\": %.3f, \"time_unit\": \"ns\"",
                   JsonString(b.name + "_median").c_str(), JsonString(b.name).c_str(), b.ns_per_op.size(),
                   static_cast<long long>(b.iterations), ns, ns);
      if (b.bytes_per_op > 0) std::fprintf(f, ", \"bytes_per_second\": %.1f", b.bytes_per_op * 1e9 / ns);
      std::fprintf(f, "}%s\n", i + 1 < done.size() ? "," : "");
    }
    std::fprintf(f, "  ]\n}\n");
    std::fclose(f);
  }
  return 0;
}
