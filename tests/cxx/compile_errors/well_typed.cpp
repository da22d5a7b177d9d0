// expect: nothing: the same calls, well typed, compile
#include <string>

#include "quorvin.hpp"

std::string Greeting(const char *name) { return quorvin::format("Hello %1:s", name); }
std::string Files(const char *name, int count) { return quorvin::format("%1:s has %2:d files", name, count); }
std::string Done(int percent) { return quorvin::format("%1:d%% done", percent); }
