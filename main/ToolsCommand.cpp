/*
 * Brackets a modal edit of the tool table with a snapshot taken by index, so a rejected edit is
 * undone before the display refresh and the save.
 */
#include "main/ToolsCommand.h"

#include <algorithm>
#include <vector>

#include "core/CTool.h"
#include "core/CToolList.h"

namespace nelvo::main {

void RunToolsConfiguration(core::TCToolList& tools, const std::function<bool()>& editor,
                           const std::function<void()>& showCurrentTool) {
  std::vector<core::TToolParams> kept;
  kept.reserve(static_cast<std::size_t>(std::max(tools.Count(), 0)));
  for (int32_t i = 0; i < tools.Count(); ++i) {
    kept.push_back(tools.Get(i)->ToolParams());
  }
  if (!editor()) {
    // Restores only indices found in both: with 5 tools kept and 3 left after the editor, 0 to 2
    // are written.
    const int32_t count = std::min(tools.Count(), static_cast<int32_t>(kept.size()));
    for (int32_t i = 0; i < count; ++i) {
      tools.Get(i)->SetToolParams(kept[static_cast<std::size_t>(i)]);
    }
  }
  if (showCurrentTool) {
    showCurrentTool();
  }
  tools.SaveToolParams();
}

}  // namespace nelvo::main
