/*
 * Builds display texts for the board and the current tool from data the caller passes in, and
 * keeps no state.
 */
#include "main/InfoTexts.h"

#include "core/CTool.h"
#include "core/CToolList.h"
#include "machine/settings/NelvoDeviceContext.h"
#include "platform/FormatFloat.h"
#include "platform/Translate.h"

namespace nelvo::main {

using platform::tr;

TBoardInfoTexts BoardInfoTexts(const machine::TNelvoDeviceContext* board) {
  if (board) {
    // The braces fill TBoardInfoTexts by position, so this order must match the struct's fields:
    // CPU name fourth, firmware name last. The same holds for the fallback below.
    return {tr("Firmware version: ") + board->FirmwareVersion,
            tr("Firmware build: ") + board->CompilationDateTime,
            tr("Hardware version: ") + board->HardwareVersionStr,
            tr("CPU name: ") + board->CPUName, tr("Controller: ") + board->FirmwareName};
  }
  return {tr("Firmware version: no firmware information available"),
          tr("Firmware build information not available"),
          tr("Hardware version: ") + "not available", tr("CPU name: ") + "not available",
          tr("Controller: ") + "not available"};
}

std::string CurrentToolCaption(const core::TCToolList& tools, int32_t toolNo) {
  // Tool numbers are 0-based indexes here: with 5 tools, 0 to 4 are accepted, while -1 and 5 give
  // the fallback text.
  if (toolNo < 0 || toolNo >= tools.Count()) {
    return tr("not identified tool");
  }
  const auto tool = tools.Get(toolNo);
  return " T" + platform::FormatFloat("00", toolNo) + ": " + tool->Name() + ", d=" +
         platform::FormatFloat("0.00", tool->Diameter()) + "mm," + " F" +
         platform::FormatFloat("0.00", tool->Feed()) + "mm/min";
}

}  // namespace nelvo::main
