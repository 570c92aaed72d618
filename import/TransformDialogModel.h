#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/CVector.h"
#include "import/ConverterFlow.h"
#include "import/FileChooser.h"
#include "import/GCodeTransform.h"

namespace nelvo::import {

// The A offset's edit takes values in this range only.
inline constexpr double kOffsetAMin = -10000;
inline constexpr double kOffsetAMax = 10000;

// What the G-code transform dialog fills, runs and shows, without a window:
// the names, the offsets and the rotation, the input and output lines and
// the lines of the progress memo. Its settings file is written only when
// the dialog closes with OK.
class TTransformDialogModel {
public:
  // Reads "GCodeConverter.ini" and shows the stored input; a stored input
  // that is gone empties both names and is named once in the memo. No box
  // is shown before an input is chosen. outputs: what the converter
  // dialogs wrote so far; null for a memory of this model's own.
  explicit TTransformDialogModel(TWrittenOutputs* outputs = nullptr);
  TTransformDialogModel(const TTransformDialogModel&) = delete;
  TTransformDialogModel& operator=(const TTransformDialogModel&) = delete;

  static std::string SettingsFileName();

  const std::string& InFileName() const { return mFlow.InFileName(); }
  // Every change of the input name, also one the dialog makes itself,
  // empties both memos and loads the input memo from the named file; false
  // when it cannot be read (reported). An empty name empties the memos.
  bool SetInFileName(const std::string& name);
  const std::string& OutFileName() const { return mFlow.OutFileName(); }
  void SetOutFileName(const std::string& name) { mFlow.SetOutFileName(name); }

  const core::TCVector& Offsets() const { return mOffsets; }
  // The A offset is kept within its edit's range.
  void SetOffsets(const core::TCVector& offsets);
  TRotation Rotation() const { return mRotation; }
  // Picking a rotation names it in the progress memo.
  void PickRotation(TRotation rotation);

  const std::vector<std::string>& InFile() const { return mInFile; }
  const std::vector<std::string>& OutFile() const { return mOutFile; }
  // The operator edited the output memo.
  void EditOutFile(std::vector<std::string> lines) { mOutFile = std::move(lines); }
  // The operator edited the input memo: a run turns what it shows.
  void EditInFile(std::vector<std::string> lines) { mInFile = std::move(lines); }
  const std::vector<std::string>& Info() const { return mInfo; }
  void SetInfoListener(std::function<void(const std::string&)> listener) {
    mInfoListener = std::move(listener);
  }

  void ChooseInput(FileChooser& chooser);
  void ChooseOutput(FileChooser& chooser) { mFlow.ChooseOutput(chooser, kCncFileFilter); }

  // "Transform": the input memo's lines turned, then the result shown and
  // written.
  TRunResult Transform();
  // "Transform and close": as "Transform"; an empty result writes nothing
  // and keeps the dialog open (false), as does a result that could be
  // written neither to the output nor to its fallback: the main window
  // would load an older program. Otherwise the settings are written and
  // the dialog closes with OK (true).
  bool TransformAndClose();
  // "Close and open": the settings are written; the output to load.
  const std::string& CloseAndOpen();
  // "Save output file wi": the output memo, as edited, goes to the name
  // proposed for the input. An output memo without text writes nothing and
  // says so. False when nothing was written.
  bool SaveOutputFile();

  TGCodeTransform& Transformer() { return mT; }

private:
  void info(const std::string& line);
  bool loadInput(const std::string& name);
  void transformRun();
  void writeSettings();

  TGCodeTransform mT;
  TConverterFlow mFlow;
  core::TCVector mOffsets;
  TRotation mRotation = TRotation::rtRight;
  std::vector<std::string> mInFile;
  std::vector<std::string> mOutFile;
  std::vector<std::string> mInfo;
  std::function<void(const std::string&)> mInfoListener;
};

}  // namespace nelvo::import
