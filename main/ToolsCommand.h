#pragma once

#include <functional>

namespace nelvo::core {
class TCToolList;
}

namespace nelvo::main {

// "Tools configuration" around its editor: every tool's parameters are kept
// before the editor runs and put back unless it closed with "Save and
// close"; then the spindle model follows the current tool and the table is
// saved, in either case.
// editor: runs the editor modally, true when its changes are to stay.
void RunToolsConfiguration(core::TCToolList& tools, const std::function<bool()>& editor,
                           const std::function<void()>& showCurrentTool);

}  // namespace nelvo::main
