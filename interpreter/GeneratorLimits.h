#pragma once

#include <cstdint>

namespace nelvo::interp {

// Program text can ask a generator for any number of moves (a tiny pitch, a
// huge count). A word whose node would hold more objects than this is
// refused before anything is built.
inline constexpr int64_t MaxObjectsPerCommand = 1000000;
inline constexpr const char* TooManyMovesText = "Too many moves for one command";

}  // namespace nelvo::interp
