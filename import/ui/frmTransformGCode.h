#pragma once

#include <memory>
#include <string>

#include "import/TransformDialogModel.h"
#include "import/ui/ConverterDialog.h"

class QButtonGroup;

namespace nelvo::panels {
class TFloatEdit;
}

namespace nelvo::import {

// "Transform G-Code-File": shifts a G-code program on its four axes and
// turns it in the XY plane. "Transform and close" and "Close and open"
// close with OK; the main window then loads meOutfilename(). The settings
// are written only then, so Cancel and the close box keep the stored ones.
class TfrmTransformGCode : public TConverterDialog {
  Q_OBJECT
public:
  // outputs: what the converter dialogs wrote so far, shared by the main
  // window's dialogs; null for a memory of this dialog's own.
  explicit TfrmTransformGCode(FileChooser* chooser = nullptr, QWidget* parent = nullptr,
                              TWrittenOutputs* outputs = nullptr);
  ~TfrmTransformGCode() override;

  // Null only when the settings could not be read at all.
  TTransformDialogModel* Model() { return mModel.get(); }
  // The written program the main window is to load after OK.
  std::string OutputFileName() const;

protected:
  void ChooseInput() override;
  void ChooseOutput() override;
  // "Transform".
  void Convert() override;
  void CloseAndOpen() override;

private:
  void buildOptions();
  void fillFromModel();
  // The offsets, the rotation and the output name as the operator left them.
  void readControls();
  void inFileNameChanged();
  void showInput();
  void transformAndClose();
  void saveOutputFile();

  std::unique_ptr<TTransformDialogModel> mModel;
  panels::TFloatEdit* mOffsetX = nullptr;
  panels::TFloatEdit* mOffsetY = nullptr;
  panels::TFloatEdit* mOffsetZ = nullptr;
  panels::TFloatEdit* mOffsetA = nullptr;
  QButtonGroup* mRotation = nullptr;
  // Set while the dialog itself fills the input memo from the model: only
  // the operator's edits are handed back.
  bool mShowing = false;
};

}  // namespace nelvo::import
