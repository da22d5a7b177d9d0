// expect: malformed_specifier_in_the_text 4
#include "quorvin.hpp"

std::string Done(int percent) { return quorvin::format("%1:d% done", percent); }
