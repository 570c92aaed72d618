#pragma once

#include <cstdint>

namespace nelvo::sim {

// floor(sqrt(x)) for every 64-bit value, in integers only.
std::uint64_t IntSqrt64(std::uint64_t x);

}  // namespace nelvo::sim
