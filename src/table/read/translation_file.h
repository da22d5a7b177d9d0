// Opening a translation file for a load: regular files only.
//
// A load reads its file to the end, so a FIFO without a writer (whose open
// would block), a device such as /dev/zero (endless), a socket or a
// directory would keep QuorvinCreate from returning, or give an empty table
// for no file at all. The file is opened without blocking and refused unless
// it is a regular file (on Windows: a disk file, so CON, NUL and pipes are
// refused too). It is shared with other readers and writers, and may be
// renamed or deleted while it is open.
#pragma once

#include <cstdint>
#include <cstdio>

namespace quorvin {

// The file named `name` open for reading in binary mode, and its size in
// bytes in `*size`; null when it cannot be opened or is not a regular file.
std::FILE *OpenTranslationFile(const char *name, std::uint64_t *size);

#if defined(_WIN32)
// The same for a wide-character name, which may hold characters that the
// ANSI code page lacks.
std::FILE *OpenTranslationFileW(const wchar_t *name, std::uint64_t *size);
#endif

}  // namespace quorvin
