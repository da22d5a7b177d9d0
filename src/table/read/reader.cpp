#include "table/read/reader.h"

#include <cstring>

#include "base/alloc.h"
#include "base/message_key.h"
#include "table/read/byte_classes.h"
#include "table/read/pseudo.h"
#include "table/read/unescape.h"

namespace quorvin {
namespace {

// The part of the current piece that counts: up to its first NUL.
std::size_t LineLength(const LineReader &lines) {
  if (lines.plain) return lines.length;
  const void *nul = std::memchr(lines.piece, '\0', lines.length);
  return nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - lines.piece) : lines.length;
}

bool StartsWithFolded(const char *line, std::size_t length, const char *prefix) {
  std::size_t n = std::strlen(prefix);
  if (length < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (LowerAsciiLetter(line[i]) != prefix[i]) return false;
  }
  return true;
}

// The headers differ in the byte after their colon, which picks the one to
// compare; the plural headers, and the context and code-page ones, which
// share theirs, are tested one after the other. `name` is the line after
// that colon (and after the plus sign of a joined header).
Header HeaderNamed(const char *name, std::size_t length) {
  if (length < 1) return Header::kNone;
  switch (LowerAsciiLetter(name[0])) {
    case 'c':
      if (StartsWithFolded(name, length, "context:")) return Header::kContext;
      return StartsWithFolded(name, length, "charset:") ? Header::kCharset : Header::kNone;
    case 'e': return StartsWithFolded(name, length, "english:") ? Header::kEnglish : Header::kNone;
    case 't': return StartsWithFolded(name, length, "translated:") ? Header::kTranslated : Header::kNone;
    case 'o': return StartsWithFolded(name, length, "options:") ? Header::kOptions : Header::kNone;
    case 'p':
      if (StartsWithFolded(name, length, "plural:")) return Header::kPlural;
      return StartsWithFolded(name, length, "plural-forms:") ? Header::kPluralForms : Header::kNone;
    default: return Header::kNone;
  }
}

HeaderLine HeaderOf(const char *line, std::size_t length) {
  if (length < 2 || line[0] != ':') return {};
  const bool joined = line[1] == '+';
  const std::size_t skip = joined ? 2 : 1;
  return {HeaderNamed(line + skip, length - skip), joined};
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
# define QUORVIN_UNCHECKED_CALL __attribute__((no_sanitize("function")))
#else
# define QUORVIN_UNCHECKED_CALL
#endif

// Tells the observer, when there is one, what the reader has just done.
QUORVIN_UNCHECKED_CALL void Report(const LoadState &state, ReaderFact fact, const char *text = nullptr,
                                   std::size_t length = 0) {
  if (state.events) [[unlikely]] {
    state.events->report(state.events->context, state, {fact, text, length});
  }
}

void Report(const LoadState &state, ReaderFact fact, const BlockText &text) {
  if (state.events) [[unlikely]]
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

// Reads the lines of one block into `block`: joined with single spaces,
// then unescaped. False when memory runs short: the block then has no text,
// and the lines after the one that could not be stored are left to the
// header scan.
//
// A plain line (no backslash, and no line terminator but its final LF) is
// what the unescape step makes of it once that LF is gone, and no escape
// reaches across a line end into it. So plain lines are stored without their
// LF, and a block made only of plain lines skips the unescape step.
//
// The lines of a block whose header is joined (state.header.joined) follow
// each other with nothing between them; a line keeps its LF all the same
// until the unescape step, so no escape reaches across a line end there
// either.
bool ReadBlock(LoadState &state, BlockText &block) {
  Discard(block);
  bool all_plain = true;
  while (NextLine(state)) {
    const char *line = state.lines.piece;
    std::size_t length = LineLength(state.lines);
    if (IsBlank(line, length)) break;
    if (state.events && HeaderOf(line, length).kind != Header::kNone) {
      Report(state, ReaderFact::kHeaderAsText);
    }
    if (!state.lines.plain) {
      all_plain = false;
    } else if (line[length - 1] == '\n') {
      --length;
    }
    const bool joined = !block.present || state.header.joined;
    bool stored =
        (joined || block.buffer.Append(' ')) && block.buffer.Append(line, length) && block.buffer.Terminate();
    if (!stored) {
      Free(block);
      return false;
    }
    block.present = true;
  }
  Report(state, ReaderFact::kBlockRead, block);
  if (block.present && !all_plain) block.buffer.Resize(UnescapeText(block.buffer.data(), block.length()));
  return true;
}

bool CopyText(BlockText &to, const char *text, std::size_t length) {
  to.buffer.Clear();
  if (!to.buffer.Append(text, length) || !to.buffer.Terminate()) return false;
  to.present = true;
  return true;
}

bool CopyText(BlockText &to, const BlockText &from) { return CopyText(to, from.text(), from.length()); }

// A copy of the English text of the key `key`: what an empty translated
// block shows, never the context.
bool CopyEnglishOf(BlockText &to, const BlockText &key) {
  const char *english = EnglishOfKey(key.text(), key.length());
  return CopyText(to, english, key.length() - static_cast<std::size_t>(english - key.text()));
}

// Moves the text of `from` into `to`, keeping both buffers for reuse.
void MoveText(BlockText &to, BlockText &from) {
  to.buffer.Swap(from.buffer);
  to.present = from.present;
  Discard(from);
}

// The code page that a file of these facts is in: that of its code-page
// block's text, else UTF-8 after a byte order mark, else single-byte.
CodePage CodePageOf(const BlockText &charset, bool byte_order_mark) {
  if (charset.present && charset.length() > 0) return CodePageNamed(charset.text(), charset.length());
  return byte_order_mark ? CodePage{CodePageKind::kUtf8, nullptr} : CodePage{};
}

void ApplyOptionsInForce(LoadState &state, BlockText &text) {
  if (!state.option_flags) return;
  if (state.code_page_stale) {
    state.code_page = CodePageOf(state.charset, state.lines.byte_order_mark);
    state.code_page_stale = false;
  }
  ApplyOptions(text, state.rewritten, state.option_flags, LineNumber(state), state.code_page);
}

// The header of the next line, or of the header line that the last pair's
// forms ended at, into state.header; false at the end of the file.
bool NextHeader(LoadState &state) {
  if (state.pending_header.kind != Header::kNone) {
    state.header = state.pending_header;
    state.pending_header = {};
    return true;
  }
  if (!NextLine(state)) return false;
  state.header = HeaderOf(state.lines.piece, LineLength(state.lines));
  return true;
}

void ReportHeader(const LoadState &state, Header header) {
  if (!state.events) [[likely]]
    return;
  switch (header) {
    case Header::kContext: return Report(state, ReaderFact::kContextHeader);
    case Header::kEnglish: return Report(state, ReaderFact::kEnglishHeader);
    case Header::kTranslated: return Report(state, ReaderFact::kTranslatedHeader);
    case Header::kOptions: return Report(state, ReaderFact::kOptionsHeader);
    case Header::kPlural: return Report(state, ReaderFact::kPluralHeader);
    case Header::kPluralForms: return Report(state, ReaderFact::kPluralFormsHeader);
    case Header::kCharset: return Report(state, ReaderFact::kCharsetHeader);
    case Header::kNone: return;
  }
}

// What an empty plural block shows: the English plural, or the English
// text when the file gives none.
bool CopyPluralFallback(const LoadState &state, BlockText &form) {
  return state.english_plural.present ? CopyText(form, state.english_plural)
                                      : CopyEnglishOf(form, state.pending_english);
}

// The forms of the pair being completed, as ReadPluralForms reads them.
struct PairForms {
  std::size_t count = 1;      // the translation and the plural forms kept so far
  bool closed = false;        // the pair has its most forms: later plural blocks are left out
  bool spoiled = false;       // memory ran short for a form: the pair is left out
  bool untranslated = false;  // every block so far was empty
};

// A plural block after the pair's translated block: the pair's next form.
// An empty one is a copy of the English plural, or of the English text when
// the file gives none. When the pair has its most forms, the block is left
// out (and so are the pair's later ones, which then cannot keep their
// places). When memory runs short for the block or its copy, the whole pair
// is left out: a pair is never kept with English in the place of a form.
void ReadPluralForm(LoadState &state, PairForms &pair) {
  pair.closed = pair.closed || pair.count == kMaxPluralForms;
  const bool kept = !pair.closed && !pair.spoiled;
  BlockText &form = kept ? state.plural_forms[pair.count - 1] : state.dropped_form;
  const bool read = ReadBlock(state, form);
  if (!kept) {
    if (pair.closed && !pair.spoiled) Report(state, ReaderFact::kPluralFormDropped);
    Discard(form);
    return;
  }
  if (form.present) pair.untranslated = false;
  if (!read || (!form.present && !CopyPluralFallback(state, form))) {
    pair.spoiled = true;
    Discard(form);
    return;
  }
  Report(state, ReaderFact::kPluralForm, form);
  ApplyOptionsInForce(state, form);
  ++pair.count;
}

// Reads the plural blocks that follow a pair's translated block, with only
// comment lines between; the first other header ends them and is left for
// the next ReadEntry call.
void ReadPluralForms(LoadState &state, PairForms &pair) {
  while (NextLine(state)) {
    const HeaderLine header = HeaderOf(state.lines.piece, LineLength(state.lines));
    if (header.kind == Header::kNone) continue;  // a comment line
    if (header.kind != Header::kPlural) {
      state.pending_header = header;
      break;
    }
    state.header = header;
    Report(state, ReaderFact::kPluralHeader);
    ReadPluralForm(state, pair);
  }
}

// --- One step per header kind ------------------------------------------------

// Memory ran short for a block of the pair being read: the English text
// waiting for its translation goes, with its English plural, and the
// pair's later blocks attach to nothing.
void DropPendingPair(LoadState &state) {
  Discard(state.pending_english);
  Discard(state.english_plural);
}

// An English text still waiting for its translated block is dropped, and so
// is its English plural: a new message begins.
void DropPendingEnglish(LoadState &state) {
  if (state.pending_english.present) {
    Report(state, ReaderFact::kEnglishDropped, state.pending_english);
  }
  Discard(state.pending_english);
  Discard(state.english_plural);
}

// A waiting context goes to no English text: a block other than an English
// one comes after it.
void DropContext(LoadState &state) {
  if (state.pending_context.present) Report(state, ReaderFact::kContextDropped, state.pending_context);
  Discard(state.pending_context);
  state.context_lost = false;
}

// :CONTEXT: starts a new message; its text waits for the English block after
// it, and replaces a context that still waits. A block without text gives
// the empty context. When memory runs short, the message is dropped: its
// English block must not be keyed without its context.
void ReadContext(LoadState &state) {
  DropPendingEnglish(state);
  DropContext(state);
  BlockText &context = state.pending_context;
  state.context_lost = !ReadBlock(state, context) || (!context.present && !CopyText(context, "", 0));
  if (state.context_lost) {
    Free(context);
    Report(state, ReaderFact::kContextLost);
    return;
  }
  Report(state, ReaderFact::kContext, context);
}

// The key of the English text in state.block with the waiting context:
// context, 0x04, English text, built in the context's buffer and moved into
// state.block. False when memory runs short.
bool JoinKey(LoadState &state) {
  BlockText &key = state.pending_context;
  if (!key.buffer.Append(kContextSeparator) || !key.buffer.Append(state.block.text(), state.block.length()) ||
      !key.buffer.Terminate()) {
    return false;
  }
  MoveText(state.block, key);
  return true;
}

// :ENGLISH: the block waits for its translated block, keyed with the context
// that waits for it, if one does; an English block still waiting is dropped,
// and so is its English plural. (An English block that memory runs short for
// has no text: nothing waits then.)
void ReadEnglish(LoadState &state) {
  (void)ReadBlock(state, state.block);
  DropPendingEnglish(state);
  const bool with_context = state.pending_context.present || state.context_lost;
  if (with_context && state.block.present) {
    if (state.context_lost || !JoinKey(state)) {
      if (!state.context_lost) Report(state, ReaderFact::kContextLost);
      Free(state.pending_context);
      Discard(state.block);
    }
    state.context_lost = false;
  }
  DropContext(state);
  MoveText(state.pending_english, state.block);
}

// :PLURAL: before a translated block: the English plural of the waiting
// English block (a later one replaces it), or nothing without one. (After a
// translated block, ReadPluralForms reads the plural blocks as forms.) When
// memory runs short for it, the pair is left out.
void ReadEnglishPlural(LoadState &state) {
  if (!ReadBlock(state, state.block)) {
    DropPendingPair(state);
    return;
  }
  if (!state.pending_english.present) {
    Report(state, ReaderFact::kPluralSkipped);
    Discard(state.block);
    return;
  }
  Report(state, ReaderFact::kEnglishPlural, state.block);
  MoveText(state.english_plural, state.block);
}

// The pair leaves the load state: the caller copies it before the next
// call, which starts by discarding its texts.
void HandOutPair(LoadState &state, const PairForms &pair, EntryTexts &entry) {
  state.pending_english.present = false;
  const BlockText &translated = state.block;
  const BlockText &plural = state.english_plural;
  entry = {state.pending_english.text(),
           state.pending_english.length(),
           translated.text(),
           translated.length(),
           state.plural_forms,
           pair.count,
           plural.present ? plural.text() : nullptr,
           plural.present ? plural.length() : 0,
           pair.untranslated};
  state.english_plural.present = false;
}

// :TRANSLATED: completes the pair of the waiting English block, with the
// plural blocks that follow; an empty block is a copy of the English text.
// True when a pair is handed out in `entry`. When memory runs short for
// the block, for the copy, or for any of the pair's forms, the pair is left
// out and the load goes on.
bool ReadTranslation(LoadState &state, EntryTexts &entry) {
  const bool read = ReadBlock(state, state.block);
  BlockText &translated = state.block;
  if (!state.pending_english.present) {
    Report(state, ReaderFact::kTranslationSkipped);
    Discard(translated);
    return false;
  }
  PairForms pair;
  pair.untranslated = !translated.present;
  if (!read || (!translated.present && !CopyEnglishOf(translated, state.pending_english))) {
    Free(translated);
    DropPendingPair(state);
    return false;
  }
  Report(state, ReaderFact::kTranslation, translated);
  ApplyOptionsInForce(state, translated);
  ReadPluralForms(state, pair);
  if (pair.spoiled) {
    DropPendingPair(state);
    return false;
  }
  HandOutPair(state, pair, entry);
  return true;
}

// Reads the lines of a block without keeping them.
void SkipBlock(LoadState &state) {
  while (NextLine(state)) {
    if (IsBlank(state.lines.piece, LineLength(state.lines))) break;
  }
}

// Reads the rest of the file ahead, as the header scan would read it, for
// its last code-page block, which then holds the code page for every
// rewrite; the load goes on where it was. Without the memory to read ahead,
// or to hold that block's text, the code page stays the one known so far,
// and a later code-page block changes it for the pairs after that block.
void ReadAheadForCharset(LoadState &state) {
  state.looked_ahead = true;
  LoadState ahead;
  ahead.lines.block = static_cast<unsigned char *>(Allocate(kReadBlockSize));
  if (!ahead.lines.block) return;
  StartAhead(ahead.lines, state.lines);
  bool found = false, held = true;
  while (held && NextLine(ahead)) {
    ahead.header = HeaderOf(ahead.lines.piece, LineLength(ahead.lines));
    if (ahead.header.kind == Header::kNone) continue;
    if (ahead.header.kind != Header::kCharset) {
      SkipBlock(ahead);
      continue;
    }
    held = ReadBlock(ahead, ahead.charset);
    found = true;
  }
  ResumeAfterAhead(state.lines, ahead.lines);
  if (held) {
    if (found) MoveText(state.charset, ahead.charset);
    state.code_page = CodePageOf(state.charset, state.lines.byte_order_mark);
    state.code_page_stale = false;
    state.code_page_final = true;
  }
  EndLoad(ahead);
}

// :OPTIONS: its keywords apply to every translation after it.
void ReadOptionsBlock(LoadState &state) {
  (void)ReadBlock(state, state.block);
  if (state.block.present) {
    state.option_flags |= ParseOptionKeywords(state.block.text(), state.block.length());
  }
  Discard(state.block);
  constexpr OptionFlags kByCodePage = OPT_ELBONIAN | OPT_XTDELBON | OPT_STARS;
  if ((state.option_flags & kByCodePage) && !state.looked_ahead) ReadAheadForCharset(state);
}

// :CHARSET: the last one of the file names its code page.
void ReadCharset(LoadState &state) {
  (void)ReadBlock(state, state.block);
  Report(state, ReaderFact::kCharset, state.block);
  MoveText(state.charset, state.block);
  if (!state.code_page_final) state.code_page_stale = true;
}

// :PLURAL-FORMS: the last one of the file holds the table's rule.
void ReadPluralRule(LoadState &state) {
  state.plural_rule_lost = !ReadBlock(state, state.block);
  Report(state, ReaderFact::kPluralRule, state.block);
  MoveText(state.plural_rule, state.block);
  state.plural_rule_read = true;
}

// The end of the file: an English block still waiting has no translation,
// and a context still waiting no English block.
void ReadEndOfFile(LoadState &state) {
  DropPendingEnglish(state);
  DropContext(state);
}

}  // namespace

bool IsHeaderLine(const char *line, std::size_t length) {
  return HeaderOf(line, length).kind != Header::kNone;
}

const char *DeclaredCharset(const LoadState &state, std::size_t *length) {
  if (state.charset.present && state.charset.length() > 0) {
    *length = state.charset.length();
    return state.charset.text();
  }
  if (!state.lines.byte_order_mark) return nullptr;
  *length = 5;
  return "UTF-8";
}

bool StartLoad(LoadState &state, std::FILE *file) {
  state.lines.file = file;
  state.lines.block = static_cast<unsigned char *>(Allocate(kReadBlockSize));
  return state.lines.block != nullptr;
}

bool StartLoad(LoadState &state, const char *bytes, std::size_t size) {
  state.lines.memory = reinterpret_cast<const unsigned char *>(bytes);
  state.lines.memory_left = size;
  return StartLoad(state, nullptr);
}

void EndLoad(LoadState &state) {
  Release(state.lines.block);
  state.lines.block = nullptr;
  Free(state.pending_context);
  Free(state.pending_english);
  Free(state.english_plural);
  Free(state.block);
  Free(state.rewritten);
  for (BlockText &form : state.plural_forms) Free(form);
  Free(state.dropped_form);
  Free(state.plural_rule);
  Free(state.charset);
}

std::uint64_t LineNumber(const LoadState &state) { return state.line_count; }

bool ReadEntry(LoadState &state, EntryTexts &entry) {
  while (NextHeader(state)) {
    const Header header = state.header.kind;
    ReportHeader(state, header);
    // Only an English block takes the context that waits; a context block
    // replaces it, and every other block drops it.
    if (header != Header::kNone && header != Header::kEnglish && header != Header::kContext)
      DropContext(state);
    switch (header) {
      case Header::kContext: ReadContext(state); break;
      case Header::kEnglish: ReadEnglish(state); break;
      case Header::kPlural: ReadEnglishPlural(state); break;
      case Header::kTranslated:
        if (ReadTranslation(state, entry)) return true;
        break;
      case Header::kOptions: ReadOptionsBlock(state); break;
      case Header::kPluralForms: ReadPluralRule(state); break;
      case Header::kCharset: ReadCharset(state); break;
      case Header::kNone: break;  // a comment line
    }
  }
  ReadEndOfFile(state);
  return false;
}

}  // namespace quorvin
