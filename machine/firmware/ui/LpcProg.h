#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "machine/controller/ui/MemoLines.h"
#include "machine/firmware/ConsoleRun.h"

class QAction;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace nelvo::platform {
class IniFile;
}

namespace nelvo::machine {

class TIORS232Driver;

// "LPC firmware update": runs the ISP programmer on the board's port with
// the firmware image and shows what it prints; opens the port itself to
// switch DTR and RTS and to ask a running board who it is.
class TfrmLpcProg : public QWidget {
public:
  // The port picker the main window supplies: the port chosen, none on cancel.
  using TPortChooser = std::function<std::optional<std::string>(const std::string& current)>;

  // What the program's version resource says, for the framing lines.
  struct TVersionTexts {
    std::string productName, fileVersion, legalCopyright, comments;
    static TVersionTexts OfProgram();
  };

  TfrmLpcProg(platform::TimerScheduler& scheduler, const platform::IniFile& settings,
              std::string programFolder, TVersionTexts version, QWidget* parent = nullptr);
  ~TfrmLpcProg() override;

  // How long a detection may run before it is ended.
  static constexpr uint32_t kDetectLimitMs = 30000;

  void SetComPortName(std::string name) { mComPortName = std::move(name); }
  const std::string& ComPortName() const { return mComPortName; }
  void mSetProgUsbVersion(bool value);
  void SetPortChooser(TPortChooser chooser) { mChooser = std::move(chooser); }

  QWidget* pnlTop = nullptr;  // the pictures of the hardware
  QPlainTextEdit* Memo1 = nullptr;
  QWidget* pnlButtons = nullptr;
  QPushButton* btnDetect = nullptr;
  QPushButton* btnLpcProg = nullptr;
  QPushButton* btnOpenCom = nullptr;
  QCheckBox* chkRTS = nullptr;
  QCheckBox* chkDTR = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* btnCloseCom = nullptr;
  QAction* mnuProgUSBVersion = nullptr;
  QAction* mnuCommunication = nullptr;
  QAction* mnuClose = nullptr;

private:
  void Memo(const std::string& line);
  void StartProgrammer(bool programming);
  void SetRunButtons(bool enabled);
  void btnOpenComClick();
  void btnCloseComClick();
  void LineClick(bool dtr, bool on);
  void Button1Click();
  void mnuSettingsClick();
  void mnuCloseClick();

  const platform::IniFile& mSettings;
  std::string mProgramFolder;
  TVersionTexts mVersion;
  std::string mComPortName;
  TConsoleRun mRun;
  ui::TMemoLines mMemoSink;
  std::unique_ptr<TIORS232Driver> mIODriver;
  TPortChooser mChooser;
};

}  // namespace nelvo::machine
