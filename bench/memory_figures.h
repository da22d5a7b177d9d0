// What a process holds: the C heap's bytes in use and its resident memory,
// read before and after a load, and the English texts that the memory
// figures look up, read without freeing memory that a load could reuse.
#pragma once

#include <string>
#include <vector>

#include "benchmarks.h"

namespace quorvin::bench {

struct MemoryMark {
  double heap = 0, resident = 0;
};

// Starts the peak over (VmHWM from VmRSS) and notes the heap and VmRSS.
MemoryMark MarkMemory();

// The growth since `before`: held (mallinfo2), resident (VmRSS), peak
// (VmHWM less VmRSS before).
TableMemory MemorySince(const MemoryMark &before);

// The English texts of a catalogue's pairs.tsv, field `field` (0: quorvin's
// spelling, 2: gettext's), in the file's order. The file is read into one
// block whose size is known beforehand and split where it lies, so that the
// reading frees nothing that a load measured after it could reuse.
struct EnglishTexts {
  std::string block;
  std::vector<const char *> texts;
};
void ReadEnglishTexts(const std::string &pairs_tsv, int field, EnglishTexts &out);

}  // namespace quorvin::bench
