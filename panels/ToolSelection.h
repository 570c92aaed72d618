#pragma once

#include <array>
#include <string>
#include <vector>

namespace nelvo::machine {
class TCncParams;
}

namespace nelvo::panels {

// What the tool picker lists: one row per tool (caption "T00", name,
// diameter "0.000") and the row of the current tool, -1 for none.
struct TToolSelection {
  std::vector<std::array<std::string, 3>> Rows;
  int Selected = -1;
};

// Raises "Tool list not assigned" without a tool list, and "CurrentTool: n
// tool count: m" when the current tool lies beyond the list. With debug
// set, the trace lines are appended to it.
TToolSelection LoadToolSelection(const machine::TCncParams& params,
                                 std::vector<std::string>* debug = nullptr);

}  // namespace nelvo::panels
