// The shared library seen from outside: its dynamic symbols, its
// dependencies, and loading it by name as a host does.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "quorvin.h"

namespace {

// Each exported name with the symbol version it was added in.
const std::map<std::string, std::string> kExports = {
    {"QuorvinCreate", "QUORVIN_1"},
    {"QuorvinDestroy", "QUORVIN_1"},
    {"QuorvinFind", "QUORVIN_1"},
    {"QuorvinFormat", "QUORVIN_1"},
    {"QuorvinFormatV", "QUORVIN_1"},
    {"Quorvin_Global_Object", "QUORVIN_1"},
    {"QuorvinFindPlural", "QUORVIN_1.1"},
    {"QuorvinFormatPlural", "QUORVIN_1.1"},
    {"QuorvinFormatPluralV", "QUORVIN_1.1"},
    {"QuorvinCharset", "QUORVIN_1.2"},
    {"QuorvinCreateFromMemory", "QUORVIN_1.2"},
    {"QuorvinCreateForLanguages", "QUORVIN_1.2"},
    {"QuorvinLanguage", "QUORVIN_1.2"},
    {"QuorvinFormatFrom", "QUORVIN_1.2"},
    {"QuorvinFormatFromV", "QUORVIN_1.2"},
    {"QuorvinFormatPluralFrom", "QUORVIN_1.2"},
    {"QuorvinFormatPluralFromV", "QUORVIN_1.2"},
};

// Runs the command through the shell and gathers its standard output in blocks of up to 4096
// bytes. The exit status is not kept: a command that cannot start, or prints nothing, comes back
// as an empty string, so a caller has to require some text that it knows must be there.
std::string Output(const std::string &command) {
  std::string output;
  if (FILE *pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

TEST(Module, DefinesExactlyTheExportedNames) {
  std::istringstream lines(
      Output(std::string(QUORVIN_NM) + " -D --defined-only --format=posix " + QUORVIN_LIBRARY_PATH));
  std::map<std::string, std::string> defined;
  std::string name, kind, rest;
  // The first two fields, name and type, are read as words; getline then takes whatever is left,
  // so that the next turn starts on a new line.
  while (lines >> name >> kind && std::getline(lines, rest)) {
    // The version node itself appears as an absolute symbol; the others as
    // NAME@@VERSION.
    const std::size_t at = name.find("@@");
    // "QuorvinFind@@QUORVIN_1" has its marker at 11 and gives the entry QuorvinFind with
    // QUORVIN_1. A name without the marker is kept whole with an empty version, so an unversioned
    // export breaks the comparison too.
    if (kind != "A") defined[name.substr(0, at)] = at == std::string::npos ? "" : name.substr(at + 2);
  }
  EXPECT_EQ(defined, kExports);
}

TEST(Module, NeedsNoCxxRuntime) {
  std::string dynamic = Output(std::string(QUORVIN_READELF) + " -d " + QUORVIN_LIBRARY_PATH);
  // The two checks below would pass on empty output; this one proves that readelf did list the
  // dynamic section.
  EXPECT_NE(dynamic.find("(SONAME)"), std::string::npos) << dynamic;
  EXPECT_EQ(dynamic.find("libstdc++"), std::string::npos) << dynamic;
  EXPECT_EQ(dynamic.find("libgcc_s"), std::string::npos) << dynamic;
}

TEST(Module, LoadsResolvesEveryNameAndStartsWithNoTable) {
  // RTLD_NOW binds undefined functions during the call, so an unmet one fails here and not at its
  // first use.
  void *module = dlopen(QUORVIN_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  for (const auto &[name, version] : kExports) EXPECT_NE(dlsym(module, name.c_str()), nullptr) << name;
  // dlsym gives the address of the variable, hence the pointer to a pointer: one check is on the
  // symbol, the next on the value it holds.
  auto **global = static_cast<TranslationTable **>(dlsym(module, "Quorvin_Global_Object"));
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(*global, nullptr);
  auto format = reinterpret_cast<int (*)(char *, const char *, ...)>(dlsym(module, "QuorvinFormat"));
  char out[64];
  // With no table set the English text itself is formatted; 9 is the length of "Ann has 3" without
  // its NUL.
  EXPECT_EQ(format(out, "%1:s has %2:d", "Ann", 3), 9);
  EXPECT_STREQ(out, "Ann has 3");
  EXPECT_EQ(dlclose(module), 0);
}

// Lines of /proc/self/maps and the resident set, in kB.
std::pair<std::size_t, long> ProcessFootprint() {
  std::size_t mappings = 0;
  if (FILE *maps = std::fopen("/proc/self/maps", "r")) {
    for (int c; (c = std::fgetc(maps)) != EOF;) mappings += c == '\n';
    std::fclose(maps);
  }
  // Stays -1 when the file cannot be opened or has no VmRSS line, since sscanf leaves it alone on
  // lines that do not match.
  long rss = -1;
  if (FILE *status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status)) std::sscanf(line, "VmRSS: %ld", &rss);
    std::fclose(status);
  }
  return {mappings, rss};
}

TEST(Module, LoadsAndUnloadsTwoThousandTimesLeavingNothingBehind) {
  char table_file[] = "/tmp/quorvin-module-XXXXXX";
  int fd = mkstemp(table_file);
  ASSERT_GE(fd, 0);
  const char text[] = ":ENGLISH:\nHello\n\n:TRANSLATED:\nBonjour\n\n";
  ASSERT_EQ(write(fd, text, sizeof text - 1), static_cast<ssize_t>(sizeof text - 1));
  close(fd);

  // One life of the module: load, look up, use, unload. The symbols are fetched again each time
  // because addresses from an earlier load mean nothing after dlclose.
  auto cycle = [&] {
    void *module = dlopen(QUORVIN_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!module) return false;
    auto **global = static_cast<TranslationTable **>(dlsym(module, "Quorvin_Global_Object"));
    auto create = reinterpret_cast<TranslationTable *(*)(const char *)>(dlsym(module, "QuorvinCreate"));
    auto find = reinterpret_cast<const char *(*)(const TranslationTable *, const char *)>(
        dlsym(module, "QuorvinFind"));
    auto destroy = reinterpret_cast<void (*)(TranslationTable *)>(dlsym(module, "QuorvinDestroy"));
    // A fresh load starts with no table, although the last one left one set.
    bool fresh = *global == nullptr;
    TranslationTable *table = create(table_file);
    bool found = std::string(find(table, "Hello")) == "Bonjour";
    *global = table;
    *global = nullptr;
    destroy(table);
    *global = reinterpret_cast<TranslationTable *>(1);
    // dlclose stands first in the && chain so that the module is unloaded even when one of the
    // other results is false.
    return dlclose(module) == 0 && fresh && found;
  };
  // Warm-up: one-time growth of the heap and the loader's own data happens before the baseline is
  // taken, not between the two measurements.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(cycle());
  auto [maps_before, rss_before] = ProcessFootprint();
  for (int i = 0; i < 2000; ++i) ASSERT_TRUE(cycle()) << "cycle " << i;
  auto [maps_after, rss_after] = ProcessFootprint();
  unlink(table_file);
  EXPECT_EQ(maps_after, maps_before);       // the module's mappings are gone
  EXPECT_LE(rss_after - rss_before, 1024);  // within 1 MB of resident memory
}

}  // namespace
