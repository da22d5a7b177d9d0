// The shared library seen from outside: its dynamic symbols, its
// dependencies, and loading it by name as a host does.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "quorvin.h"

namespace {

const std::set<std::string> kExports = {"QuorvinCreate", "QuorvinDestroy", "QuorvinFind",
                                        "QuorvinFormat", "QuorvinFormatV", "Quorvin_Global_Object"};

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
  std::istringstream lines(Output(std::string(QUORVIN_NM) + " -D --defined-only --format=posix " +
                               QUORVIN_LIBRARY_PATH));
  std::set<std::string> defined;
  std::string name, kind, rest;
  while (lines >> name >> kind && std::getline(lines, rest)) {
    // The version node itself appears as an absolute symbol.
    if (kind != "A") defined.insert(name.substr(0, name.find('@')));
  }
  EXPECT_EQ(defined, kExports);
}

TEST(Module, NeedsNoCxxRuntime) {
  std::string dynamic = Output(std::string(QUORVIN_READELF) + " -d " + QUORVIN_LIBRARY_PATH);
  EXPECT_NE(dynamic.find("(SONAME)"), std::string::npos) << dynamic;
  EXPECT_EQ(dynamic.find("libstdc++"), std::string::npos) << dynamic;
  EXPECT_EQ(dynamic.find("libgcc_s"), std::string::npos) << dynamic;
}

TEST(Module, LoadsResolvesEveryNameAndStartsWithNoTable) {
  void *module = dlopen(QUORVIN_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  for (const std::string &name : kExports) EXPECT_NE(dlsym(module, name.c_str()), nullptr) << name;
  auto **global = static_cast<TranslationTable **>(dlsym(module, "Quorvin_Global_Object"));
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(*global, nullptr);
  auto format = reinterpret_cast<int (*)(char *, const char *, ...)>(dlsym(module, "QuorvinFormat"));
  char out[64];
  EXPECT_EQ(format(out, "%1:s has %2:d", "Ann", 3), 9);
  EXPECT_STREQ(out, "Ann has 3");
  EXPECT_EQ(dlclose(module), 0);
}

}  // namespace
