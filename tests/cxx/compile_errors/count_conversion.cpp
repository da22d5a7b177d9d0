// expect: count_conversion_n_is_refused 1
#include "quorvin.hpp"

// Must not compile: %n is refused even with a fitting int pointer.
std::string Counted(int *count) { return quorvin::format("so far%1:n", count); }
