#pragma once

#include <string>

namespace nelvo::sim {

// When this simulator was built: "Oct 22 2023, 11:05:42", 21 characters.
std::string BuildStamp();

}  // namespace nelvo::sim
