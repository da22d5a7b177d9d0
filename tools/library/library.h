// The tool's one way into the library's insides. The tool links the
// library's own objects so that it reads, formats and chooses plural forms
// exactly as a host's library does; besides the public header (quorvin.h),
// it may use these parts of it, and no others:
//
//   the reader (table/read/reader.h, table/read/reader_events.h)
//     StartLoad, ReadEntry, EndLoad, LoadState, EntryTexts, run with an
//     observer (ReaderEvents) that tells every silent decision of a load:
//     what `check` reports and what `export-po` exports. IsHeaderLine, so
//     that the lines the tool writes are read as it means them, and
//     kMaxPluralForms.
//   the code pages (table/read/code_page.h)
//     CodePageNamed, CharacterLength, Utf8SequenceLength and the lead and
//     trail bytes of double-byte pages: what the reader takes for a
//     character, which `check` holds the file's bytes to.
//   the line reader's piece (table/read/line_reader.h)
//     kMaxPiece: the longest line the reader takes in one read, which
//     the tool's findings and the lines it writes keep to.
//   the options keywords (table/read/options.h)
//     OptionFlags, kOptionKeywords, ParseOptionKeywords.
//   the unescape step (table/read/unescape.h)
//     UnescapeText, which the tool's escapes are the inverse of.
//   the plural rule (plural/rule.h, plural/evaluate.h, plural/code.h)
//     ParsePluralForms, EvaluatePluralRule, ReleasePluralRule,
//     DefaultPluralRule: the rule a table uses, checked over a range of n;
//     its code's instructions, which the check follows over ranges of n
//     and whose constants it takes the edges of.
//   the positional grammar (format/parse.h)
//     ParseText and the parsed conversions, so that the arguments the tool
//     passes and explains are the ones QuorvinFormat reads.
//   the compatibility rule (format/compat.h)
//     ChooseText, CheckCompatibility: whether QuorvinFormat uses a
//     translation, and why not.
//   the table (table/table.h)
//     EntryAt, FormAt and the form byte's bits, to list a loaded table in
//     its own order; PairTextBytes and FitsTableText, the rule for what
//     fits in a table, which `check` applies to every pair.
//   the layered load (table/load.h, table/read/translation_file.h)
//     CreateTable over files opened by OpenTranslationFile: the files of
//     `check --layer` and `dump --layer` in one table, layered exactly as
//     QuorvinCreateForLanguages layers a language's files.
//
// Nothing else of the tool includes a header of src/ (a layout test holds
// it to that): when one of these parts moves or changes, this file and
// the code that uses the names above are what follow it.
#pragma once

#include "format/compat.h"
#include "format/parse.h"
#include "plural/code.h"
#include "plural/evaluate.h"
#include "plural/rule.h"
#include "quorvin.h"
#include "table/load.h"
#include "table/read/code_page.h"
#include "table/read/line_reader.h"
#include "table/read/options.h"
#include "table/read/reader.h"
#include "table/read/translation_file.h"
#include "table/read/unescape.h"
#include "table/table.h"
