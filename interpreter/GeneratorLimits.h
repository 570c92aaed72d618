#pragma once

#include <cstdint>

namespace nelvo::interp {

// Program text can ask a generator for any number of moves (a tiny pitch, a
// huge count). A word whose node would hold more objects than this is
// refused before anything is built.
inline constexpr int64_t MaxObjectsPerCommand = 1000000;
inline constexpr const char* TooManyMovesText = "Too many moves for one command";
// The command list of a whole load is bounded too, so that no program runs
// the memory out unreported.
inline constexpr int64_t MaxCommandListEntries = 50000000;

}  // namespace nelvo::interp
