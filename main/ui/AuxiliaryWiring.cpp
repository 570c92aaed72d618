/*
 * Connects the main window's menu items, toolbar, status bar and pendant picker to the command
 * objects that do the work. The constructor builds those objects from links, small lambdas that
 * reach back into the window and its core, and then registers the menu handlers that call them.
 * Machine and window set may both be absent, so they are looked up when a handler runs rather than
 * when it is bound. An event filter on the main window feeds resizing and activation into
 * FormResize and FormActivate, and on the firmware window it brings the chosen port back. The
 * window's core, menus, 3D view, machine display and preview must exist before construction, as
 * they are used without a test.
 */
#include "main/ui/AuxiliaryWiring.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <array>
#include <numeric>

#include "core/AppDataDir.h"
#include "core/CTool.h"
#include "core/CToolList.h"
#include "import/ui/QtText.h"
#include "interpreter/CncProcessor.h"
#include "machine/controller/OutputGenerator.h"
#include "machine/controller/ui/LSMonitor.h"
#include "machine/firmware/ui/LpcProg.h"
#include "machine/pendant/PendantKeys.h"
#include "machine/settings/CncParams.h"
#include "main/ConnectionModes.h"
#include "main/InfoTexts.h"
#include "main/MenuTable.h"
#include "main/PreviewAnimation.h"
#include "main/StatusBarLayout.h"
#include "main/WorkZeroPicker.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/FrmW0xMulti.h"
#include "main/ui/MainMenus.h"
#include "main/ui/ManualWiring.h"
#include "main/ui/MemoWidget.h"
#include "main/ui/PreviewWiring.h"
#include "main/ui/ToolbarIcons.h"
#include "main/ui/WindowSet.h"
#include "panels/ModalResult.h"
#include "panels/PanelColorsOf.h"
#include "panels/WebAddress.h"
#include "panels/ui/CncProgramList.h"
#include "panels/ui/DlgMessageLine.h"
#include "panels/ui/FrmDebug.h"
#include "panels/ui/FrmMessage.h"
#include "panels/ui/MachineControlDisplay.h"
#include "panels/ui/controls/FloatEdit.h"
#include "panels/ui/dlgController.h"
#include "panels/ui/dlgInfo.h"
#include "panels/ui/dlgRS232Settings.h"
#include "panels/ui/dlgTimingMonitor.h"
#include "panels/ui/frmCallWeb.h"
#include "panels/ui/frmProgramProperties.h"
#include "panels/ui/frmStartup.h"
#include "panels/ui/frmTurretConfiguration.h"
#include "panels/ui/update/UpdateDialog.h"
#include "platform/DocumentOpener.h"
#include "platform/NativePath.h"
#include "platform/Translate.h"
#include "view/View3DList.h"
#include "view/ui/View3D.h"

