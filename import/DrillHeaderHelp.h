#pragma once

#include <string>
#include <vector>

namespace nelvo::import {

// The help text of the "Tool definition" window on the drill-file tool
// header, line by line. The lines are shown as they stand.
const std::vector<std::string>& DrillHeaderHelpLines();

}  // namespace nelvo::import
