// expect: malformed_specifier_in_the_text 5 quorvin::grammar::Malformed::kNoNumber
#include "quorvin.hpp"

// Must not compile: the second '%' has no argument number; a literal needs %%.
std::string Done(int percent) { return quorvin::format("%1:d% done", percent); }
