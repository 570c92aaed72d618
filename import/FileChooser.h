#pragma once

#include <optional>
#include <string>

namespace nelvo::import {

// File filters of the converter dialogs, in the "name|patterns|..." form.
inline constexpr const char* kHpglOpenFilter = "HPGL-file|*.plt; *.txt;*.hpgl|all|*.*";
inline constexpr const char* kDrillOpenFilter = "Drill-file|*.drl; *.txt;*.drd|all|*.*";
inline constexpr const char* kDrillSaveFilter = "Drill-file|*.drl; *.txt|all|*.*";
inline constexpr const char* kCncFileFilter = "CNC-file|*.txt; *.cnc;*.nc|all|*.*";

// How a converter dialog asks the operator for a file: the windows show a
// file dialog, tests script the answers.
class FileChooser {
public:
  virtual ~FileChooser() = default;
  // The chosen path, nothing when the operator cancelled.
  virtual std::optional<std::string> ChooseOpen(const std::string& filter) = 0;
  virtual std::optional<std::string> ChooseSave(const std::string& filter) = 0;
};

}  // namespace nelvo::import
