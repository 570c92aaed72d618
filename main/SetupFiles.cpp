/*
 * Supplies the small setup programs as text files. WriteToolChangeFile loads the existing program
 * or the default one, replaces its second line and saves it, turning a failed save into a return
 * value. EnsureReferenceFiles only creates what is missing, so edited files survive, and lets a
 * failed save throw to the caller.
 */
#include "main/SetupFiles.h"

#include <cstring>
#include <filesystem>

#include "core/CR0MoveProc.h"
#include "core/TextFile.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/Translate.h"

namespace nelvo::main {

namespace setupfiles {

std::vector<std::string> DefaultToolChangeLines() {
  return {platform::tr("; do not modify line 2. It has always to be at this position.."), "T00",
          "Commands could be placed here", "M51"};
}

std::vector<std::string> DefaultR0MoveLines() { return {"G52"}; }


}  // namespace setupfiles

namespace {

// Saves lines; a failure raises the stream error the operator is shown.
void Save(const std::string& fileName, const std::vector<std::string>& lines) {
  const int error = core::SaveTextLines(fileName, lines);
  // The result is an errno value, with 0 for success, which is why strerror can word it.
  if (error != 0) {
    throw platform::EStreamError("Cannot create file " + fileName + ": " + std::strerror(error));
  }
}

void SaveWhenMissing(const std::string& fileName, const std::vector<std::string>& lines) {
  // Passing an error_code keeps a failed check from throwing a filesystem_error.
  std::error_code ignored;
  if (!std::filesystem::exists(fileName, ignored)) {
    Save(fileName, lines);
  }
}

}  // namespace

bool WriteToolChangeFile(const std::string& fileName, int32_t newTool) {
  std::vector<std::string> lines;
  if (!core::LoadTextLines(fileName, lines)) {
    lines = setupfiles::DefaultToolChangeLines();
  }
  // An edited file may have lost its second line; the tool word needs it.
  if (lines.size() < 2) {
    lines.resize(2);
  }
  lines[1] = "T" + std::to_string(newTool);
  try {
    Save(fileName, lines);
  } catch (const platform::EStreamError& e) {
    platform::ReportError(platform::tr("Exception class name = ") + "EStreamError");
    platform::ReportError(platform::tr("Exception message = ") + e.what());
    return true;
  }
  return false;
}

void EnsureReferenceFiles(const std::string& dir) {
  SaveWhenMissing(dir + setupfiles::kR0Move, setupfiles::DefaultR0MoveLines());
  SaveWhenMissing(dir + setupfiles::kR0, core::DefaultR0Lines());
}

}  // namespace nelvo::main
