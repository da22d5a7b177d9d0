// expect: malformed_specifier_in_the_text 5 quorvin::grammar::Malformed::kNoNumber
#include "quorvin.hpp"

// A literal key: the English text after its first 0x04 is checked.
std::string Done(int percent) {
  return quorvin::format(QUORVIN_CONTEXT("a long menu", "%1:d% done"), percent);
}
