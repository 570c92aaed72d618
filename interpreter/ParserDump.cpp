#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "core/Geometry.h"
#include "interpreter/CncProcessor.h"
#include "platform/Translate.h"

// Text dumps of the interpreter's result. The command-list dump is what the
// parser regression check compares with its expected files, line by line,
// so its lines are exactly the entries' listing texts.
namespace nelvo::interp {

namespace {

const char* const CommandListHeader =
    "================ G-Code parser result of command list =========================";
const char* const OpenGeometry = "================ open GEOMETRY=========================";
const char* const CloseGeometry = "================ close GEOMETRY=========================";
const char* const PathListHeader = "================ PATH LIST =========================";

// Writes the lines, each ended by a line feed; false when the file could
// not be written whole. Never creates a folder.
bool SaveLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    return false;
  }
  for (const std::string& line : lines) {
    out << line << '\n';
  }
  out.close();
  return !out.fail();
}

// A contour or shape as its opening line, its members and its closing line.
void AddMembers(const core::TCncObjectList& members, std::vector<std::string>& lines) {
  lines.emplace_back(OpenGeometry);
  for (const auto& member : members) {
    lines.push_back(member->GetCommandStr());
  }
  lines.emplace_back(CloseGeometry);
}

// The programmed side of the tree: contours (and, when asked, shapes) with
// their geometry lists, everything else as its own line.
void AddProgrammed(const core::TCncObjectList& root, bool expandShapes,
                   std::vector<std::string>& lines) {
  for (const auto& object : root) {
    const core::TCncBase* node = object.get();
    if (const auto* contour = core::ExactCast<core::TGeometry>(node)) {
      AddMembers(contour->mGeoList, lines);
    } else if (const auto* shape = core::ExactCast<core::TCncShape>(node);
               shape != nullptr && expandShapes) {
      AddMembers(shape->mGeoList, lines);
    } else {
      lines.push_back(node->GetCommandStr());
    }
  }
}

}  // namespace

bool TCncProcessor::WriteCommandList() {
  const std::filesystem::path program(mProgramFileName);
  const std::string name = program.filename().string();
  // Only a program's own folder and name make the path; no name, no file.
  std::string folder = program.parent_path().string();
  if (!folder.empty()) {
    folder += '/';
  }
  const std::string path = folder + "IstOutput/ParserCmd_" + name;
  const auto memo = [this](const std::string& line) {
    if (meInfo) {
      meInfo(line);
    }
  };
  if (mCommandList.empty()) {
    memo(platform::tr("Command list empty, no output for ParserCmd_") + mProgramFileName +
         platform::tr(" generate"));
    return true;
  }
  memo(platform::tr("Save parser output") + path);
  std::vector<std::string> lines{CommandListHeader};
  for (const core::TCncBase* entry : mCommandList) {
    lines.push_back(entry->GetCommandStr());
  }
  if (name.empty() || !SaveLines(path, lines)) {
    memo(platform::tr("Error on writing parser file command list"));
    return false;
  }
  return true;
}

void TCncProcessor::WriteParsercode() {
  std::vector<std::string> lines;
  AddProgrammed(mRootList, false, lines);
  lines.insert(lines.end(), {"", "", "", "", PathListHeader, ""});
  for (const auto& object : mRootList) {
    const core::TCncBase* node = object.get();
    if (const auto* contour = core::ExactCast<core::TGeometry>(node)) {
      AddMembers(contour->mPathList, lines);
    } else if (const auto* shape = core::ExactCast<core::TCncShape>(node)) {
      AddMembers(shape->mGeoList, lines);
    } else {
      lines.push_back(node->GetCommandStr());
    }
  }
  // The base name only: a full path would lead the file out of the folder.
  const std::string name = "Parser" + std::filesystem::path(mProgramFileName).filename().string();
  if (!SaveLines(core::AppDataDir() + name, lines) && meInfo) {
    meInfo(platform::tr("Error on writing parser file"));
  }
}

void TCncProcessor::ShowParserCode(std::vector<std::string>& m) const {
  AddProgrammed(mRootList, true, m);
}

}  // namespace nelvo::interp
