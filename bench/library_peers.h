// The translation libraries that quorvin's lookups are also measured
// against, each compiled in when CMake finds it: Qt 5's QTranslator, reading
// the catalogue that lconvert made into a .qm (DIR/qm/DOMAIN.qm), and
// Boost.Locale's message facet, reading the .mo that dgettext reads. Both
// are asked with the gettext spelling of the texts, which their files hold.
#pragma once

#include <string>

#include "benchmarks.h"
#include "catalogue.h"

namespace quorvin::bench {

// Says on stderr which of the peers this build lacks.
void NoteMissingLibraryPeers();

// Loads the catalogue into every peer that was built, checks that each finds
// every pair's translation and answers no missing text (exits otherwise),
// warming it in the file's order, and registers find/hit|miss/qt|boost/LABEL.
// The loaded catalogues live for the rest of the run.
void RegisterLibraryLookups(const Catalogue &catalogue, const std::string &data_dir);

// What Boost.Locale holds for the catalogue `domain` once it has made the
// locale and looked up every English text of `pairs_tsv` (each answer read),
// as MeasureTableMemory measures quorvin; loaded is false in a build
// without Boost.Locale.
TableMemory MeasureBoostMemory(const std::string &data_dir, const std::string &domain,
                               const std::string &pairs_tsv);

// Each peer's own part of RegisterLibraryLookups, where it is built.
void RegisterQtLookups(const Catalogue &catalogue, const std::string &data_dir);
void RegisterBoostLookups(const Catalogue &catalogue, const std::string &data_dir);

}  // namespace quorvin::bench
