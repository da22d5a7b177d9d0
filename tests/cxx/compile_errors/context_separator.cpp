// expect: context_holds_the_byte_0x04 2
#include "quorvin.hpp"

// Passes a context whose second byte is 0x04, hence the expected 2.
std::string Open() { return quorvin::format(quorvin::in_context("a\004b", "Open")); }
