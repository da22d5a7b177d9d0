// The reader's one way into the bytes of a translation file. Every read of a
// load goes through ReadFileBytes, so that a test build can make the k-th
// read fail (tests/support/fault_read.cpp), as base/alloc.h lets it fail an
// allocation. The shipped library and the tool link file_read.cpp: fread.
//
// A read that gives no bytes, at the end of the file or through a read
// error, ends the file there (line_reader.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace quorvin {

// fread-like: reads up to `size` bytes of `file` into `into`; the count read.
std::size_t ReadFileBytes(std::FILE *file, void *into, std::size_t size);

// Moves the read position to `offset` from the start of the file (which is
// a regular file); false when it cannot.
bool SeekFileBytes(std::FILE *file, std::uint64_t offset);

}  // namespace quorvin
