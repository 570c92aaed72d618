#pragma once

#include <memory>

#include "import/IselDialogModel.h"
#include "import/ui/ConverterDialog.h"

class QCheckBox;
class QComboBox;

namespace nelvo::panels {
class TLongEdit;
}

namespace nelvo::import {

// "Nelvo ISEL file import": an isel NCP program to a G-code file. After
// OK the main window loads meOutfilename().
class TfrmISEL : public TConverterDialog {
  Q_OBJECT
public:
  // outputs: what the converter dialogs wrote so far, shared by the main
  // window's dialogs; null for a memory of this dialog's own.
  explicit TfrmISEL(FileChooser* chooser = nullptr, QWidget* parent = nullptr,
                    TWrittenOutputs* outputs = nullptr);
  // Writes the settings; the program's separator comes back.
  ~TfrmISEL() override;

  TIselDialogModel& Model() { return *mModel; }

protected:
  void ChooseInput() override;
  void InputTyped() override;
  void ChooseOutput() override;
  void Convert() override;
  void CloseAndOpen() override;

private:
  void readIncrement();

  std::unique_ptr<TIselDialogModel> mModel;
  QCheckBox* mAddLineNumber = nullptr;
  panels::TLongEdit* mLineNumberIncrement = nullptr;
  QComboBox* mDecimalPoint = nullptr;
};

}  // namespace nelvo::import
