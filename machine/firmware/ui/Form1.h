#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "machine/firmware/ConsoleRun.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace nelvo::machine {

// "ARM7 Firmware Updater": a three-page wizard that starts the outside
// upload tools below the program folder, without arguments and without a
// shell, their output in its memo.
class TForm1 : public QWidget {
public:
  using TPortList = std::function<std::vector<std::string>()>;

  TForm1(platform::TimerScheduler& scheduler, std::string programFolder, QWidget* parent = nullptr);

  // The port names offered; the system's COM ports unless a test says else.
  void SetPortList(TPortList list) { mPortList = std::move(list); }
  // Fills the list and selects port, else the first entry.
  void SelectCom(const std::string& port);

  QTabWidget* PageControl1 = nullptr;
  QComboBox* cbComPorts = nullptr;
  QPushButton* btnRefresh = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* btnRunUpdate = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* btnPrev = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnCancel = nullptr;

private:
  void RunTool(const std::string& relativePath);

  std::string mProgramFolder;
  TConsoleRun mRun;
  TPortList mPortList;
};

}  // namespace nelvo::machine
