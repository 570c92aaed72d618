#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "import/ConverterFlow.h"
#include "import/EditRange.h"
#include "import/ExcellonFileReader.h"
#include "import/FileChooser.h"
#include "import/InfoMemo.h"
#include "platform/FloatText.h"

namespace nelvo::import {

inline constexpr TEditRange kExcellonLevelRange{-10000, 10000};
inline constexpr TEditRange kExcellonScaleRange{0, 10000};
inline constexpr TEditRange kExcellonDigitsRange{0, 6};
inline constexpr TEditRange kExcellonLineIncrementRange{0, 1000};
inline constexpr TEditRange kExcellonDrillFeedRange{0, 30000};
inline constexpr TEditRange kExcellonHitCountRange{1, 10};

// The tool table written beside a program: its name with the extension
// replaced by "_ToolList.txt". The main window loads the same name.
std::string ToolListFileName(const std::string& outFileName);

// The values of the Excellon dialog's option controls and snippet memos.
struct TExcellonOptions {
  double offsettX = 0;  // mm
  double offsettY = 0;
  double offsettZ = 0;
  double zUp = 1;  // mm
  double zDown = -1;
  double scale = 1;
  int32_t leftDigits = 2;
  int32_t rightDigits = 3;
  TExcellonFileReader::TZeroDataFormat dataFormat =
      TExcellonFileReader::tzKeepLeadingAndTrailingZeroes;
  bool addLineNumber = true;
  int32_t lineNumberIncrement = 10;
  bool enableG81 = false;
  int32_t hitCount = 1;
  bool mirrorX = false;
  bool mirrorY = false;
  int32_t drillFeed = 50;  // mm/min
  bool loadToolFileAfterConversion = false;
  std::vector<std::string> txtStartup;
  std::vector<std::string> txtBeforeToolChange;
  std::vector<std::string> txtAfterToolChange;
  std::vector<std::string> txtEnd;
};

// What the Excellon import dialog fills, hands to its reader and shows.
// The chosen separator is the program's from the model's creation on; the
// one found before comes back when the model goes.
class TExcellonDialogModel {
public:
  // Reads the settings (their separator becomes the program's) and shows
  // the last converted input. outputs: what the converter dialogs wrote so
  // far; null for a memory of this model's own.
  explicit TExcellonDialogModel(TWrittenOutputs* outputs = nullptr);
  // Non-empty snippet memos and the increment handed over, settings and
  // snippet files written, the separator put back.
  ~TExcellonDialogModel();
  TExcellonDialogModel(const TExcellonDialogModel&) = delete;
  TExcellonDialogModel& operator=(const TExcellonDialogModel&) = delete;

  TExcellonOptions& Options() { return mOptions; }
  const TExcellonOptions& Options() const { return mOptions; }
  TExcellonFileReader& Reader() { return *mReader; }
  TConverterFlow& Flow() { return mFlow; }
  const std::string& InFileName() const { return mFlow.InFileName(); }
  const std::string& OutFileName() const { return mFlow.OutFileName(); }
  const std::vector<std::string>& InFile() const { return mFlow.InFile(); }
  const std::vector<std::string>& OutFile() const { return mFlow.OutFile(); }
  const std::vector<std::string>& Info() const { return mInfo.lines; }
  const std::string& ToolListFilename() const { return mToolListFilename; }
  void SetInfoListener(std::function<void(const std::string&)> listener) {
    mInfo.listener = std::move(listener);
  }
  char OldDecimalSeparator() const { return mOldDecimalSeparator.Saved(); }

  // The separators in their list order and the selected one; choosing one
  // makes it the program's at once.
  std::vector<std::string> DecimalPoints() const;
  int32_t DecimalPointIdx() const { return mReader->DecimalPointIdx(); }
  void SetDecimalPointIdx(int32_t index);

  // Every option field to the reader: what a field hands over when it is
  // left, and what each conversion hands over first.
  void HandOver();

  void ChooseInput(FileChooser& chooser);
  void ChooseOutput(FileChooser& chooser);
  // A path typed into the input field, taken as a chosen one; false when
  // its backup failed (reported).
  bool TypeInput(const std::string& name);
  // Writes the program and, beside it, the tool table.
  TRunResult Convert();
  // "Close and open": the snippet memos replace the snippets; the output to
  // load.
  const std::string& CloseAndOpen();

private:
  void fillFromReader();
  void nameToolList();
  void replaceSnippets();
  void saveToolList();

  // Declared first, so the separator comes back after everything else.
  platform::DecimalSeparatorScope mOldDecimalSeparator;
  TInfoMemo mInfo;
  std::unique_ptr<TExcellonFileReader> mReader;
  TConverterFlow mFlow;
  TExcellonOptions mOptions;
  std::string mToolListFilename;
};

}  // namespace nelvo::import
