#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "import/ConverterFlow.h"
#include "import/EditRange.h"
#include "import/FileChooser.h"
#include "import/InfoMemo.h"
#include "import/IselReader.h"
#include "platform/FloatText.h"

namespace nelvo::import {

inline constexpr TEditRange kIselLineIncrementRange{0, 1000};

// What the isel import dialog fills, hands to its reader and shows. The
// program's decimal separator is the one it found again once the model is
// gone; the reader sets the chosen one only while it converts.
class TIselDialogModel {
public:
  // Reads the settings and shows the last input. outputs: what the
  // converter dialogs wrote so far; null for a memory of this model's own.
  explicit TIselDialogModel(TWrittenOutputs* outputs = nullptr);
  // The increment handed over and the settings written.
  ~TIselDialogModel();
  TIselDialogModel(const TIselDialogModel&) = delete;
  TIselDialogModel& operator=(const TIselDialogModel&) = delete;

  TIselReader& Reader() { return *mReader; }
  TConverterFlow& Flow() { return mFlow; }
  const std::string& InFileName() const { return mFlow.InFileName(); }
  const std::string& OutFileName() const { return mFlow.OutFileName(); }
  const std::vector<std::string>& InFile() const { return mFlow.InFile(); }
  const std::vector<std::string>& OutFile() const { return mFlow.OutFile(); }
  const std::vector<std::string>& Info() const { return mInfo.lines; }
  void SetInfoListener(std::function<void(const std::string&)> listener) {
    mInfo.listener = std::move(listener);
  }
  // The separator the dialog puts back.
  char OldDecimalSeparator() const { return mOldDecimalSeparator.Saved(); }

  // The shown values of the option controls.
  bool AddLineNumber() const { return mReader->AddLineNumber(); }
  int32_t LineNumberIncrement() const { return mLineNumberIncrement; }
  // The separators in their list order and the selected one.
  std::vector<std::string> DecimalPoints() const;
  int32_t DecimalPointIdx() const { return mReader->DecimalPointIdx(); }

  // The check box acts at once; the increment is read at the times the
  // reader takes it.
  void SetAddLineNumber(bool on) { mReader->SetAddLineNumber(on); }
  void SetLineNumberIncrement(int32_t value) { mLineNumberIncrement = value; }
  void SetDecimalPointIdx(int32_t index) { mReader->SetDecimalPointIdx(index); }

  // "&Open excellon file": a failure is reported.
  void ChooseInput(FileChooser& chooser);
  void ChooseOutput(FileChooser& chooser);
  // A path typed into the input field, taken as a chosen one; false when
  // its backup failed (reported).
  bool TypeInput(const std::string& name);
  TRunResult Convert();
  // "Close and open": stores the settings; the output to load.
  const std::string& CloseAndOpen();

private:
  void handOverIncrement();

  // Declared first, so the separator comes back after everything else.
  platform::DecimalSeparatorScope mOldDecimalSeparator;
  TInfoMemo mInfo;
  std::unique_ptr<TIselReader> mReader;
  TConverterFlow mFlow;
  int32_t mLineNumberIncrement = 10;
};

}  // namespace nelvo::import
