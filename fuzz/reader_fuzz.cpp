// Arbitrary bytes as a translation file: the table must be the one the
// reference reading gives, sorted by unsigned bytes with each English text
// once, and every stored text must be found again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "fuzz_support.h"
#include "quorvin.h"
#include "support/reference_reader.h"
#include "support/table_pairs.h"

namespace {

using quorvin::fuzzing::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace quorvin::testing;
  TranslationTable *table = QuorvinCreate(quorvin::fuzzing::InMemoryFile(data, size));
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
