// The one datum the library shares between calls: the table that
// QuorvinFormat translates through. Only the host writes it.
#include "quorvin.h"

extern "C" {
QUORVIN_API TranslationTable *Quorvin_Global_Object = nullptr;
}
