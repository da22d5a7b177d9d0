// The translation file reader: turns the file's blocks into (English,
// translated) pairs, one pair per ReadEntry call.
//
//   :ENGLISH:      opens an English block
//   :TRANSLATED:   opens the translated block of the last English one
//   :OPTIONS:      opens a block of pseudo-translation keywords
//
// Headers are recognised by their first bytes, letters A to Z in any case;
// a block runs to its first blank line or the end of the file, and its lines
// are joined with one space and unescaped. Lines that fit no rule are
// skipped; nothing is ever reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "table/read/block_text.h"
#include "table/read/line_reader.h"
#include "table/read/options.h"
#include "table/read/reader_events.h"

namespace quorvin {

struct LoadState {
  LineReader lines;
  BlockText pending_english;   // the last English block not yet paired
  BlockText block;             // the block being read
  BlockText rewritten;         // scratch for pseudo-translation
  OptionFlags option_flags = 0;
  std::uint64_t line_count = 0;  // lines read so far; never wraps in practice
  ReaderEvents *events = nullptr;  // an observer of the reader; none in the library
};

// A pair returned by ReadEntry. Its texts live in the load state and stay
// valid until the next ReadEntry call.
struct EntryTexts {
  const char *english;
  std::size_t english_length;
  const char *translated;
  std::size_t translated_length;
};

// Prepares a load of `file`; false when the read buffer cannot be allocated.
bool StartLoad(LoadState &state, std::FILE *file);
// Releases what the load state still holds (the file stays open).
void EndLoad(LoadState &state);

// Reads lines until one pair is complete. False at the end of the file.
// When memory runs short for a pair (a block that cannot be collected, or
// the copy of its English text for an empty translated block), that pair is
// dropped and the reading goes on.
bool ReadEntry(LoadState &state, EntryTexts &entry);

// The number of the line read last; the first line of the file is line 1.
std::uint64_t LineNumber(const LoadState &state);

// Whether a line of `length` bytes opens a block (reads as one of the three
// headers). Files written for the reader guard their text lines with it.
bool IsHeaderLine(const char *line, std::size_t length);

}  // namespace quorvin
