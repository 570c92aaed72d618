#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/Exceptions.h"

namespace nelvo::machine::protocol {

// The count bytes of span at pos, or a range error naming the access
// ("read", "write") when they lie beyond its end.
template <typename Byte>
std::span<Byte> CheckedSubspan(std::span<Byte> span, std::size_t pos, std::size_t count,
                               const char* access) {
  if (pos > span.size() || count > span.size() - pos) {
    throw platform::ERangeError("Cannot " + std::string(access) + " " + std::to_string(count) +
                                " bytes at offset " + std::to_string(pos) + " of " +
                                std::to_string(span.size()));
  }
  return span.subspan(pos, count);
}

}  // namespace nelvo::machine::protocol
