#pragma once

#include <cstdint>
#include <string>

namespace nelvo::core {
class TCToolList;
}
namespace nelvo::machine {
struct TNelvoDeviceContext;
}

namespace nelvo::main {

// The board lines of the information window: the board's own data while
// connected (board not null), else the "not available" texts.
struct TBoardInfoTexts {
  std::string FirmwareVersion;
  std::string Compilation;
  std::string HardwareVersion;
  std::string CpuName;
  std::string FirmwareName;
};
TBoardInfoTexts BoardInfoTexts(const machine::TNelvoDeviceContext* board);

// The panel's current-tool caption: " T03: Mill, d=3.00mm, F600.00mm/min",
// or "not identified tool" for a number outside the table.
std::string CurrentToolCaption(const core::TCToolList& tools, int32_t toolNo);

}  // namespace nelvo::main
