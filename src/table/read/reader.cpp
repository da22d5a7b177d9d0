#include "table/read/reader.h"

#include <cstring>

#include "base/alloc.h"
#include "table/read/byte_classes.h"
#include "table/read/pseudo.h"
#include "table/read/unescape.h"

namespace quorvin {
namespace {

enum class Header { kNone, kEnglish, kTranslated, kOptions };

// The part of the current piece that counts: up to its first NUL.
std::size_t LineLength(const LineReader &lines) {
  if (lines.plain) return lines.length;
  const void *nul = std::memchr(lines.piece, '\0', lines.length);
  return nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - lines.piece)
             : lines.length;
}

bool StartsWithFolded(const char *line, std::size_t length, const char *prefix) {
  std::size_t n = std::strlen(prefix);
  if (length < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (LowerAsciiLetter(line[i]) != prefix[i]) return false;
  }
  return true;
}

// The headers differ in their second byte, which picks the one to compare.
Header HeaderOf(const char *line, std::size_t length) {
  if (length < 2 || line[0] != ':') return Header::kNone;
  switch (LowerAsciiLetter(line[1])) {
    case 'e':
      return StartsWithFolded(line, length, ":english:") ? Header::kEnglish : Header::kNone;
    case 't':
      return StartsWithFolded(line, length, ":translated:") ? Header::kTranslated : Header::kNone;
    case 'o':
      return StartsWithFolded(line, length, ":options:") ? Header::kOptions : Header::kNone;
    default:
      return Header::kNone;
  }
}

bool IsBlank(const char *line, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (!IsFileWhitespace(line[i])) return false;
  }
  return true;
}

// The observer's function is a tool's own. Clang's check of the type of a
// function called through a pointer lives in the C++ sanitizer runtime,
// which a C host does not link: the library leaves that call unchecked.
#if defined(__clang__)
#define QUORVIN_UNCHECKED_CALL __attribute__((no_sanitize("function")))
#else
#define QUORVIN_UNCHECKED_CALL
#endif

// Tells the observer, when there is one, what the reader has just done.
QUORVIN_UNCHECKED_CALL void Report(const LoadState &state, ReaderFact fact, const char *text = nullptr,
            std::size_t length = 0) {
  if (state.events) [[unlikely]] {
    state.events->report(state.events->context, state, {fact, text, length});
  }
}

void Report(const LoadState &state, ReaderFact fact, const BlockText &text) {
  Report(state, fact, text.present ? text.text() : nullptr, text.length());
}

bool NextLine(LoadState &state) {
  if (!ReadLine(state.lines)) {
    Report(state, ReaderFact::kEndOfFile);
    return false;
  }
  ++state.line_count;
  Report(state, ReaderFact::kLine, state.lines.piece, state.lines.length);
  return true;
}

void Discard(BlockText &text) {
  text.present = false;
  text.buffer.Clear();
}

// Discards the text and gives back its memory too.
void Free(BlockText &text) {
  text.present = false;
  text.buffer.Free();
}

// Reads the lines of one block into state.block: joined with single spaces,
// then unescaped. When memory runs short the block has no text, and the
// lines after the one that could not be stored are left to the header scan.
//
// A plain line (no backslash, and no line terminator but its final LF) is
// what the unescape step makes of it once that LF is gone, and no escape
// reaches across a line end into it. So plain lines are stored without their
// LF, and a block made only of plain lines skips the unescape step.
void ReadBlock(LoadState &state) {
  BlockText &block = state.block;
  Discard(block);
  bool all_plain = true;
  while (NextLine(state)) {
    const char *line = state.lines.piece;
    std::size_t length = LineLength(state.lines);
    if (IsBlank(line, length)) break;
    if (state.events && HeaderOf(line, length) != Header::kNone) {
      Report(state, ReaderFact::kHeaderAsText);
    }
    if (!state.lines.plain) {
      all_plain = false;
    } else if (line[length - 1] == '\n') {
      --length;
    }
    bool stored = (!block.present || block.buffer.Append(' ')) &&
                  block.buffer.Append(line, length) && block.buffer.Terminate();
    if (!stored) {
      Free(block);
      return;
    }
    block.present = true;
  }
  Report(state, ReaderFact::kBlockRead, block);
  if (block.present && !all_plain) block.buffer.Resize(UnescapeText(block.buffer.data(), block.length()));
}

bool CopyText(BlockText &to, const BlockText &from) {
  to.buffer.Clear();
  if (!to.buffer.Append(from.text(), from.length()) || !to.buffer.Terminate()) return false;
  to.present = true;
  return true;
}

}  // namespace

bool IsHeaderLine(const char *line, std::size_t length) { return HeaderOf(line, length) != Header::kNone; }

bool StartLoad(LoadState &state, std::FILE *file) {
  state.lines.file = file;
  state.lines.block = static_cast<unsigned char *>(Allocate(kReadBlockSize));
  return state.lines.block != nullptr;
}

void EndLoad(LoadState &state) {
  Release(state.lines.block);
  state.lines.block = nullptr;
  Free(state.pending_english);
  Free(state.block);
  Free(state.rewritten);
}

std::uint64_t LineNumber(const LoadState &state) { return state.line_count; }

bool ReadEntry(LoadState &state, EntryTexts &entry) {
  while (NextLine(state)) {
    switch (HeaderOf(state.lines.piece, LineLength(state.lines))) {
      case Header::kEnglish:
        Report(state, ReaderFact::kEnglishHeader);
        ReadBlock(state);
        if (state.pending_english.present) {
          Report(state, ReaderFact::kEnglishDropped, state.pending_english);
        }
        state.pending_english.buffer.Swap(state.block.buffer);
        state.pending_english.present = state.block.present;
        Discard(state.block);
        break;

      case Header::kTranslated: {
        Report(state, ReaderFact::kTranslatedHeader);
        ReadBlock(state);
        BlockText &translated = state.block;
        if (!state.pending_english.present) {
          Report(state, ReaderFact::kTranslationSkipped);
          Discard(translated);
          break;
        }
        if (!translated.present && !CopyText(translated, state.pending_english)) {
          // No memory for the copy: this pair is dropped, the load goes on.
          Free(translated);
          Discard(state.pending_english);
          break;
        }
        Report(state, ReaderFact::kTranslation, translated);
        if (state.option_flags) {
          ApplyOptions(translated, state.rewritten, state.option_flags, LineNumber(state));
        }
        // The pair leaves the load state: the caller copies it before the
        // next call, which starts by discarding both texts.
        state.pending_english.present = false;
        entry = {state.pending_english.text(), state.pending_english.length(),
                 translated.text(), translated.length()};
        return true;
      }

      case Header::kOptions:
        Report(state, ReaderFact::kOptionsHeader);
        ReadBlock(state);
        if (state.block.present) {
          state.option_flags |= ParseOptionKeywords(state.block.text(), state.block.length());
        }
        Discard(state.block);
        break;

      case Header::kNone:
        break;
    }
  }
  if (state.pending_english.present) {
    Report(state, ReaderFact::kEnglishDropped, state.pending_english);
  }
  Discard(state.pending_english);
  return false;
}

}  // namespace quorvin
