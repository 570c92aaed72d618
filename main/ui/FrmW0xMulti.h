#pragma once

#include <QDialog>

#include <memory>

#include "main/WorkZeroPicker.h"

class QLabel;
class QPushButton;
class QWidget;

namespace nelvo::platform {
class TMemoSink;
}

namespace nelvo::main {

// The work-piece zero picker: a picture of the touching situation, worked
// from the pendant, so its buttons stay hidden.
class TfrmW0xMulti final : public QDialog, private WorkZeroPictureView {
public:
  static constexpr int kClientWidth = 437;
  static constexpr int kClientHeight = 557;

  // imageFolder ends with its separator; memo takes the missing-picture
  // notes.
  TfrmW0xMulti(std::string imageFolder, platform::TMemoSink& memo, QWidget* parent = nullptr);
  ~TfrmW0xMulti() override;

  WorkZeroPicker& Picker() { return *mPicker; }
  TWxSelection AxisDirSel() const { return mPicker->AxisDirSel(); }
  // Shows the picker modally over centreOn; true when closed with OK.
  bool RunModal(QWidget* centreOn);
  // The pendant's keys while the picker shows.
  void PendantKey(int key);

  QLabel* imgXn = nullptr;
  QWidget* Panel1 = nullptr;
  QPushButton* btnPrev = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnOK = nullptr;

private:
  bool ShowPicture(const std::string& path) override;
  void ShowMissingPicture(const std::string& fileName) override;

  std::unique_ptr<WorkZeroPicker> mPicker;
};

}  // namespace nelvo::main
