#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace nelvo::view {

// The name proposed for a new entry of a list of count entries whose
// entry 0 is its default: the first "Layer k", k from 0 up and below
// count, that no entry from 1 on is named (nameAt gives entry i's name). 0
// with name set; 1 with name empty when every k is taken or count is 0.
int NewLayerName(size_t count, const std::function<const std::string&(size_t)>& nameAt,
                 std::string& name);

}  // namespace nelvo::view
