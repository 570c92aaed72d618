#pragma once

#include <cstdint>

namespace nelvo::platform {
class IniFile;
}

namespace nelvo::view {

class TLayer;
class TView3DCore;

// The section "View3D" of the main settings file: the pens of the system
// and model layers, the machine space and the grid plane.
//
// The file is the user's to edit, so reading is forgiving: a key the
// section lacks keeps the value in force, a machine-space value that is
// not finite as a single reads as its default, and a pen width that is no
// whole number within 0..kMaxPenWidth keeps the layer's width with one
// "Invalid value in settings [View3D] ..." report.
class TView3DSettings {
public:
  static constexpr const char* kSection = "View3D";
  static constexpr int32_t kMaxPenWidth = 100;

  // Returns 0; an error is reported and what was read before it stays.
  static int ReadIni(TView3DCore& view, const platform::IniFile& Ini);
  static int WriteIni(const TView3DCore& view, platform::IniFile& Ini);

  // The three keys of one layer, each only when the section has it.
  static void ReadLayer(TLayer& layer, const platform::IniFile& Ini);
};

using View3DSettings = TView3DSettings;

}  // namespace nelvo::view
