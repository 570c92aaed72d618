#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "machine/pendant/RAxisDescriptor.h"
#include "machine/pendant/WheelParamsGrid.h"

class QAction;
class QColor;
class QFont;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace nelvo::machine {

// "Wheel parameteres": the service dialog for the pendant's axis and wheel
// descriptors in its EEPROM and RAM, working on the driver it is given.
class TfrmNHWWheelParams : public QDialog {
public:
  // Asks for a file name: save or open, the name proposed; empty on cancel.
  using TFileChooser = std::function<std::string(bool save, const std::string& proposed)>;

  explicit TfrmNHWWheelParams(QWidget* parent = nullptr);

  void SetHWD(THandWheelDriver* driver) { HWD = driver; }
  void SetFileChooser(TFileChooser chooser) { mChooser = std::move(chooser); }
  // The pendant reported a change of the active axis.
  void SetHysteresisvUpvDown(int Axis, int vUp, int vDown);
  void ShowAxisDescriptors();
  // The wheel descriptor in force, from EEPROM or RAM (rwEEPROM, rwRAM),
  // into the driver.
  void ReadActiveWheelDescriptor(uint8_t source);
  // Row captions and axis headers, translated anew.
  void BuildHeaders();
  // The look of one axis-grid cell (the grid's row and column), drawn
  // word-wrapped in that colour and font.
  void SetCellStyle(int row, int column, const QColor& background, const QColor& text,
                    const QFont& font);
  // The dialog's own parameter file in dir (WheelParams).
  int ReadParamsFile(const std::string& dir) { return ReadWheelParamsFile(dir, WheelParams); }
  int WriteParamsFile(const std::string& dir) const {
    return WriteWheelParamsFile(dir, WheelParams);
  }

  TRAxisDescriptors WheelParams{};

  QTableWidget* grManualAxisInfo = nullptr;
  QTableWidget* sgvTransform = nullptr;
  QPlainTextEdit* meInfo = nullptr;
  QLineEdit* edEncoderResolution = nullptr;
  QLineEdit* edSampleTime = nullptr;
  QLineEdit* edvWheelProgOn = nullptr;
  QLineEdit* edvWheelProgOff = nullptr;
  QLineEdit* edActivAxis = nullptr;
  QLineEdit* edvWheel = nullptr;
  QLineEdit* edIdx = nullptr;
  QLineEdit* edvSet = nullptr;
  QLineEdit* edvAxisIs = nullptr;
  QAction* mnuOpen = nullptr;
  QAction* mnuSave = nullptr;
  QAction* mnuSaveAs = nullptr;
  QAction* mnuReadAxis = nullptr;
  QAction* mnuSaveAxis = nullptr;
  QAction* mnuReadWheel = nullptr;
  QAction* mnuSaveWheel = nullptr;
  QAction* mnuDefaults = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildMenus();
  QWidget* BuildWheelBoxes();
  void Memo(const std::string& line);
  void SaveAs();
  void Save();
  void Open();
  void ReadAxes();
  void SaveAxes();
  void ReadWheel();
  void ReadWheelDescriptor(uint8_t source, const char* failed, const char* done);
  void SaveWheel();

  THandWheelDriver* HWD = nullptr;
  std::string mCurrentFileName;
  TFileChooser mChooser;
};

}  // namespace nelvo::machine
