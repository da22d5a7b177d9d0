// The benchmark families, each registered per catalogue. Names read
// KIND/SUBJECT/SIZE, as find/hit/dgettext/100000 or load/floor/line50m, which
// scripts/bench.sh pairs into ratios.
#pragma once

#include <string>

#include "catalogue.h"
#include "peers.h"
#include "quorvin.h"

namespace quorvin::bench {

// One catalogue loaded for lookups into each peer.
struct LookupSubjects {
  const Catalogue *catalogue;
  const TranslationTable *table;
  const HashMap *map;
};

// QuorvinFind against dgettext and the hash map, hits and misses.
void RegisterLookups(const LookupSubjects &subjects);
// QuorvinCreate against reading the same file with fgets.
void RegisterLoads(const Catalogue &catalogue);
// A language of two layers, the catalogue's file cut in two (written under
// DIR/layers/LABEL), against the load of the one file.
void RegisterLayeredLoads(const Catalogue &catalogue, const std::string &data_dir);
// The same for the hostile shapes in DIR/hostile, when they are there.
void RegisterHostileLoads(const std::string &data_dir);
// The bytes that loading the file at `path` and looking up every English
// text of `pairs_tsv` leave held and resident, and the most that it had
// resident at once.
struct TableMemory {
  double held = 0, resident = 0, peak = 0;
  bool loaded = false;
};
TableMemory MeasureTableMemory(const std::string &path, const std::string &pairs_tsv);
// Reports a subject's figures (memory/SUBJECT/LABEL: quorvin, boost)
// against the bytes of the catalogue's texts.
void RegisterMemory(const Catalogue &catalogue, const TableMemory &memory, const std::string &subject);
// QuorvinFormat against snprintf of dgettext's translation, and plain
// snprintf; designates the table for QuorvinFormat.
void RegisterFormatting(const LookupSubjects &subjects);

}  // namespace quorvin::bench
