#pragma once

#include <memory>

#include "core/CncBase.h"

namespace nelvo::core {

// A new, independent copy of an object that may stand in a stored sequence
// (moves, arcs, holes, G, M, F, S, N, extended M, G10, G04 and zero-point
// words), always a new owner. Any other class, the sequence nodes included,
// raises "Unknown class in tool change defintion " + its class name; a null
// T raises "Error in FillpathList".
std::unique_ptr<TCncBase> OCopy(const TCncBase* T);

}  // namespace nelvo::core
