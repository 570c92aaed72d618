/*
 * Turns the tool list into text rows for a picker and works out which row to select. The rows are
 * built first, because the current tool is then checked against their number.
 */
#include "panels/ToolSelection.h"

#include "core/CToolList.h"
#include "machine/settings/CncParams.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/FormatFloat.h"

namespace nelvo::panels {

TToolSelection LoadToolSelection(const machine::TCncParams& params,
                                 std::vector<std::string>* debug) {
  TToolSelection result;
  const core::TCToolList* tools = params.ToolList();
  if (tools == nullptr) {
    throw platform::Exception("Tool list not assigned");
  }
  for (int i = 0; i < tools->Count(); ++i) {
    const auto tool = tools->Get(i);
    if (!tool) {
      continue;
    }
    // The caption comes from the tool's index in the list, padded to two digits: index 5 gives
    // "T05". The decimal point is passed explicitly.
    std::array<std::string, 3> row{platform::Format("T%.2d", {i}), tool->Name(),
                                   platform::FormatFloat("0.000", tool->Diameter(), '.')};
    if (debug != nullptr) {
      debug->push_back("Add tool " + row[0]);
    }
    result.Rows.push_back(std::move(row));
  }
  const int count = static_cast<int>(result.Rows.size());
  const int current = params.CurrentTool();
  // Traced before the check below, so the numbers are there even when it raises.
  if (debug != nullptr) {
    debug->push_back("CurrentTool : " + std::to_string(current));
    debug->push_back("cbTools.count: " + std::to_string(count));
  }
  // Rows count from 0, so with five rows a current tool of 4 is the last accepted and 5 raises.
  if (current >= count) {
    throw platform::Exception("CurrentTool: " + std::to_string(current) +
                              "  tool count: " + std::to_string(count));
  }
  // Any negative current tool means no selection.
  result.Selected = current >= 0 ? current : -1;
  return result;
}

}  // namespace nelvo::panels
