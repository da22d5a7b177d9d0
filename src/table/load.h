// Loading a table: from one translation file, from bytes in memory, or from
// several files layered into one table (QuorvinCreateForLanguages).
//
// Layers are read in order, least specific first, each as a file alone is
// read: with a load state of its own, so that its line numbers and its
// options apply within it and never in another layer. Their pairs go into
// one table, where the rule that the last pair of an English text wins
// holds across layers too, so a later layer wins message by message. The
// plural rule is that of the last layer with a rule block that has text,
// read as that file alone would read it (the default rule without one), and
// the code page that of the last layer that names one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "quorvin.h"

namespace quorvin {

// One layer: an open file, which the load closes, or, when `file` is null,
// `size` bytes at `bytes`, which stay the caller's and are not kept.
struct TableSource {
  std::FILE *file;
  const char *bytes;
  std::uint64_t size;  // of the file, or of the bytes
};

// Loads sources[0, count) into a new table that records `language` (null
// for none; at most kMaxLanguageName bytes) as the one it was loaded for.
// Closes every file, whatever the outcome. Null when memory for the table,
// or for reading any of the sources, runs short.
TranslationTable *CreateTable(const TableSource *sources, std::size_t count, const char *language);

}  // namespace quorvin
