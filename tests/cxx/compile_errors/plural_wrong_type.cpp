// expect: argument_type_does_not_fit_the_kind 1 quorvin::grammar::ArgumentKind::kInt
#include "quorvin.hpp"

// Must not compile: name is text where the plural reads an int.
std::string Files(const char *name) { return quorvin::format_plural(2, "%1:d file", "%1:d files", name); }