namespace nelvo::main {

namespace {

// The starting width of both progress bars, and the upper limit when FormResize places them.
constexpr int kProgressBarWidth = 100;
constexpr int kTimedMessageMs = 2000;

}  // namespace

// The order matters. The command objects are made before the calls at the end that refresh the
// display, and the bind functions store lambdas that use commands_, info_ and view_ when a menu
// item is chosen.
AuxiliaryWiring::AuxiliaryWiring(TTfrmCnc& window)
    : QObject(nullptr), window_(window), viewSettings_(window.mView3D_->core()) {
  CoreObjects& core = *window.core_;
  panelColors_ =
      std::make_unique<panels::TPanelColorsOf<panels::TMachineControlDisplay>>(*window.mCD_);

  AuxiliaryCommands::Links links{core.mAC,     *core.choice, *core.CNCparams, *core.mLAHBuffer,
                                 core.actions, core.context, core.memo};
  links.programFileName = [&core] { return core.Proc->ProgramFileName(); };
  links.debugging = [&core] { return core.debugging.Checked(); };
  links.feedingTimerRuns = [&core] { return core.TMRAuto.Enabled(); };
  links.openCncFile = [&core](const std::string& file, int32_t start, bool debug) {
    return core.loader->OpenCncFile(file, start, debug);
  };
  // The machine is tested inside the lambda, at each call, so the link stays usable while there is
  // none and works as soon as there is one.
  links.disableCursor = [&core] {
    if (core.mAC) {
      core.mAC->DisableCursor();
    }
  };
  links.enableCursor = [&core] {
    if (core.mAC) {
      core.mAC->EnableCursor();
    }
  };
  links.setRestartEnabled = [&core](bool enabled) { core.panel.SetRestartEnabled(enabled); };
  // Without a window set the text is dropped, since there is no message line to show it on.
  links.messageLine = [this](const std::string& text) {
    if (WindowSet* set = windows()) {
      set->dlgMessageLine().MessageLine->setText(import::Q(text));
      set->dlgMessageLine().ShowMs(kTimedMessageMs);
    }
  };
  links.messageBox = [this](const std::string& caption, const std::string& text) {
    showInformation(caption, text);
  };
  // Image 4 sets the display's M68 state to 1, and every other image number sets it to 0.
  links.showChuckImage = [this](int image) {
    window_.mCD_->SetStateM68(static_cast<uint8_t>(image == 4 ? 1 : 0));
  };
  // The link stays unset when there is no manual wiring. Otherwise it holds a plain pointer, so
  // the manual wiring has to outlive the calls made through it.
  if (ManualWiring* manual = window.manual_.get()) {
    links.showChuckLamp = [manual](bool locked) { manual->Pendant().ShowChuckLamp(locked); };
  }
  // The centre list is marked as changed even when there is no machine and R0 was not placed.
  links.placeR0Marker = [&core] {
    if (core.mAC) {
      core.scene->PlaceR0(core.mAC->ControllerInfo().R0());
    }
    core.scene->CenterList().SetChanged(true);
  };
  links.repaintView = [this] { window_.mView3D_->requestRepaint(); };
  links.setAutoConnectOnStart = [&core](bool on) {
    core.settings.Values().mAutoConnectOnStart = on;
  };
  commands_ = std::make_unique<AuxiliaryCommands>(std::move(links));

  unbound_ = std::make_unique<UnboundOperations>(
      UnboundOperations::Links{core.mAC, core.context.clock, core.memo, core.panel,
                               [this](const std::string& text) { addDebug(text); }});
  bindViewCommands();
  bindSettingsCommands();
  bindInfoCommands();
  bindManualSide();
  buildStatusBars();
  // Runs before UpdateToolbarAnimation, whose icon for tbAnimate depends on the setting and could
  // otherwise be overwritten by the general one.
  setIcons();

  core.actions.UpdateCurrentTool = [this] { UpdateCurrentTool(); };
  window.mCD_->onBtnRestart = [this](QObject*) { commands_->btnRestartClick(); };
  UpdateCurrentTool();
  UpdateToolbarAnimation();
  // Installed last, because a resize leads to FormResize, which uses the progress bars that
  // buildStatusBars creates.
  window.installEventFilter(this);
}

// The picker link holds lambdas that capture this object, so it is replaced by an empty one before
// the object goes. The window must still be alive here, though its manual wiring may already be
// gone.
AuxiliaryWiring::~AuxiliaryWiring() {
  if (window_.manual_) {
    window_.manual_->Screen().SetPicker({});
  }
  window_.removeEventFilter(this);
}

// May return null, which callers have to test. The pointer is read from the window on each call,
// so a set that arrives after construction is picked up without binding again.
WindowSet* AuxiliaryWiring::windows() const {
  return window_.windows_;
}

void AuxiliaryWiring::addDebug(const std::string& text) {
  if (WindowSet* set = windows()) {
    set->frmDebug().AddDebug(text);
  }
}

void AuxiliaryWiring::showInformation(const std::string& caption, const std::string& text) {
  QMessageBox::information(&window_, import::Q(caption), import::Q(text));
}

void AuxiliaryWiring::bindManualSide() {
  CoreObjects& core = *window_.core_;
  ManualWiring* manual = window_.manual_.get();
  if (manual == nullptr) {
    return;
  }
  // The key-preview slot is the manual wiring's own.
  // An open picker takes the pendant's keys as its window's own.
  auto pickerKey = [this](int key) {
    // Captures the key by value and looks up the window set at each press, so the four closures
    // below differ in nothing but their key.
    return [this, key] {
      if (WindowSet* set = windows()) {
        set->frmW0xMulti().PendantKey(key);
      }
    };
  };
  TPickerLink link;
  // Without a window set the picker counts as not visible.
  link.visible = [this] {
    WindowSet* set = windows();
    return set != nullptr && set->frmW0xMulti().isVisible();
  };
  link.previous = pickerKey(machine::hwdKEY_FN);
  link.next = pickerKey(machine::hwdKEY_TOOL);
  link.cancel = pickerKey(machine::hwdKEY_ESC_FILE);
  link.ok = pickerKey(machine::hwdKEY_ENTER);
  // Goes through the action slot when called, so it follows whatever SetWorkZeroSetter put there
  // last.
  link.show = [&core] { Invoke(core.actions.HWDW0xClick); };
  manual->Screen().SetPicker(std::move(link));
}

void AuxiliaryWiring::bindViewCommands() {
  view::TView3DCore& view = window_.mView3D_->core();
  TViewCommands::Hooks hooks;
  hooks.debugText = [this](const std::string& text) { addDebug(text); };
  hooks.messageBox = [this](const std::string& caption, const std::string& text) {
    showInformation(caption, text);
  };
  hooks.showTipOfTheDay = [this] { window_.tips_.ShowTip(); };
  view_ = std::make_unique<TViewCommands>(view, std::move(hooks));

  MainMenus& m = *window_.menus_;
  CommandStates& states = window_.core_->commands;
  TViewCommands& v = *view_;
  // Commands that need nothing but a repaint afterwards. A new one of this kind takes just a row
  // here; one that also has a check mark needs its own handler, as those below.
  const std::pair<const char*, void (TViewCommands::*)()> plain[] = {
      {"mnuViewPrevious", &TViewCommands::mnuViewPreviousClick},
      {"mnuViewNext", &TViewCommands::mnuViewNextClick},
      {"mnuZoomPan", &TViewCommands::mnuZoomPanClick},
      {"mnuZoomResize", &TViewCommands::mnuZoomResizeClick},
      {"mnuZoomWindow", &TViewCommands::mnuZoomWindowClick},
      {"mnuZoomRotate", &TViewCommands::mnuZoomRotateClick},
      {"mnuObjectInfo", &TViewCommands::mnuObjectInfoClick},
      {"mnuZoomAll", &TViewCommands::mnuZoomAllClick},
      {"mnuViewISO", &TViewCommands::mnuViewISOClick},
      {"mnuViewTop", &TViewCommands::mnuViewTopClick},
      {"mnuViewRight", &TViewCommands::mnuViewRightClick},
      {"mnuViewLeft", &TViewCommands::mnuViewLeftClick},
      {"mnuViewGround", &TViewCommands::mnuViewGroundClick},
      {"mnuViewFront", &TViewCommands::mnuViewFrontClick},
      {"mnuViewBack", &TViewCommands::mnuViewBackClick}};
  for (const auto& [item, handler] : plain) {
    // The handler is copied into the lambda because the table is local to this function. The
    // reference v points into view_, which therefore must not be replaced while these handlers are
    // registered.
    m.SetHandler(item, [this, &v, handler = handler] {
      (v.*handler)();
      window_.mView3D_->requestRepaint();
    });
  }
  // The check mark is read back from the view after the click, so it shows the state the grid
  // really has. For axis and ruler the click functions return that state themselves.
  m.SetHandler("mnuViewGrid", [this, &v, &states, &view] {
    v.mnuViewGridClick();
    states.SetChecked("mnuViewGrid", view.Grid());
    window_.mView3D_->requestRepaint();
  });
  m.SetHandler("mnuViewAxis",
               [&v, &states] { states.SetChecked("mnuViewAxis", v.mnuViewAxisClick()); });
  m.SetHandler("mnuViewRuler",
               [&v, &states] { states.SetChecked("mnuViewRuler", v.mnuViewRulerClick()); });
  // The list toggles, "Monitor" and the analyzer are the preview's.
}

void AuxiliaryWiring::bindSettingsCommands() {
  MainMenus& m = *window_.menus_;
  CoreObjects& core = *window_.core_;
  m.SetHandler("mnuComPortSettings", [this] {
    // Asks for a port, starting from the current one. Cancelling gives nullopt, which keeps "no
    // choice" apart from any port name.
    commands_->mnuComPortSettingsClick([](const std::string& current) {
      panels::TdlgRS232Settings dialog;
      dialog.SelectCom(current);
      return dialog.exec() == QDialog::Accepted ? std::optional<std::string>(dialog.SelectedPort())
                                                : std::nullopt;
    });
  });
  m.SetHandler("mnuHardwareConfiguration", [this] { commands_->mnuHardwareConfigurationClick(); });
  m.SetHandler("mnuTurretConfiguration", [this] { mnuTurretConfigurationClick(); });
  m.SetHandler("mnuLimitswitchMonitor", [this] { mnuLimitswitchMonitorClick(); });
  m.SetHandler("mnuProgramProperties", [this] { mnuProgramPropertiesClick(); });
  m.SetHandler("mnuLpcProg", [this] { mnuLpcProgClick(); });
  // Stores the item's check state in the parameters first, then brings the toolbar icon and the
  // preview into line with it.
  m.SetHandler("mnuAnimate", [this, &core] {
    core.CNCparams->SetAnimation(core.commands.Get("mnuAnimate").Checked);
    UpdateToolbarAnimation();
  });
}

void AuxiliaryWiring::bindInfoCommands() {
  CoreObjects& core = *window_.core_;
  // The desktop's opener answers only when it ends; a late failure is
  // named in the memo like a refusal.
  launcher_ = std::make_unique<platform::DesktopLauncher>(
      core.loop, [this](const std::string& path) { info_->DocumentNotOpened(path); });
  const platform::DocumentOpener opener(
      [this](const std::string& path) { return launcher_->Open(path); });
  InfoCommands::Links links{platform::ExecutableDir(), opener,
                            [&core] { return core.mAC && core.mAC->Connected(); },
                            [this](const std::string& header, const std::string& second) {
                              showCallWeb(header, second);
                            }};
  // Lines are added to what the box already shows, without clearing it. The common button is
  // hidden because askExecuteSetup, which uses the same box, may have left it visible.
  links.appendInformation = [this](const std::vector<std::string>& lines) {
    if (WindowSet* set = windows()) {
      panels::TfrmMessage& box = set->frmMessage();
      box.btnCommon->hide();
      for (const std::string& line : lines) {
        box.meInfo->append(import::Q(line));
      }
      box.show();
    }
  };
  // The handler is set before the window is shown, so an update event that follows the showing
  // finds it in place.
  links.showUpdater = [this] {
    if (WindowSet* set = windows()) {
      set->FrmUpdate().SetOnUpdateEvent(
          [this](panels::TFrmUpdate&, int) { info_->InformAboutUpdate(); });
      set->FrmUpdate().show();
    }
  };
  // Clears the shared message box, shows the button and blocks until the operator answers. Only
  // mrYes counts as consent; closing the box in another way, or having no window set, gives false.
  links.askExecuteSetup = [this](const std::vector<std::string>& lines) {
    WindowSet* set = windows();
    if (set == nullptr) {
      return false;
    }
    panels::TfrmMessage& box = set->frmMessage();
    box.btnCommon->setText(import::Tr("Execute setup"));
    box.btnCommon->show();
    box.meInfo->clear();
    for (const std::string& line : lines) {
      box.meInfo->append(import::Q(line));
    }
    return box.exec() == panels::mrYes;
  };
  links.runInstallation = [this] {
    if (WindowSet* set = windows()) {
      set->FrmUpdate().RunInstallation("");
    }
  };
  links.memo = [&core](const std::string& line) { core.memo.addLine(line); };
  info_ = std::make_unique<InfoCommands>(std::move(links));

  MainMenus& m = *window_.menus_;
  m.SetHandler("mnuViewGandMCode", [this] { info_->mnuViewGandMCodeClick(); });
  // The file dialog runs first, and its result is passed on even when it was cancelled, in which
  // case it is nullopt.
  m.SetHandler("mnuManual", [this] { info_->mnuManualClick(chooseDocument(false)); });
  m.SetHandler("mnuShowDocumenation",
               [this] { info_->mnuShowDocumenationClick(chooseDocument(true)); });
  m.SetHandler("mnuCheckForUpdates", [this] { info_->mnuCheckForProgramUpdatesClick(); });
  m.SetHandler("mnuUSBController", [this] { mnuUSBControllerClick(); });
}

// Starts in the documentation folder, so info_ must exist. With commonFiles the choice is narrowed
// to the documentation formats, otherwise every file is offered. Cancelling, or accepting without
// a file, gives nullopt.
std::optional<std::string> AuxiliaryWiring::chooseDocument(bool commonFiles) {
  QFileDialog dialog(&window_);
  dialog.setDirectory(import::Q(info_->DocumentationFolder()));
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (commonFiles) {
    dialog.setWindowTitle(import::Tr("Open Nelvo documentation files"));
    dialog.setNameFilters({"portable document format (*.pdf)",
                           "Microsoft hypertext markup language (*.mht)", "html-file (*.html)"});
    dialog.setDefaultSuffix("pdf");
  } else {
    dialog.setNameFilter("*.*");
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialog.selectedFiles().front().toStdString();
}

void AuxiliaryWiring::showCallWeb(const std::string& header, const std::string& second) {
  panels::TfrmCallWeb dialog;
  dialog.lblHeader->setText(import::Q(header));
  // An empty second text leaves the label as the dialog set it up.
  if (!second.empty()) {
    dialog.lblProgramName->setText(import::Q(second));
  }
  dialog.exec();
}

void AuxiliaryWiring::mnuUSBControllerClick() {
  panels::TdlgController dialog;
  // Without a machine there is no device ID to pass, and the dialog opens with its own default.
  if (window_.core_->mAC) {
    dialog.mSetDeviceID(window_.core_->mAC->ADC().DeviceID);
  }
  dialog.Image1->setVisible(true);
  dialog.Image1->setAutoFillBackground(true);
  dialog.exec();
}

void AuxiliaryWiring::mnuTurretConfigurationClick() {
  CoreObjects& core = *window_.core_;
  // Key preview is off while the dialog is open and comes back once the inner block has destroyed
  // it. A return added in between would leave it off.
  Invoke(core.actions.SetKeyPreview, false);
  {
    panels::TfrmTurretConfiguration dialog(&window_);
    dialog.SetCncParams(core.CNCparams.get());
    dialog.Update();
    dialog.exec();
  }
  Invoke(core.actions.SetKeyPreview, true);
}

// The same menu item opens and closes the monitor: the last line inverts its visibility. Text,
// machine and default settings are renewed on each click, so a monitor that reappears works with
// the current machine.
void AuxiliaryWiring::mnuLimitswitchMonitorClick() {
  WindowSet* set = windows();
  if (set == nullptr) {
    return;
  }
  machine::TfrmLSMonitor& monitor = set->frmLSMonitor();
  monitor.SetInfo(import::Tr("Change values in Nelvo.ini or G-Code"));
  monitor.SetAC(window_.core_->mAC.Get());
  monitor.UpdateDefaultSettings();
  monitor.setVisible(!monitor.isVisible());
}

// The machine's cursor is disabled while the dialog is open and enabled after it has been
// destroyed. The machine is tested again afterwards, as it may have changed during the modal loop.
void AuxiliaryWiring::mnuProgramPropertiesClick() {
  CoreObjects& core = *window_.core_;
  if (core.mAC) {
    core.mAC->DisableCursor();
  }
  {
    panels::TfrmProgramProperties dialog;
    panels::TProgramProperties& p = dialog.Properties;
    // The dialog receives plain pointers to objects owned elsewhere, which have to stay alive
    // until exec returns.
    p.CncParams = core.CNCparams.get();
    p.AC = core.mAC.Get();
    p.View = &viewSettings_;
    p.Panel = panelColors_.get();
    p.DataDir = core::AppDataDir();
    p.ShowMessage = [&dialog](const std::string& text) {
      QMessageBox::information(&dialog, import::Tr("Information"), import::Q(text));
    };
    // Gathers the current values from the dialog's controls into one change record and hands it to
    // the commands. Entry i of dvMaxPerMin comes from eddvMax[i], so the dialog needs at least as
    // many edits as the record has entries.
    p.OnParamChanged = [this, &dialog] {
      TParamChange change;
      change.LookAheadDepth = dialog.tbLAHDepth->value();
      for (size_t i = 0; i < change.dvMaxPerMin.size(); ++i) {
        change.dvMaxPerMin[i] = dialog.eddvMax[i]->Value();
      }
      change.AutoConnectOnStart = dialog.chkAutoConnectOnStartup->isChecked();
      commands_->ParamChangedEvent(change);
    };
    dialog.ProgramDir = platform::ExecutableDir() + "/";
    dialog.UpdateColors();
    dialog.LoadFields();
    dialog.exec();
  }
  if (core.mAC) {
    core.mAC->EnableCursor();
  }
}

void AuxiliaryWiring::mnuLpcProgClick() {
  CoreObjects& core = *window_.core_;
  // The window is looked up or made on the first use only, and lpcProg_ then keeps it. This also
  // means that the event filter below is installed once.
  if (lpcProg_ == nullptr) {
    // The window set's instance is the program's one; without a set (a
    // bare window) the firmware window is made here.
    WindowSet* set = windows();
    lpcProg_ = set != nullptr ? set->Find<machine::TfrmLpcProg>() : nullptr;
    if (lpcProg_ == nullptr) {
      // Read only here: the program always has a set, whose window has its
      // own settings.
      firmwareSettings_ = std::make_unique<platform::IniFile>(core.settings.FileName());
      ownLpcProg_ = std::make_unique<machine::TfrmLpcProg>(
          window_.loop_, *firmwareSettings_, platform::ExecutableDir() + "/",
          machine::TfrmLpcProg::TVersionTexts::OfProgram());
      lpcProg_ = ownLpcProg_.get();
    }
    lpcProg_->installEventFilter(this);
  }
  // Port and USB setting are passed on at every opening, because they may have changed since the
  // last one. The way back for the port is in eventFilter.
  lpcProg_->SetComPortName(core.CNCparams->ComSettings().ComPort);
  lpcProg_->mSetProgUsbVersion(core.commands.Get("mnuuseArmUsb").Checked);
  lpcProg_->show();
}

void AuxiliaryWiring::UpdateCurrentTool() {
  CoreObjects& core = *window_.core_;
  window_.mCD_->SetToolCaption(
      CurrentToolCaption(core.Proc->ToolList(), core.CNCparams->CurrentTool()));
}

const platform::Timer& AuxiliaryWiring::AnimationTimer() const {
  return window_.preview_->TMRAnimation();
}

// The button may be missing from the toolbars; the preview is updated all the same.
void AuxiliaryWiring::UpdateToolbarAnimation() {
  CoreObjects& core = *window_.core_;
  const bool checked = core.commands.Get("mnuAnimate").Checked;
  if (QAction* animate = window_.menus_->Button("tbAnimate")) {
    animate->setIcon(AnimationIcon(checked, *window_.style()));
  }
  // The preview's timer and the listing follow the setting.
  window_.preview_->UpdateToolbarAnimation();
}

// The setter is not owned and must stay alive until another one, or null, is passed. The action
// slot is emptied first, so null leaves the action without a handler.
void AuxiliaryWiring::SetWorkZeroSetter(WorkZeroSetter* setter) {
  workZeroSetter_ = setter;
  CoreObjects& core = *window_.core_;
  core.actions.HWDW0xClick = {};
  if (setter != nullptr) {
    core.actions.HWDW0xClick = [this] { HWDW0xClick(); };
  }
}

void AuxiliaryWiring::HWDW0xClick() {
  WindowSet* set = windows();
  CoreObjects& core = *window_.core_;
  // Window set and machine may be missing even while a setter is present, so all three are tested
  // before the picker opens.
  if (set == nullptr || workZeroSetter_ == nullptr || !core.mAC) {
    return;
  }
  TfrmW0xMulti& picker = set->frmW0xMulti();
  // Stays empty when there is no current tool, which differs from a tool with diameter 0.
  std::optional<double> diameter;
  if (const std::shared_ptr<core::TCTool> tool = CurrentToolOf(*core.CNCparams)) {
    diameter = tool->Diameter();
  }
  // The modal run is passed as a function, so RunWorkZeroPicker decides when the dialog opens
  // relative to its own preparation and evaluation.
  RunWorkZeroPicker([this, &picker] { return picker.RunModal(&window_); }, picker.Picker(),
                    core.mAC->ControllerInfo().WPG().ActiveWPNo(), diameter, *workZeroSetter_,
                    core.memo);
}

void AuxiliaryWiring::mnuProgramInfoClick() {
  panels::TdlgInfo dialog;
  dialog.exec();
}

void AuxiliaryWiring::btnZoomAllClick() {
  window_.mView3D_->core().ZoomAll();
  window_.mView3D_->requestRepaint();
}

// Puts the same text into the memo and into status panel 5. An elapsed text of "12" gives "
// Execution time: 12s", with the leading space being part of the translated key.
void AuxiliaryWiring::Timer1Timer() {
  const std::string text =
      platform::tr(" Execution time: ") + window_.ExecutionTimer_.ElapsedTimerStr() + "s";
  window_.meInfo_->addLine(text);
  window_.SetStatusPanel(5, text);
}

void AuxiliaryWiring::lblDemoClick() {
  panels::OpenWebAddress(panels::kNelvoWebUrl);
}

// Shows the startup window and then closes the main window. The startup window is a local object,
// so events are processed here until its fade-out timer stops; returning earlier would destroy it
// in the middle of fading.
void AuxiliaryWiring::ShowStartup() {
  panels::TfrmStartup startup;
  startup.RunModal();
  while (startup.TmrFadeout->isActive()) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  window_.close();
}

// The bars are children of the status bar but are not added to its layout, so Qt does not place
// them. FormResize does that after each resize of the window.
void AuxiliaryWiring::buildStatusBars() {
  QStatusBar* bar = window_.statusBar();
  pbProgramProgress_ = new QProgressBar(bar);
  pbProgramProgress_->setObjectName("pbProgramProgress");
  pgProgramBuffer_ = new QProgressBar(bar);
  pgProgramBuffer_->setObjectName("pgProgramBuffer");
  for (QProgressBar* progress : {pbProgramProgress_, pgProgramBuffer_}) {
    progress->setTextVisible(false);
    progress->resize(kProgressBarWidth, 14);
  }
  window_.SetStatusPanel(7, platform::tr("Buffer state"));
}

// The icon is chosen by the action's object name, so renaming an action also affects its icon.
// Toolbars in the table that the window does not have are passed over.
void AuxiliaryWiring::setIcons() {
  for (const TToolbarDef& def : ToolbarTable()) {
    QToolBar* bar = window_.menus_->Toolbar(def.name);
    if (bar == nullptr) {
      continue;
    }
    for (QAction* action : bar->actions()) {
      action->setIcon(ToolbarIcon(action->objectName().toStdString(), *window_.style()));
    }
  }
}

// Watches the main window and, once it has been opened, the firmware window. No event is consumed
// here: each goes on to the base class. Closing a window can bring both Close and Hide, in which
// case the port is stored twice.
bool AuxiliaryWiring::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::Resize) {
    FormResize();
  } else if (watched == &window_ && event->type() == QEvent::WindowActivate) {
    FormActivate();
  } else if (lpcProg_ != nullptr && watched == lpcProg_ &&
             (event->type() == QEvent::Close || event->type() == QEvent::Hide)) {
    // The port the operator chose in the firmware window comes back as
    // the window closes, not as it opens.
    window_.core_->CNCparams->ComSettings().ComPort = lpcProg_->ComPortName();
  }
  return QObject::eventFilter(watched, event);
}

