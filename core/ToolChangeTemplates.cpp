/*
 * Builds the file names and default texts of the four tool-change sequences. A sequence number
 * indexes both the suffix table and the body table, so their rows must keep the order of the tc
 * constants. The lookups use at(), which throws std::out_of_range for a number outside 0..3, a
 * negative one included.
 */
#include "core/ToolChangeTemplates.h"

#include <array>

#include "core/AppDataDir.h"
#include "platform/Translate.h"

namespace nelvo::core {

namespace {

constexpr std::array<const char*, tcSequenceCount> kSuffix{"_Home.txt", "_Store.txt", "_Select.txt",
                                                           "_Get.txt"};

// Lines after the three common ones; a null entry ends a shorter sequence.
constexpr std::array<std::array<const char*, 4>, tcSequenceCount> kBody{{
    {"; Move to home position", "G00 Z50 ; move up", "G00 X20 Y200 ; move home", nullptr},
    {"; Store tool", "G00 Z30 ; move down", "G00 M11 ; unlock tool", "G00 Z50 ; move up"},
    {"; Select tool position in turret", "G00 D100 ; unlock turret",
     "G00 C1000 ; turn turret 1000 steps", "G00 D-100 ; unlock turret"},
    {"; Get tool from turret", "G00 Z30 ; move down", "M12     ; lock tool",
     "G00 Z50 ; ready for next CNC-command"},
}};

}  // namespace

std::string TurretDir() {
  return AppDataDir() + "Turret/";
}

std::string SequenceFileName(int turretNumber, std::string_view baseName, int toolNumber,
                             int sequence) {
  // Turret 1, base name "X", tool 5 and tcGet give "TT1X5_Get.txt" in the turret folder.
  return TurretDir() + "TT" + std::to_string(turretNumber) + std::string(baseName) +
         std::to_string(toolNumber) + kSuffix.at(static_cast<size_t>(sequence));
}

std::vector<std::string> ToolChangeTemplate(int sequence) {
  using platform::tr;
  std::vector<std::string> lines{tr("; Tool change definition for NELVO Zivo"),
                                 tr("; please fill with appropriate G-Code"), ";"};
  for (const char* line : kBody.at(static_cast<size_t>(sequence))) {
    // Skips the null that pads tcHome, which so gives six lines where the other sequences give
    // seven.
    if (line != nullptr) {
      lines.push_back(tr(line));
    }
  }
  return lines;
}

}  // namespace nelvo::core
