// Arbitrary bytes as a translation file: the table must be the one the
// reference reading gives, sorted by unsigned bytes with each English text
// once, and every stored text must be found again.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "quorvin.h"
#include "support/reference_reader.h"
#include "support/table_pairs.h"

namespace {

void Check(bool ok, const char *what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace quorvin::testing;
  // The file lives in memory; the library opens it by name like any other.
  static int fd = memfd_create("lang.txt", 0);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  Check(fd >= 0 && ftruncate(fd, 0) == 0 && pwrite(fd, data, size, 0) == static_cast<ssize_t>(size),
        "memfd");

  TranslationTable *table = QuorvinCreate(path.c_str());
  Check(table != nullptr, "a readable file gives a table");
  const std::string file(reinterpret_cast<const char *>(data), size);
  Pairs pairs = TablePairs(table);
  Check(pairs == ReferenceLoad(file), "the table is the reference table");
  for (std::size_t i = 1; i < pairs.size(); ++i) Check(pairs[i - 1].first < pairs[i].first, "sorted, unique");
  std::set<std::string> keys;
  for (const auto &pair : pairs) keys.insert(pair.first);
  for (const auto &[english, translated] : pairs) {
    Check(QuorvinFind(table, english.c_str()) == translated, "a stored text is found");
    std::string longer = english + "\x01";
    if (!keys.count(longer)) {
      Check(QuorvinFind(table, longer.c_str()) == longer.c_str(), "a missing text answers itself");
    }
  }
  QuorvinDestroy(table);
  return 0;
}
