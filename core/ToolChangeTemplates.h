#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nelvo::core {

// The four tool-change sequences of a tool, in the order they are parsed.
inline constexpr int tcHome = 0;    // move to the home (change) position
inline constexpr int tcStore = 1;   // put the current tool away
inline constexpr int tcSelect = 2;  // turn the turret to the new tool
inline constexpr int tcGet = 3;     // take the new tool
inline constexpr int tcSequenceCount = 4;

// The folder of the tool table and the sequence files: AppDataDir + "Turret/".
std::string TurretDir();

// "TT" + turret + base name + tool + "_Home.txt" (or "_Store.txt",
// "_Select.txt", "_Get.txt"), inside TurretDir. Only numbers and fixed parts
// make the name, so it never leaves the folder.
std::string SequenceFileName(int turretNumber, std::string_view baseName, int toolNumber,
                             int sequence);

// The commented default written when a sequence file cannot be read; every
// line but the lone ";" is translated.
std::vector<std::string> ToolChangeTemplate(int sequence);

}  // namespace nelvo::core
