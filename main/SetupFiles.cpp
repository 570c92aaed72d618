#include "main/SetupFiles.h"

#include <cstring>
#include <filesystem>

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

std::vector<std::string> DefaultR0Lines() {
  return {
      ";" + std::string(63, '*'),
      ";",
      "; NELVO CNC",
      "; 21.10.2023",
      "; R0 referencing procedure",
      "; Definition of R0-Movement procedure",
      "; Configuration:",
      "; MaxX configured for limitation and also be used for referencing",
      "; G02-, G03- and G91-commands are not allowed",
      ";",
      ";" + std::string(64, '*') + " ",
      "N00010 M05",
      "N00020 M101 C4 O2 M0b11110000 ; enable locking of positive movement of axis MaxX, MaxY, "
      "ZMax, MinA for standard move",
      "N00030 M101 C1 O2 M0b00000000 ; clear all capture bits",
      "N00040 M101 C2 O2 M0b01110000 ; enable capturing of x-reference switch",
      "N00050 G00 Z70" + std::string(8, '\t') + " ; move to maxX",
      "N00060 G00 X189 Y325 A0" + std::string(4, '\t') + "; move to maximum machine coordinate",
      ";N00070 M101 C4 O2 M0b00000000 ; disable locking of positive movement of axis MaxX, MaxY, "
      "ZMax, MinA for standard move",
      "N00080 F1000",
      "N00090 G01 X160 Y260",
      "N00100 G01 Z55",
      "N00110 M101 C6 O2 M0b00001111 ; enable locking of negativ movement of axis MinX, MinY, "
      "ZMin, MinA for standard move",
      "N00120 M101 C4 O2 M0b11110000 ; enable locking of positive movement of axis MaxX, MaxY, "
      "ZMax, MinA for standard move",
      "N00130 M201 ; reference point reached, call this command to raise NELVO setting machine "
      "coordinate system to the user defined R0-Position",
      "; no need for M30 here",
  };
}

}  // namespace setupfiles

namespace {

// Saves lines; a failure raises the stream error the operator is shown.
void Save(const std::string& fileName, const std::vector<std::string>& lines) {
  const int error = core::SaveTextLines(fileName, lines);
  if (error != 0) {
    throw platform::EStreamError("Cannot create file " + fileName + ": " + std::strerror(error));
  }
}

void SaveWhenMissing(const std::string& fileName, const std::vector<std::string>& lines) {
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
  SaveWhenMissing(dir + setupfiles::kR0, setupfiles::DefaultR0Lines());
}

}  // namespace nelvo::main
