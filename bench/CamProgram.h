#pragma once

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "platform/FloatText.h"

// A CAM-style program: chords along a circle of radius 40 at Z-1, a rapid
// lift every 500 lines and a feed change every thousand lines. The load
// benchmarks and the planner's pinned results share it.
inline std::string CamProgramLine(int i) {
  const double phi = i * 2 * std::numbers::pi / 400;
  const std::string x = nelvo::platform::FloatToStr(std::round(4000 * std::cos(phi)) / 100);
  const std::string y = nelvo::platform::FloatToStr(std::round(4000 * std::sin(phi)) / 100);
  if (i % 1000 == 0) {
    return "F" + std::to_string(300 + (i / 1000) % 10 * 300);
  }
  if (i % 500 == 0) {
    return "G00 X" + x + " Y" + y + " Z5";
  }
  return "G01 X" + x + " Y" + y + " Z-1";
}

inline std::vector<std::string> GeneratedCamProgram(int lines) {
  std::vector<std::string> text;
  text.reserve(static_cast<size_t>(lines));
  for (int i = 0; i < lines; ++i) {
    text.push_back(CamProgramLine(i));
  }
  return text;
}

// The same program as a file holds it: a four-line preamble, then the
// generated lines, each ended by a line feed. Written line by line, so
// making the file costs the process no memory of the program's size.
inline void WriteCamFile(std::ostream& out, int lines) {
  out << "G21\nG90\nG00 Z5\nF600\n";
  for (int i = 0; i < lines; ++i) {
    out << CamProgramLine(i) << '\n';
  }
}
