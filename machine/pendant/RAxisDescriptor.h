#pragma once

#include <array>
#include <string>

namespace nelvo::machine {

// An axis's jog parameters as the parameter dialog keeps them, in real
// numbers of the grid's units (mm/s2, mm/min, mm/step).
struct TRAxisDescriptor {
  double aI = 0;
  double aII = 0;
  double dvUpMax = 0;
  double dvDownMax = 0;
  double vI = 0;
  double vII = 0;
  double vIII = 0;
  double Resolution = 0;
  std::array<int, 4> JoggMultiplyer{};
};

using TRAxisDescriptors = std::array<TRAxisDescriptor, 4>;

// The parameter dialog's own file: "Handwheel.ini" in dir (ending in "/"),
// one section "AxisParams" + n per axis. Reals default to 0.1, Resolution to
// 1, the "Jog" + i multipliers to 1. Resolution is a real both ways, so a
// fine resolution survives a round trip. Reading gives 0 (a missing file
// reads as defaults, an unreadable one raises); writing keeps the file's
// other sections and gives 0, or -1 when the file cannot be written.
int ReadWheelParamsFile(const std::string& dir, TRAxisDescriptors& params);
int WriteWheelParamsFile(const std::string& dir, const TRAxisDescriptors& params);

}  // namespace nelvo::machine
