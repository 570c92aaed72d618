#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "view/GraphBase.h"

namespace nelvo::view {

// One element of every stored kind (the ids 1 to 7 and 101 to 127), with
// content where the kind has any; none for any other id.
std::unique_ptr<TGraphBase> Sample(int32_t id);
// Every stored id, in order.
std::vector<int32_t> AllIds();

}  // namespace nelvo::view
