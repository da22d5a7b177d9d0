// expect: argument_type_does_not_fit_the_kind 2 quorvin::grammar::ArgumentKind::kInt
#include "quorvin.hpp"

// Must not compile: a long long could lose its value in %2:d.
std::string Files(const char *name, long long count) {
  return quorvin::format("%1:s has %2:d files", name, count);
}
