/*
 * Runs a registered converter dialog and loads what it wrote. Run gives up early on an unknown
 * command, a refused file opening or a dialog that was not accepted; otherwise the tool table is
 * loaded before the program.
 */
#include "main/ConverterCommands.h"

#include <filesystem>

#include "main/MainActions.h"

namespace nelvo::main {

ConverterCommands::ConverterCommands(Links links) : links_(std::move(links)) {}

void ConverterCommands::Register(const std::string& command, Dialog dialog) {
  dialogs_[command] = std::move(dialog);
}

// Only the last extension goes: "plate.v2.nc" gives "plate.v2_ToolList.txt".
std::string ConverterCommands::ToolListFileOf(const std::string& outFileName) {
  return std::filesystem::path(outFileName).replace_extension().string() + "_ToolList.txt";
}

void ConverterCommands::Run(const std::string& command) {
  const auto it = dialogs_.find(command);
  if (it == dialogs_.end() || (links_.readyForFileOpen && !links_.readyForFileOpen())) {
    return;
  }
  Invoke(links_.disableCursor);
  // Keyboard jog comes back however the run ends.
  struct CursorBack {
    const Links& links;
    ~CursorBack() { Invoke(links.enableCursor); }
  } back{links_};
  // The guard above outlives this call and both loads, so the cursor stays disabled until Run
  // returns or throws.
  const TConverterResult result = it->second();
  if (!result.accepted) {
    return;
  }
  // Without a fileExists link no file counts as existing, so nothing is loaded.
  const auto exists = [this](const std::string& file) {
    return !file.empty() && links_.fileExists && links_.fileExists(file);
  };
  if (result.loadToolFile) {
    const std::string toolFile = ToolListFileOf(result.outFileName);
    if (exists(toolFile)) {
      Invoke(links_.loadToolTable, toolFile);
    }
  }
  if (exists(result.outFileName)) {
    Invoke(links_.openFile, result.outFileName);
  }
}

}  // namespace nelvo::main
