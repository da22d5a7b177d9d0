// Which translation libraries this build measures (QUORVIN_BENCH_QT,
// QUORVIN_BENCH_BOOST, set by bench/CMakeLists.txt when it finds them).
#include "library_peers.h"

#include <cstdio>

namespace quorvin::bench {

// An undefined macro counts as 0 in `#if`, so a build that sets neither prints both notes.
void NoteMissingLibraryPeers() {
#if !QUORVIN_BENCH_QT
  std::fprintf(stderr, "quorvin_bench: built without Qt 5: QTranslator is not measured\n");
#endif
#if !QUORVIN_BENCH_BOOST
  std::fprintf(stderr, "quorvin_bench: built without Boost.Locale: its message facet is not measured\n");
#endif
}

// With neither library built the body is empty, hence the unused markers.
void RegisterLibraryLookups([[maybe_unused]] const Catalogue &catalogue,
                            [[maybe_unused]] const std::string &data_dir) {
#if QUORVIN_BENCH_QT
  RegisterQtLookups(catalogue, data_dir);
#endif
#if QUORVIN_BENCH_BOOST
  RegisterBoostLookups(catalogue, data_dir);
#endif
}

#if !QUORVIN_BENCH_BOOST
// Lets callers link without Boost; the default `TableMemory` has `loaded` false.
TableMemory MeasureBoostMemory(const std::string &, const std::string &, const std::string &) { return {}; }
#endif

}  // namespace quorvin::bench
