// Whether a translation may be formatted with the arguments that its English
// text describes. The English text is the caller's own: the caller passes
// one argument per number it uses, of the kind its conversion reads. A
// translation fits when every number it uses is one of those, read as the
// same kind (by name) with the same number of stars.
#pragma once

#include <cstdint>

#include "format/parse.h"

namespace quorvin {

enum class Mismatch {
  kNone,
  kNumberNotInEnglish,  // the translation uses a number the English text does not
  kOtherKind,           // it reads the number's argument as another kind
  kOtherStars,          // it reads another count of star arguments before it
};

struct Compatibility {
  Mismatch mismatch;
  std::int32_t number;  // the first number that does not fit; 0 with kNone
};

// The first number of `translation` that does not fit `english`, in
// ascending order of number.
Compatibility CheckCompatibility(const ParsedText &english, const ParsedText &translation);

// The text that QuorvinFormat formats, and why.
enum class Formatted {
  kTranslation,
  kEnglish,  // no translation, or one that does not fit the English text
  kFails,    // nothing: the call fails
};

struct TextChoice {
  Formatted formatted;
  ParseStatus english_status;      // how the English text parsed
  ParseStatus translation_status;  // how the translation parsed; kParsed when there is none
  Compatibility fit;               // of a translation passed over for the English text
};

// Parses `english` into `own` and, when `found` (the table's answer for it)
// is not `english` itself, `found` into `translation`, both empty before,
// and chooses: a translation that parses and fits the English text, else the
// English text when it parses. A translation that uses no number reads no
// argument, so it needs nothing of the English text, which may then even be
// malformed. `own` holds the whole parse when the English text is chosen,
// and its conversions (ParsedParts::kConversions) otherwise.
TextChoice ChooseText(const char *english, const char *found, ParsedText &own, ParsedText &translation);

}  // namespace quorvin
