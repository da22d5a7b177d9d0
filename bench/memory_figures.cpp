/*
 * Takes a reading of heap and resident memory, then the growth from it to a later reading, and
 * splits one column of a tab-separated file into C strings. The caller reads the texts first, so
 * that their memory is in both readings and cancels out. The strings lie inside the block that was
 * read, so they last only while it stays unmoved.
 */
#include "memory_figures.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorvin::bench {
namespace {

double HeapInUse() {
  // uordblks leaves out chunks that malloc mapped on their own; hblkhd adds them.
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// A "kB" field of /proc/self/status, in bytes (read with a buffer on the
// stack: no allocation).
double StatusBytes(const char *field) {
  double bytes = 0;
  if (std::FILE *f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
      if (std::strncmp(line, field, n) == 0) {
        // strtod skips the blanks and stops at the unit: "VmRSS:  2048 kB" gives 2097152. A field
        // not found leaves 0.
        bytes = 1024.0 * std::strtod(line + n, nullptr);
        break;
      }
    }
    std::fclose(f);
  }
  return bytes;
}

// Makes VmHWM start again from VmRSS.
void ResetPeakResident() {
  if (std::FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// Undoes the .tsv escapes of the field [at, end) in place; returns its new end.
char *Unescape(char *at, char *end) {
  char *out = at;
  for (; at < end; ++at) {
    // A backslash that ends the field has nothing to escape and is kept.
    if (*at != '\\' || at + 1 == end) {
      *out++ = *at;
      continue;
    }
    switch (*++at) {
      case 't': *out++ = '\t'; break;
      case 'n': *out++ = '\n'; break;
      case 'r': *out++ = '\r'; break;
      default: *out++ = *at;
    }
  }
  return out;
}

}  // namespace

MemoryMark MarkMemory() {
  ResetPeakResident();
  return {HeapInUse(), StatusBytes("VmRSS:")};
}

TableMemory MemorySince(const MemoryMark &before) {
  TableMemory m;
  m.held = HeapInUse() - before.heap;
  m.resident = StatusBytes("VmRSS:") - before.resident;
  m.peak = StatusBytes("VmHWM:") - before.resident;
  return m;
}

void ReadEnglishTexts(const std::string &pairs_tsv, int field, EnglishTexts &out) {
  std::FILE *f = std::fopen(pairs_tsv.c_str(), "rb");
  if (!f) {
    std::fprintf(stderr, "quorvin_bench: cannot read %s (run bench/prepare_data.sh)\n", pairs_tsv.c_str());
    std::exit(2);
  }
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  out.block.resize(static_cast<std::size_t>(std::max(size, 0L)));
  out.block.resize(std::fread(out.block.data(), 1, out.block.size(), f));
  std::fclose(f);
  out.texts.reserve(static_cast<std::size_t>(std::count(out.block.begin(), out.block.end(), '\n')));
  char *line = out.block.data(), *end = line + out.block.size();
  while (line < end) {
    char *eol = std::find(line, end, '\n');
    char *at = line;
    // A line with too few tabs leaves `at` at eol + 1, so the test below drops it.
    for (int k = 0; k < field && at < eol; ++k) at = std::find(at, eol, '\t') + 1;
    if (at < eol) {
      char *stop = std::find(at, eol, '\t');
      *Unescape(at, stop) = '\0';
      out.texts.push_back(at);
    }
    line = eol + 1;
  }
}

}  // namespace quorvin::bench
