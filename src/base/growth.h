// How the library's growable arrays grow: by doubling, so that filling one
// costs amortised constant time per item, from a first capacity of their
// own; a request for more than double gets exactly what it asks for, and a
// capacity that cannot double any more grows to what is asked.
#pragma once

#include <cstddef>

namespace quorvin {

constexpr std::size_t GrownCapacity(std::size_t capacity, std::size_t wanted, std::size_t first) {
  std::size_t grown = capacity == 0                                 ? first
                      : capacity > static_cast<std::size_t>(-1) / 2 ? wanted
                                                                    : capacity * 2;
  return grown < wanted ? wanted : grown;
}

}  // namespace quorvin
