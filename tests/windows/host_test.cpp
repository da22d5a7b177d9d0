// A 32-bit Windows host of quorvin.dll: it loads the DLL by name, as an
// application does, resolves every export with GetProcAddress, and loads and
// unloads it many times to show that a load leaves nothing behind.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "quorvin.h"
#include "support/temp_file.h"

namespace quorvin::testing {
namespace {

constexpr const char kDll[] = "quorvin.dll";
constexpr const char kFile[] =
    ":ENGLISH:\n%1:s has %2:d files\n\n:TRANSLATED:\n%2:d fichiers pour %1:s\n\n"
    ":ENGLISH:\nHello\n\n:TRANSLATED:\nBonjour\n\n";

// Every name of quorvin.def.
constexpr const char *kExportNames[] = {"QuorvinCreate",
                                        "QuorvinCreateFromMemory",
                                        "QuorvinCreateForLanguages",
                                        "QuorvinCreateW",
                                        "QuorvinDestroy",
                                        "QuorvinFind",
                                        "QuorvinFindPlural",
                                        "QuorvinLanguage",
                                        "QuorvinFormat",
                                        "QuorvinFormatV",
                                        "QuorvinFormatFrom",
                                        "QuorvinFormatFromV",
                                        "QuorvinFormatPlural",
                                        "QuorvinFormatPluralV",
                                        "QuorvinFormatPluralFrom",
                                        "QuorvinFormatPluralFromV",
                                        "Quorvin_Global_Object"};

// The DLL's exports, typed as the header declares them.
struct Exports {
  decltype(&QuorvinCreate) create;
  decltype(&QuorvinDestroy) destroy;
  decltype(&QuorvinFind) find;
  decltype(&QuorvinFormat) format;
  decltype(&QuorvinFormatV) format_v;
  TranslationTable **global;
};

template <class T> T Resolve(HMODULE module, const char *name) {
  // Through void (*)(), the generic function pointer type, to the real one.
  return reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

Exports ResolveExports(HMODULE module) {
  return {Resolve<decltype(&QuorvinCreate)>(module, "QuorvinCreate"),
          Resolve<decltype(&QuorvinDestroy)>(module, "QuorvinDestroy"),
          Resolve<decltype(&QuorvinFind)>(module, "QuorvinFind"),
          Resolve<decltype(&QuorvinFormat)>(module, "QuorvinFormat"),
          Resolve<decltype(&QuorvinFormatV)>(module, "QuorvinFormatV"),
          reinterpret_cast<TranslationTable **>(GetProcAddress(module, "Quorvin_Global_Object"))};
}

bool Complete(const Exports &e) {
  return e.create && e.destroy && e.find && e.format && e.format_v && e.global;
}

int FormatV(const Exports &e, char *out, std::size_t size, const char *english, ...) {
  va_list args;
  va_start(args, english);
  int n = e.format_v(out, size, english, args);
  va_end(args);
  return n;
}

TEST(Host, LoadsByNameResolvesEveryExportAndFormatsThroughTheGlobalTable) {
  TempFile file(kFile);
  HMODULE module = LoadLibraryA(kDll);
  ASSERT_NE(module, nullptr) << "LoadLibraryA failed, error " << GetLastError();
  for (const char *name : kExportNames) EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
  Exports e = ResolveExports(module);
  ASSERT_TRUE(e.create && e.destroy && e.find && e.global);
  EXPECT_EQ(*e.global, nullptr);

  TranslationTable *table = e.create(file.path());
  ASSERT_NE(table, nullptr);
  EXPECT_STREQ(e.find(table, "Hello"), "Bonjour");

  ASSERT_NE(e.format, nullptr);
  ASSERT_NE(e.format_v, nullptr);
  char out[64];
  EXPECT_EQ(e.format(out, "%1:s has %2:d files", "Ann", 12), 16);
  EXPECT_STREQ(out, "Ann has 12 files");
  *e.global = table;
  EXPECT_EQ(e.format(out, "%1:s has %2:d files", "Ann", 12), 20);
  EXPECT_STREQ(out, "12 fichiers pour Ann");
  EXPECT_EQ(FormatV(e, out, 8, "%1:s has %2:d files", "Ann", 12), 20);
  EXPECT_STREQ(out, "12 fich");
  *e.global = nullptr;

  e.destroy(table);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandleA(kDll), nullptr) << "the DLL is still mapped";
}

TEST(Host, TranslationFileCanBeDeletedAsSoonAsCreateReturns) {
  TempFile file(kFile);
  // The check below means something only where an open file cannot be
  // deleted, as on Windows.
  std::FILE *held = std::fopen(file.path(), "rb");
  ASSERT_NE(held, nullptr);
  EXPECT_FALSE(DeleteFileA(file.path())) << "an open file could be deleted here";
  std::fclose(held);

  HMODULE module = LoadLibraryA(kDll);
  ASSERT_NE(module, nullptr) << "LoadLibraryA failed, error " << GetLastError();
  Exports e = ResolveExports(module);
  TranslationTable *table = e.create(file.path());
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(DeleteFileA(file.path())) << "error " << GetLastError();
  EXPECT_STREQ(e.find(table, "Hello"), "Bonjour");
  e.destroy(table);
  EXPECT_TRUE(FreeLibrary(module));
}

// What a load could leave behind that this process can see for itself:
// image mappings, committed private memory, and thread-local storage slots.
struct Footprint {
  std::size_t image_regions = 0;
  std::size_t private_bytes = 0;   // committed, counted by VirtualQuery
  std::size_t pagefile_usage = 0;  // as GetProcessMemoryInfo reports it
  DWORD free_tls_slot = 0;
};

Footprint Measure() {
  Footprint f;
  MEMORY_BASIC_INFORMATION region;
  for (const char *address = nullptr; VirtualQuery(address, &region, sizeof region) == sizeof region;
       address = static_cast<const char *>(region.BaseAddress) + region.RegionSize) {
    if (region.State != MEM_COMMIT) continue;
    if (region.Type == MEM_IMAGE) ++f.image_regions;
    if (region.Type == MEM_PRIVATE) f.private_bytes += region.RegionSize;
  }
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
    f.pagefile_usage = counters.PagefileUsage;
  }
  // The lowest free slot: a slot leaked by a load would move it.
  f.free_tls_slot = TlsAlloc();
  TlsFree(f.free_tls_slot);
  return f;
}

// One host's whole life with the DLL, from a copy of the translation file
// that is deleted as soon as the table is loaded. False on any misstep.
bool LoadUseAndUnload(const std::string &master, const std::string &copy) {
  if (!CopyFileA(master.c_str(), copy.c_str(), FALSE)) return false;
  HMODULE module = LoadLibraryA(kDll);
  if (!module) return false;
  Exports e = ResolveExports(module);
  // A fresh load starts with no table, although the last one left one set.
  bool ok = Complete(e) && *e.global == nullptr;
  TranslationTable *table = ok ? e.create(copy.c_str()) : nullptr;
  ok = ok && table && DeleteFileA(copy.c_str());
  ok = ok && std::string(e.find(table, "Hello")) == "Bonjour";
  if (ok) {
    *e.global = table;
    char out[64];
    e.format(out, "%1:s has %2:d files", "Ann", 12);
    *e.global = nullptr;
    e.destroy(table);
    *e.global = reinterpret_cast<TranslationTable *>(1);
  }
  return FreeLibrary(module) && ok && GetModuleHandleA(kDll) == nullptr;
}

TEST(Host, TwoThousandLoadsAndUnloadsLeaveNothingBehind) {
  constexpr int kWarmUp = 50, kCycles = 2000;
  // Room for memory that the loader and the heap keep once they have used it
  // (none was seen under Wine). A leak of 64 bytes a load would pass it
  // over the 2,000 loads, and a leaked table is far larger than that.
  constexpr std::size_t kTolerance = 64 * 1024;
  TempFile master(kFile);
  const std::string copy = (master.directory() / "copy.txt").string();

  for (int i = 0; i < kWarmUp; ++i) ASSERT_TRUE(LoadUseAndUnload(master.path(), copy)) << "warm-up " << i;
  Footprint before = Measure();
  for (int i = 0; i < kCycles; ++i) ASSERT_TRUE(LoadUseAndUnload(master.path(), copy)) << "cycle " << i;
  Footprint after = Measure();

  std::printf(
      "after %d cycles: image regions %zu -> %zu, committed private %zu -> %zu bytes, "
      "PagefileUsage %zu -> %zu bytes, lowest free TLS slot %lu -> %lu\n",
      kCycles, before.image_regions, after.image_regions, before.private_bytes, after.private_bytes,
      before.pagefile_usage, after.pagefile_usage, static_cast<unsigned long>(before.free_tls_slot),
      static_cast<unsigned long>(after.free_tls_slot));
  EXPECT_EQ(after.image_regions, before.image_regions);
  EXPECT_EQ(after.free_tls_slot, before.free_tls_slot);
  EXPECT_LE(after.private_bytes, before.private_bytes + kTolerance);
  EXPECT_LE(after.pagefile_usage, before.pagefile_usage + kTolerance);
}

}  // namespace
}  // namespace quorvin::testing
