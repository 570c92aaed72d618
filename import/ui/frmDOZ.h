#pragma once

#include <memory>

#include "import/ExcellonDialogModel.h"
#include "import/ui/CommonOptionEdits.h"
#include "import/ui/ConverterDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

namespace nelvo::panels {
class TFloatEdit;
class TLongEdit;
}  // namespace nelvo::panels

namespace nelvo::import {

class TdlgParams;

// "Nelvo Excellon file import": an Excellon drill file to a G-code
// drilling program and a tool table beside it. After OK the main window
// reads meOutfilename() and chkLoadToolFileAfterConversion().
class TfrmDOZ : public TConverterDialog {
  Q_OBJECT
public:
  // outputs: what the converter dialogs wrote so far, shared by the main
  // window's dialogs; null for a memory of this dialog's own.
  explicit TfrmDOZ(FileChooser* chooser = nullptr, QWidget* parent = nullptr,
                   TWrittenOutputs* outputs = nullptr);
  // Writes the settings and snippets; the program's separator comes back.
  ~TfrmDOZ() override;

  TExcellonDialogModel& Model() { return *mModel; }
  QCheckBox* chkLoadToolFileAfterConversion() const { return mLoadToolFile; }
  // The parameter picture, shown and hidden by "Info".
  TdlgParams* ParameterPicture() const { return mParams; }

protected:
  void ChooseInput() override;
  void InputTyped() override;
  void ChooseOutput() override;
  void Convert() override;
  void CloseAndOpen() override;
  void showEvent(QShowEvent* event) override;

private:
  void buildOptions();
  void fillFromModel();
  // The controls' values into the model; handed to the reader with it.
  void readControls();
  void handOver();
  void toggleParameters();
  void showHelp();

  std::unique_ptr<TExcellonDialogModel> mModel;
  TdlgParams* mParams = nullptr;
  TCommonOptionEdits mEdits;
  panels::TLongEdit* mLeftDigits = nullptr;
  panels::TLongEdit* mRightDigits = nullptr;
  QButtonGroup* mZeroesDataFormat = nullptr;
  QCheckBox* mEnableG81 = nullptr;
  QSlider* mHitCount = nullptr;
  QLabel* mHitCountLabel = nullptr;
  QCheckBox* mLoadToolFile = nullptr;
  panels::TLongEdit* mDrillFeed = nullptr;
  QComboBox* mDecimalPoint = nullptr;
  bool mFilling = false;
};

}  // namespace nelvo::import
