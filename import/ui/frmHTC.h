#pragma once

#include <functional>
#include <memory>

#include "import/HpglDialogModel.h"
#include "import/ui/CommonOptionEdits.h"
#include "import/ui/ConverterDialog.h"

class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace nelvo::panels {
class TFloatEdit;
class TLongEdit;
}  // namespace nelvo::panels

namespace nelvo::import {

// "Nelvo HPGL import": an HPGL plot with its pens to a G-code program.
// After OK the main window loads meOutfilename().
class TfrmHTC : public TConverterDialog {
  Q_OBJECT
public:
  static constexpr int cClientWidth = 900;
  static constexpr int cClientHeight = 697;

  // outputs: what the converter dialogs wrote so far, shared by the main
  // window's dialogs; null for a memory of this dialog's own.
  explicit TfrmHTC(FileChooser* chooser = nullptr, QWidget* parent = nullptr,
                   TWrittenOutputs* outputs = nullptr);
  // Macros and increment handed over, settings stored, whichever way out.
  ~TfrmHTC() override;

  THpglDialogModel& Model() { return *mModel; }

protected:
  void ChooseInput() override;
  void InputTyped() override;
  void ChooseOutput() override;
  void Convert() override;
  void CloseAndOpen() override;

private:
  void buildOptions();
  void fillFromModel();
  void readControls();
  void fillPenTree();
  // Takes the input with take, its memo lines kept out of the plot file, then
  // shows its pens.
  void takeInput(const std::function<void()>& take);
  void togglePen(QTreeWidgetItem* item);
  void updateFeedDisplay();

  std::unique_ptr<THpglDialogModel> mModel;
  TCommonOptionEdits mEdits;
  panels::TFloatEdit* mDeviceUnits = nullptr;
  panels::TLongEdit* mFeedXY = nullptr;
  panels::TLongEdit* mFeedzDown = nullptr;
  QLabel* mFeedXYLabel = nullptr;
  QLabel* mFeedXYUnit = nullptr;
  QLabel* mFeedzDownLabel = nullptr;
  QLabel* mFeedzDownUnit = nullptr;
  QCheckBox* mCreateToolCommand = nullptr;
  QCheckBox* mUserFeed = nullptr;
  QCheckBox* mCreateOptimizedPathVersion = nullptr;
  QTreeWidget* mPens = nullptr;
  bool mShowingInput = false;
};

}  // namespace nelvo::import
