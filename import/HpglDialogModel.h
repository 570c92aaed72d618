#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "import/ConverterFlow.h"
#include "import/EditRange.h"
#include "import/FileChooser.h"
#include "import/HpglFileReader.h"
#include "import/InfoMemo.h"

namespace nelvo::import {

// The values of the HPGL dialog's option controls.
struct THpglOptions {
  double offsettX = 0;  // mm
  double offsettY = 0;
  double offsettZ = 0;
  double zUp = 0;  // mm
  double zDown = 0;
  double scale = 1;
  double deviceUnits = 0.025;  // mm per plotter unit
  int32_t lineNumberIncrement = 10;
  int32_t feedXY = 0;  // mm/min
  int32_t feedzDown = 0;
  bool addLineNumber = true;
  bool createToolCommand = true;
  bool userFeed = true;
  bool createOptimizedPathVersion = false;
  bool mirrorX = false;
  bool mirrorY = false;
  std::vector<std::string> txtStartup;
  std::vector<std::string> txtBeforeToolChange;
  std::vector<std::string> txtAfterToolChange;
  std::vector<std::string> txtEnd;
};

// Ranges of the numeric edits; a value read is clamped into them.
inline constexpr TEditRange kDeviceUnitsRange{0, 100000};
inline constexpr TEditRange kLineIncrementRange{0, 10000};
inline constexpr TEditRange kFeedRange{0, 50000};

// What the HPGL import dialog fills, hands to its converter and shows: one
// converter per dialog, its options in plain values, the pen rows and the
// lines of the progress memo. The window only wires its controls to this.
class THpglDialogModel {
public:
  // Reads the settings and shows the last input with its stored pens.
  // outputs: what the converter dialogs wrote so far; null for a memory of
  // this model's own.
  explicit THpglDialogModel(TWrittenOutputs* outputs = nullptr);
  THpglDialogModel(const THpglDialogModel&) = delete;
  THpglDialogModel& operator=(const THpglDialogModel&) = delete;

  THpglOptions& Options() { return mOptions; }
  const THpglOptions& Options() const { return mOptions; }
  THpglFileReader& Reader() { return *mReader; }
  TConverterFlow& Flow() { return mFlow; }
  const std::string& InFileName() const { return mFlow.InFileName(); }
  const std::string& OutFileName() const { return mFlow.OutFileName(); }
  const std::vector<std::string>& InFile() const { return mInFile; }
  const std::vector<std::string>& OutFile() const { return mFlow.OutFile(); }
  const std::vector<std::string>& Info() const { return mInfo.lines; }
  const std::vector<THpglPenRow>& PenRows() const { return mPenRows; }
  bool Changed() const { return mChanged; }
  // The feed edits and their labels follow "Create user feed".
  bool FeedEditsEnabled() const { return mOptions.userFeed; }
  // Called with every line added to the progress memo.
  void SetInfoListener(std::function<void(const std::string&)> listener) {
    mInfo.listener = std::move(listener);
  }

  // "Open hpgl-file": a failure is reported and skips what follows it.
  void ChooseInput(FileChooser& chooser);
  void ChooseOutput(FileChooser& chooser);
  // A path typed into the input field, taken as a chosen one: shown, its
  // pens scanned and its output proposed. False when that failed
  // (reported as for a chosen one).
  bool TypeInput(const std::string& name);
  // A double click on a pen row toggles its pen.
  void TogglePen(size_t row);
  void SetUserFeed(bool on);
  void SetCreateToolCommand(bool on);
  // The operator edited the input memo; only this marks it changed.
  void EditInput(std::vector<std::string> lines);

  // The input named in the field is converted; a name typed there since
  // the last choice is shown and scanned for pens first. An unreadable plot
  // or one without a move ends with an error line naming it, and nothing is
  // written.
  TRunResult Convert();
  // "Close and open file": stores the settings; the output to load.
  const std::string& CloseAndOpen();
  // Every way out of the dialog ends here: macros and increment handed
  // over, settings stored.
  void Finish();

private:
  void fillFromReader();
  void updateMacros();
  void handOver();
  void fillPenRows();
  void takeTypedInput();

  TInfoMemo mInfo;
  std::unique_ptr<THpglFileReader> mReader;
  TConverterFlow mFlow;
  THpglOptions mOptions;
  std::vector<std::string> mInFile;
  std::string mShownInput;  // the input whose lines and pens are shown
  std::vector<THpglPenRow> mPenRows;
  bool mChanged = false;
};

}  // namespace nelvo::import