void AuxiliaryWiring::FormActivate() {
  CoreObjects& core = *window_.core_;
  WindowSet* set = windows();
  if (set != nullptr) {
    panels::TfrmDebug& debug = set->frmDebug();
    machine::TCOutputGenerator* generator = core.OG.get();
    // Set again at each activation, so the captured generator is the one present at that moment.
    // It may be null, which is why the handler tests it.
    debug.OnMnuOutputGenDebug = [generator](QObject*, bool on) {
      if (generator != nullptr) {
        generator->DebugFlagChanged(on);
      }
    };
  }
  if (core.mAC) {
    if (set != nullptr) {
      core.mAC->setDebug(&set->frmDebug());
    }
    core.mAC->UpdateConfigurationDialog();
  }
}

// Works in two steps. It first computes the panel widths from the font and applies them, then
// places the progress bars in a queued call, after the status bar has had the chance to move its
// panels.
void AuxiliaryWiring::FormResize() {
  const QFontMetrics metrics = window_.fontMetrics();
  const auto width = [&metrics](const std::string& text) {
    return metrics.horizontalAdvance(QString::fromStdString(text));
  };
  TStatusBarMeasures m;
  const std::array<std::vector<std::string>, kStatusPanelCount> texts = StatusPanelTexts();
  for (size_t i = 0; i < m.PanelWidths.size(); ++i) {
    m.PanelWidths[i] = TTfrmCnc::kPanelWidths[i];
    // Keeps the widest of the texts a panel can show, so the panel need not change its width when
    // its text changes.
    for (const std::string& text : texts[i]) {
      m.TextWidths[i] = std::max(m.TextWidths[i], width(text));
    }
  }
  // The frame on both sides and a few pixels of air.
  m.Padding = 2 * window_.panels_[0]->frameWidth() + 8;
  m.StatusBarTop = 0;
  m.Panel4TextWidth = width(texts[4].front());
  m.Panel7TextWidth = width(texts[7].front());
  m.ProgramProgressWidth = pbProgramProgress_->width();
  m.ProgramBufferWidth = pgProgramBuffer_->width();
  const TStatusBarLayout layout = StatusBarLayout(m);
  for (size_t i = 0; i < layout.PanelWidths.size(); ++i) {
    window_.panels_[i]->setFixedWidth(layout.PanelWidths[i]);
  }
  // The bars keep their places after the captions of panels 4 and 7; the
  // status bar's own margins and spacing come on top of the panels' sum, so
  // they are measured from where it put the panels, once it has laid out
  // the new widths.
  const std::array<int, kStatusPanelCount>& widths = layout.PanelWidths;
  // Turns the bar's position into an offset within its panel by taking off the widths of the
  // panels before it. With a left edge of 430 and panels 0 to 3 adding up to 400, the bar starts
  // 30 pixels into panel 4.
  const int intoPanel4 =
      layout.ProgramProgressLeft - std::accumulate(widths.begin(), widths.begin() + 4, 0);
  const int intoPanel7 =
      layout.ProgramBufferLeft - std::accumulate(widths.begin(), widths.begin() + 7, 0);
  // The layout and both offsets are captured by value, since the locals are gone when the call
  // runs. Passing this object as the context makes Qt drop the call if the object is destroyed
  // first.
  QMetaObject::invokeMethod(
      this,
      [this, layout, intoPanel4, intoPanel7] {
        // Leaves 8 pixels free but never goes below 8: a status bar of 24 gives a height of 16,
        // one of 12 gives 8.
        const int height = std::max(8, window_.statusBar()->height() - 8);
        // A status bar too narrow for its panels lays them over each other:
        // a bar ends where the next panel begins rather than covering it.
        const auto place = [&](QProgressBar& bar, int index, int intoPanel) {
          const QLabel& panel = *window_.panels_[static_cast<size_t>(index)];
          const int left = panel.x() + intoPanel;
          // For a panel at 200 with width 120, the next panel at 300 and an offset of 30, the bar
          // starts at 230 and has min(320, 300) - 230 = 70 pixels of room. Negative room is
          // clamped to 0. Panel index + 1 must exist.
          const int room = std::min(panel.x() + panel.width(),
                                    window_.panels_[static_cast<size_t>(index) + 1]->x()) -
                           left;
          bar.setGeometry(left, layout.ProgressBarsTop, std::clamp(room, 0, kProgressBarWidth),
                          height);
        };
        place(*pbProgramProgress_, 4, intoPanel4);
        place(*pgProgramBuffer_, 7, intoPanel7);
        // Raised above the panel labels, which share the status bar and could otherwise cover the
        // bars.
        pbProgramProgress_->raise();
        pgProgramBuffer_->raise();
      },
      Qt::QueuedConnection);
  window_.mView3D_->requestRepaint();
  TMainSettingsValues& values = window_.core_->settings.Values();
  if (values.RunParserTest) {
    // Cleared before the check is triggered, so that a further resize, even one during the check,
    // does not start it again.
    values.RunParserTest = false;
    // If the action is missing or disabled, no check runs, but the window is still closed.
    if (QAction* check = window_.menus_->Action("mnuTestAll"); check && check->isEnabled()) {
      check->trigger();
    }
    // After the resize that may belong to the showing itself.
    QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection);
  }
}

}  // namespace nelvo::main
