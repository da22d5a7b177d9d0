// expect: argument_count_differs_from_the_text 2 1
#include "quorvin.hpp"

// Passes one argument where the text uses two, hence "2 1".
std::string Files(const quorvin::language &ui, const char *name) {
  return ui.format("%1:s has %2:d files", name);
}
