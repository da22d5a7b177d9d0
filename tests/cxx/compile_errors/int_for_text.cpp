// expect: argument_type_does_not_fit_the_kind 1 quorvin::grammar::ArgumentKind::kNarrowString
#include "quorvin.hpp"

// Must not compile: %1:s reads narrow text, and count is an int.
std::string Greeting(int count) { return quorvin::format("Hello %1:s", count); }
