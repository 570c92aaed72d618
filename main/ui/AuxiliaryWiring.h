#pragma once

#include <QObject>

#include <memory>
#include <optional>

#include "main/AuxiliaryCommands.h"
#include "main/InfoCommands.h"
#include "main/UnboundOperations.h"
#include "main/View3DSettings.h"
#include "main/ViewCommands.h"
#include "platform/DesktopLauncher.h"
#include "platform/IniFile.h"
#include "platform/Timer.h"

class QProgressBar;

namespace nelvo::machine {
class TfrmLpcProg;
}
namespace nelvo::panels {
class TMachineControlDisplay;
template <class Panel>
class TPanelColorsOf;
}  // namespace nelvo::panels

namespace nelvo::main {

class TPreviewAnimation;
class TTfrmCnc;
class WindowSet;
class WorkZeroSetter;

// Binds the view, zoom, settings, firmware, analysis, restart, information
// and documentation commands of the menus and toolbars to their handlers,
// lays out the status bar on resizes and runs the work-zero picker.
class AuxiliaryWiring final : public QObject {
public:
  explicit AuxiliaryWiring(TTfrmCnc& window);
  ~AuxiliaryWiring() override;

  AuxiliaryCommands& Commands() { return *commands_; }
  InfoCommands& Info() { return *info_; }
  TViewCommands& ViewCommands() { return *view_; }
  UnboundOperations& Unbound() { return *unbound_; }
  QProgressBar* ProgramProgress() const { return pbProgramProgress_; }
  QProgressBar* ProgramBuffer() const { return pgProgramBuffer_; }
  const platform::Timer& AnimationTimer() const;
  machine::TfrmLpcProg* LpcProg() const { return lpcProg_; }

  void UpdateCurrentTool();
  void UpdateToolbarAnimation();
  // The set-work-zero operations the picker confirms into; the picker's
  // slot stays empty until they are given.
  void SetWorkZeroSetter(WorkZeroSetter* setter);
  void HWDW0xClick();

  // Operations no item or control calls.
  void mnuProgramInfoClick();
  void btnZoomAllClick();
  // The execution time to the memo and status panel 5.
  void Timer1Timer();
  void lblDemoClick();
  // The fading start-up window, then the main window closes.
  void ShowStartup();

protected:
  // FormResize: the status bar's panel 4 and progress bars.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  WindowSet* windows() const;
  void addDebug(const std::string& text);
  void showInformation(const std::string& caption, const std::string& text);
  void bindViewCommands();
  void bindSettingsCommands();
  void bindInfoCommands();
  // The pendant's picker keys, its chuck lamp and the key preview's switch.
  void bindManualSide();
  void buildStatusBars();
  void setIcons();
  void FormResize();
  // FormActivate's controller side: its debug memo, the debug window's
  // output-generator switch and its configuration dialog.
  void FormActivate();
  void mnuProgramPropertiesClick();
  void mnuTurretConfigurationClick();
  void mnuLimitswitchMonitorClick();
  void mnuLpcProgClick();
  void mnuUSBControllerClick();
  void showCallWeb(const std::string& header, const std::string& second);
  std::optional<std::string> chooseDocument(bool commonFiles);

  TTfrmCnc& window_;
  std::unique_ptr<AuxiliaryCommands> commands_;
  std::unique_ptr<InfoCommands> info_;
  // After info_, which its failures reach: it goes first.
  std::unique_ptr<platform::DesktopLauncher> launcher_;
  std::unique_ptr<TViewCommands> view_;
  std::unique_ptr<UnboundOperations> unbound_;
  TView3DSettings viewSettings_;
  std::unique_ptr<panels::TPanelColorsOf<panels::TMachineControlDisplay>> panelColors_;
  // The fallback firmware window's settings; it must outlive that window.
  std::unique_ptr<platform::IniFile> firmwareSettings_;
  machine::TfrmLpcProg* lpcProg_ = nullptr;
  std::unique_ptr<machine::TfrmLpcProg> ownLpcProg_;
  WorkZeroSetter* workZeroSetter_ = nullptr;
  QProgressBar* pbProgramProgress_ = nullptr;
  QProgressBar* pgProgramBuffer_ = nullptr;
};

}  // namespace nelvo::main
