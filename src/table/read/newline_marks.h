// The line feeds of a block of bytes as a bitmap: bit i % 64 of word i / 64
// is set when byte i is an LF. The line reader marks each block it reads, so
// that a line's end is found by a look at one word rather than by a scan.
//
// Three ways to mark, each built wherever its instructions exist, with the
// same result: bytes one at a time (anywhere), eight bytes per word
// arithmetic (little-endian targets), and 16 bytes per SSE2 compare (x86:
// always on x86-64; on 32-bit x86, such as the DLL's, built for SSE2 alone
// and used only when the processor has it, so that the DLL still runs on one
// without). MarkNewlines is the fastest of those that the build and the
// processor have.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
# define QUORVIN_NEWLINES_SSE2 1
#elif defined(__i386__) && defined(__GNUC__)
# define QUORVIN_NEWLINES_SSE2 1
# define QUORVIN_NEWLINES_SSE2_IF_PRESENT 1  // chosen when the processor has it
#endif
#define QUORVIN_NEWLINES_WORDS (std::endian::native == std::endian::little)

namespace quorvin {

// Each writes the words 0 to (size + 63) / 64 - 1 of `bits`; the bits past
// `size` in the last word are zero.
void MarkNewlinesBytewise(const unsigned char *bytes, std::size_t size, std::uint64_t *bits);
void MarkNewlinesWords(const unsigned char *bytes, std::size_t size,
                       std::uint64_t *bits);  // little-endian only
#if defined(QUORVIN_NEWLINES_SSE2)
void MarkNewlinesSse2(const unsigned char *bytes, std::size_t size, std::uint64_t *bits);
#endif

inline void MarkNewlines(const unsigned char *bytes, std::size_t size, std::uint64_t *bits) {
#if defined(QUORVIN_NEWLINES_SSE2_IF_PRESENT)
  // One test of the processor's features (read by the compiler's runtime
  // when the module starts) per read block.
  if (__builtin_cpu_supports("sse2")) {
    MarkNewlinesSse2(bytes, size, bits);
  } else {
    MarkNewlinesWords(bytes, size, bits);
  }
#elif defined(QUORVIN_NEWLINES_SSE2)
  MarkNewlinesSse2(bytes, size, bits);
#else
  if constexpr (QUORVIN_NEWLINES_WORDS) {
    MarkNewlinesWords(bytes, size, bits);
  } else {
    MarkNewlinesBytewise(bytes, size, bits);
  }
#endif
}

}  // namespace quorvin
