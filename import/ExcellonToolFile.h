#pragma once

#include <array>
#include <cstdint>
#include <string>

// The tools a drill file's header defines, and the tool-table file they are
// written to for the tool table to load.
namespace nelvo::import {

// Tool numbers 0..MaxTool-1.
inline constexpr int32_t MaxTool = 200;

// One tool of a drill-file header.
struct TToolType {
  double Diameter = 1.0;  // mm
  int32_t speed = 5000;   // rpm
  int32_t feed = 100;     // mm/min
  bool found = false;     // the header gave a diameter or a speed
};

using TExcellonTools = std::array<TToolType, MaxTool>;

// Writes section [Tools] of fileName anew with the found tools from 0 to
// maxToolNumber, in the keys of the system's tool table; reals always with
// ".". Raises EIniFileError when the file cannot be written.
void WriteExcellonToolFile(const std::string& fileName, const TExcellonTools& tools,
                           int32_t maxToolNumber);

}  // namespace nelvo::import
