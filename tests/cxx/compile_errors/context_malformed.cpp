// expect: malformed_specifier_in_the_text 5 quorvin::grammar::Malformed::kNoNumber
#include "quorvin.hpp"

// The column counts the English text's bytes, not the context's.
std::string Done(int percent) {
  return quorvin::format(quorvin::in_context("a long menu", "%1:d% done"), percent);
}
