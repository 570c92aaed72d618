#pragma once

#include <QMainWindow>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "main/ActivationHandler.h"
#include "main/CoreObjects.h"
#include "main/LoadPort.h"
#include "main/PanelPort.h"
#include "main/ShutdownSequence.h"
#include "main/StartupSequence.h"
#include "panels/StartStopTimer.h"
#include "panels/ui/TipOfTheDay.h"

class QAction;
class QDockWidget;
class QLabel;

namespace nelvo::view {
class TView3D;
}
namespace nelvo::panels {
class TMachineControlDisplay;
class TCncProgramList;
class TfrmProcessingProgress;
class TfrmMessage;
class TModalOnTop;
}  // namespace nelvo::panels

namespace nelvo::main {

class AuxiliaryWiring;
class ConverterCommands;
class MachineWiring;
class MainMenus;
class ManualWiring;
class ParserCheckWiring;
class PreviewWiring;
class TMemoWidget;
class QtPanelPort;
class QtModesPort;
class SetupUiWiring;
class WindowSet;

// The main window: a switchboard. It owns the widgets, the menu and the
// docks, builds the core objects through the start-up sequence, and hands
// every command to the collaborator that owns its concern.
class TTfrmCnc final : public QMainWindow, private LoadPort {
public:
  static constexpr std::array<int, 9> kPanelWidths{70, 70, 70, 70, 260, 150, 100, 250, 340};

  TTfrmCnc(platform::EventLoop& loop, MainContext& context, QWidget* parent = nullptr);
  ~TTfrmCnc() override;

  CoreObjects& Core() { return *core_; }
  TMemoWidget& Memo() { return *meInfo_; }
  view::TView3D& View() { return *mView3D_; }
  QLabel& StatusPanel(int index) { return *panels_.at(static_cast<size_t>(index)); }
  const panels::TTipOfTheDay& Tips() const { return tips_; }
  panels::TTipOfTheDay& Tips() { return tips_; }
  MainMenus& Menus() { return *menus_; }
  ManualWiring& Manual() { return *manual_; }
  PreviewWiring& Preview() { return *preview_; }
  ParserCheckWiring& ParserCheck() { return *parserCheck_; }
  AuxiliaryWiring& Auxiliary() { return *auxiliary_; }
  bool AutoConnectOnStart() const;
  // What the other windows could not save at exit; the shut-down names it
  // with its own failures.
  void AddExitFailures(const std::vector<std::string>& failures) {
    exitFailures_.insert(exitFailures_.end(), failures.begin(), failures.end());
  }

  // The windows made after this one (the program block's step 3).
  // The debug window's driver switch follows the controller held; each
  // load hands the window to the output generator.
  void SetWindows(WindowSet* windows);

  // mnuOpenCncFileClick after the dialog, and the menu's Exit.
  int32_t OpenFile(const std::string& fileName);
  // The converter commands by their handler names ("GClick").
  ConverterCommands& Converters() { return *converters_; }
  // "View file" after its dialog: the program editor shows fileName, and
  // "Pan" stays off for the rest of the run.
  void ViewCncFile(const std::string& fileName);
  void mnuExitClick();

protected:
  void closeEvent(QCloseEvent* event) override;
  // The single-letter view shortcuts live only while this window is active.
  void changeEvent(QEvent* event) override;

private:
  friend class AuxiliaryWiring;

  void buildDocks();
  void bindPanel();
  void buildMenu();
  void buildStatusBar();
  StartupHooks hooks();
  void mnuOpenCncFileClick();
  void mnuOpenFileAndRunAtPositionClick();
  void buildConverters();
  void buildInfoCommands();
  void mnuViewCNCFileClick();
  void mnuToolsClick();
  // The spindle model takes the current tool's diameter and length.
  void showToolOnSpindle();

  // LoadPort
  void SetCaption(const std::string& caption) override;
  void SetStatusPanel(int index, const std::string& text) override;
  std::string ResetStopwatch() override;
  void ShowProgress(bool closeAfterProcessing) override;
  void UpdateProgress(const TLoadProgress& progress) override;
  bool ProgressCancelled() override;
  bool ProgressCloseAfter() const override;
  void CloseProgress() override;
  void ShowMessage(const std::string& text) override;
  void ShowResult(const std::vector<std::string>& lines) override;
  void ShowInformation(const std::vector<std::string>& lines) override;
  void MoveSpindleModel(const core::TCVector& position) override;
  void RepaintView() override;
  void ShowCncFile() override;
  void LoadListing() override;

  platform::EventLoop& loop_;
  // First, so every window the program shows afterwards is watched.
  std::unique_ptr<panels::TModalOnTop> modalOnTop_;
  view::TView3D* mView3D_ = nullptr;
  panels::TMachineControlDisplay* mCD_ = nullptr;
  panels::TCncProgramList* CncProgramList1_ = nullptr;
  TMemoWidget* meInfo_ = nullptr;
  std::array<QDockWidget*, 3> docks_{};
  std::array<QLabel*, 9> panels_{};
  std::unique_ptr<QtPanelPort> panelPort_;
  std::unique_ptr<QtModesPort> modesPort_;
  std::unique_ptr<panels::TfrmProcessingProgress> progress_;
  WindowSet* windows_ = nullptr;
  MainMenus* menus_ = nullptr;
  std::unique_ptr<ConverterCommands> converters_;
  panels::TStartStopTimer ExecutionTimer_;
  // Shown when the window first shows (while the settings ask for it) and
  // from Info > "Tip of the day".
  panels::TTipOfTheDay tips_;
  std::unique_ptr<CoreObjects> core_;
  std::unique_ptr<StartupSequence> startup_;
  std::vector<std::string> exitFailures_;
  std::unique_ptr<ExitGuard> exitGuard_;
  std::unique_ptr<ActivationHandler> activation_;
  std::unique_ptr<ManualWiring> manual_;
  std::unique_ptr<PreviewWiring> preview_;
  std::unique_ptr<ParserCheckWiring> parserCheck_;
  std::unique_ptr<MachineWiring> machineWiring_;
  std::unique_ptr<SetupUiWiring> setupUi_;
  std::unique_ptr<AuxiliaryWiring> auxiliary_;
};

}  // namespace nelvo::main
