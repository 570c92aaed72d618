/*
 * Builds the main window and joins it to the program behind it: the 3D view in the centre, three
 * docks, a status bar and the menus. The constructor makes the widgets first, then CoreObjects
 * over them, runs the start-up and afterwards adds the menus and further wiring, which take
 * references to what came before. User actions reach core_ through the handlers set in buildMenu
 * and bindPanel, while core_ reaches the window as its LoadPort. The other windows arrive later
 * through SetWindows, so code using windows_ has to allow for null. The destructor unhooks the
 * parts before the shut-down runs.
 */
#include "main/ui/FrmCnc.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>

#include <filesystem>

#include "core/AppDataDir.h"
#include "core/CTool.h"
#include "core/CToolList.h"
#include "interpreter/CncProcessor.h"
#include "machine/controller/OutputGenerator.h"
#include "machine/settings/CncParams.h"
#include "main/ui/FrmLineNumber.h"
#include "main/ConnectionModes.h"
#include "main/ConverterCommands.h"
#include "main/StatusBarLayout.h"
#include "main/ToolsCommand.h"
#include "platform/ErrorReport.h"
#include "import/ui/ToolEditorLinks.h"
#include "panels/ui/frmTools.h"
#include "panels/SimulatorStart.h"
#include "panels/ui/DlgHotkeys.h"
#include "panels/ui/dlgConcept.h"
#include "panels/ui/dlgInfo.h"
#include "main/InfoTexts.h"
#include "panels/ui/update/ReleaseInfoDialog.h"
#include "main/ui/AuxiliaryWiring.h"
#include "main/ui/ConfigurationDialogs.h"
#include "main/ui/ConverterDialogs.h"
#include "main/ui/MachineWiring.h"
#include "main/ui/MainMenus.h"
#include "main/ui/ManualWiring.h"
#include "import/ui/frmShowCncFile.h"
#include "main/ui/MemoWidget.h"
#include "main/ui/ParserCheckWiring.h"
#include "main/ui/PreviewWiring.h"
#include "main/ui/QtModesPort.h"
#include "main/ui/SetupUiWiring.h"
#include "main/ui/QtPanelPort.h"
#include "main/ui/WindowSet.h"
#include "panels/ModalResult.h"
#include "panels/ui/CncProgramList.h"
#include "panels/ui/FrmCamResult.h"
#include "panels/ui/FrmDebug.h"
#include "panels/ui/FrmMessage.h"
#include "panels/ui/FrmProcessingProgress.h"
#include "panels/ui/MachineControlDisplay.h"
#include "panels/ui/ModalOnTop.h"
#include "platform/NativePath.h"
#include "platform/Translate.h"
#include "view/Colors.h"
#include "view/ui/View3D.h"

namespace nelvo::main {

namespace {

QString t(const char* text) {
  return QString::fromStdString(platform::tr(text));
}

QString q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

// The order of the steps matters, since later objects take references to earlier ones: docks and
// status bar before core_, core_ before the start-up, the menus before the manual, preview and
// parser-check wiring. Moving a step up can dereference a pointer that is still null.
TTfrmCnc::TTfrmCnc(platform::EventLoop& loop, MainContext& context, QWidget* parent)
    : QMainWindow(parent), loop_(loop), modalOnTop_(std::make_unique<panels::TModalOnTop>()) {
  setObjectName("frmCnc");
  mView3D_ = new view::TView3D(this);
  mView3D_->setObjectName("mView3D");
  setCentralWidget(mView3D_);
  view::TView3DCore& view = mView3D_->core();
  view.SetBackgroundColor(view::clBlack);
  view.SetGrid(false);
  view.SetRuler(false);
  view.SetAxis(true);
  buildDocks();
  buildStatusBar();

  panelPort_ = std::make_unique<QtPanelPort>(*mCD_);
  // Takes the memo, the panel port and the view's projection by reference, so buildDocks and the
  // view have to come first.
  core_ = std::make_unique<CoreObjects>(loop, context, *meInfo_, *panelPort_,
                                        static_cast<LoadPort&>(*this), view.Projection3D());
  modesPort_ = std::make_unique<QtModesPort>(
      *this, *mCD_, [this](int index, const std::string& text) { SetStatusPanel(index, text); });
  core_->modesScreen = modesPort_.get();
  // Replaces the factory's makers, so it has to come before the start-up: a controller made
  // through the old makers would have no configuration dialog.
  GiveConfigurationDialogs(core_->factory);
  setupUi_ = std::make_unique<SetupUiWiring>(*this, *core_, *mView3D_, *mCD_, *CncProgramList1_);
  modesPort_->SetSpindleView(core_->statusView);
  // The panel works without parameters while the start-up runs and is given core_->CNCparams once
  // that has returned.
  mCD_->SetCncParams(nullptr);
  startup_ = std::make_unique<StartupSequence>(*core_, hooks());
  startup_->Run();
  mCD_->SetCncParams(core_->CNCparams.get());
  // The closure holds this while the loop belongs to the caller, so the destructor has to clear
  // the handler.
  loop_.SetErrorHandler([this](std::exception_ptr error) { core_->errorHandler->Handle(error); });
  exitGuard_ =
      std::make_unique<ExitGuard>([this] { return core_->mAC && core_->mAC->Connected(); },
                                  [this](const std::string& caption, const std::string& text) {
                                    QMessageBox::information(this, q(caption), q(text));
                                  });

  // Whatever code the callback is given, it sends the window a release of the right arrow key.
  // sendEvent delivers at once, so the event may live on the stack.
  activation_ =
      std::make_unique<ActivationHandler>(core_->mAC, *core_->CNCparams, [this](uint16_t) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(this, &release);
      });
  // Only the active and inactive states are acted on; the hidden and suspended states of Qt pass
  // without effect.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationActive) {
      activation_->AppOnActivate();
    } else if (s == Qt::ApplicationInactive) {
      activation_->Deaktivieren();
    }
  });

  // The saved switches are applied after the start-up and so replace the fixed ruler, axis and
  // grid values set at the top of the constructor.
  const TMainSettingsValues& values = core_->settings.Values();
  view.SetRuler(values.mnuViewRuler);
  view.SetAxis(values.mnuViewAxis);
  view.SetGrid(values.mnuViewGrid);
  tips_.SetShowOnStartup(values.mnuShowTips);
  tips_.SetTips(panels::LoadTipsFile(platform::ExecutableDir(), values.LanguageCode));
  // The window opens on the first tip rather than on none.
  tips_.SetCurrentTip(0);
  buildMenu();
  // The spindle model shows the current tool.
  view::TGBExSim& spindle = core_->scene->ToolSim();
  // A diameter of 4.0 stands in until a tool is known: showToolOnSpindle changes nothing when
  // there is no current tool.
  spindle.SetToolDiameter(4.0, &mView3D_->canvas());
  showToolOnSpindle();
  view.ViewISO();
  view.ZoomAll();
  bindPanel();
  // windows_ is still null here, so the wiring gets a function that reads the pointer at the time
  // of use instead of a copy that would stay null.
  auto windows = [this] { return windows_; };
  manual_ = std::make_unique<ManualWiring>(ManualWiring::Links{
      *this, *core_, *mView3D_, *mCD_, *menus_,
      [this] {
        if (windows_ != nullptr) {
          panels::TfrmDebug& debug = windows_->frmDebug();
          debug.setVisible(!debug.isVisible());
        }
      },
      windows});
  preview_ = std::make_unique<PreviewWiring>(PreviewWiring::Links{
      *this, *core_, *mView3D_, *menus_, *CncProgramList1_, tips_, windows,
      [this](int index, const std::string& text) { SetStatusPanel(index, text); }});
  // setupUi_ was made before preview_, so the animation is handed over afterwards; the destructor
  // takes it back before preview_ goes.
  setupUi_->SetAnimation(&preview_->Animation());
  parserCheck_ = std::make_unique<ParserCheckWiring>(ParserCheckWiring::Links{
      *this, *core_, *mView3D_, *menus_, windows, platform::ExecutableDir() + "/",
      core::AppDataDir()});
  machineWiring_ = std::make_unique<MachineWiring>(*core_, *mCD_, *modesPort_, ExecutionTimer_);
  setupUi_->BindPanel();
  mCD_->SetDisconnected();
  setWindowTitle(q(core_->cApplicationNameAndVersion));
  SetStatusPanel(5, platform::tr(" Execution time: ") + ExecutionTimer_.ElapsedTimerStr() + "s");
  // Its constructor gets the whole window, so it is made after the other wiring. The progress bars
  // it holds can be passed to modesPort_ only from here on.
  auxiliary_ = std::make_unique<AuxiliaryWiring>(*this);
  modesPort_->SetStatusBars(auxiliary_->ProgramProgress(), auxiliary_->ProgramBuffer());
  // The pendant's work-zero picker sets zeros as the panel's buttons do.
  auxiliary_->SetWorkZeroSetter(core_->setup.get());
}

// Cuts the links first and shuts down last. The loop's handler and the port's raw pointers are
// cleared, and the animation is withdrawn before preview_ is destroyed. Shutdown comes at the end
// of the body, while the members and child widgets its hooks refer to still exist.
TTfrmCnc::~TTfrmCnc() {
  loop_.SetErrorHandler({});
  modesPort_->SetStatusBars(nullptr, nullptr);
  modesPort_->SetSpindleView(nullptr);
  parserCheck_.reset();
  setupUi_->SetAnimation(nullptr);
  preview_.reset();
  startup_->Shutdown(exitFailures_);
}

bool TTfrmCnc::AutoConnectOnStart() const {
  return core_->settings.Values().mAutoConnectOnStart;
}

// Collects the closures through which StartupSequence reaches the view, the panel, the tips and
// the message boxes. They hold this and a reference to the view's core, so they are valid only as
// long as the window is.
StartupHooks TTfrmCnc::hooks() {
  StartupHooks h;
  view::TView3DCore& view = mView3D_->core();
  h.ReadView = [&view](const platform::IniFile& ini) { view.ReadIni(ini); };
  h.WriteView = [&view](platform::IniFile& ini) { view.WriteIni(ini); };
  h.ReadPanel = [this](const platform::IniFile& ini) { mCD_->ReadIni(ini); };
  h.WritePanel = [this](platform::IniFile& ini) { mCD_->WriteIni(ini); };
  // The scene is looked up when the hook runs, not when it is made. The view is given the
  // addresses of the scene's lists, so the scene has to outlive their use there.
  h.RegisterLists = [this, &view] {
    PreviewScene& scene = *core_->scene;
    view.SetLayerList(&scene.Layers());
    view.AddList(&scene.PathList());
    view.AddList(&scene.ContourList());
    view.AddList(&scene.SimList());
    view.AddList(&scene.CenterList());
  };
  h.ShowError = [this](const std::string& text) {
    QMessageBox::critical(this, t("Error"), q(text),
                          QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
  };
  h.ShowException = [this](const std::string& text) {
    QMessageBox::critical(this, q(core_->cApplicationNameAndVersion), q(text));
  };
  h.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
  h.TipsOnStartup = [this] { return tips_.ShowOnStartup(); };
  h.View = &view;
  return h;
}

// Attaches the secondary windows, or detaches them when given null. It uses parserCheck_,
// machineWiring_ and setupUi_ unchecked, so it may be called only after the constructor has
// finished and before the destructor starts.
void TTfrmCnc::SetWindows(WindowSet* windows) {
  windows_ = windows;
  core_->loader->SetDebugWindow(windows_ != nullptr ? &windows_->frmDebug() : nullptr);
  parserCheck_->SetCompareWindow(windows_ ? &windows_->frmParserOutputCompare() : nullptr);
  machineWiring_->SetWindows(windows);
  setupUi_->SetWindows(windows);
  // Without windows the output generator loses its output, and the binding below is skipped
  // because there is no debug window to bind.
  if (windows_ == nullptr) {
    if (core_->OG) {
      core_->OG->SetOutPut(nullptr);
    }
    return;
  }
  panels::TfrmDebug& debug = windows_->frmDebug();
  auto bind = [&debug](machine::TNelvoController* controller) {
    // Clearing the callback first means that with a null controller no closure over the former one
    // stays behind.
    debug.OnMnuDriverDebug = {};
    if (controller != nullptr) {
      debug.OnMnuDriverDebug = [controller](QObject*, bool on) {
        controller->DebugFlagChanged(on);
      };
    }
  };
  bind(core_->mAC.Get());
  // The call above binds the present controller and this one the controllers reported later. bind
  // refers to the debug window, so it is used only while windows_ is set.
  core_->mAC.Listen([this, bind](machine::TNelvoController* controller) {
    if (windows_ != nullptr) {
      bind(controller);
    }
  });
}

// Connects the panel's buttons to the handlers in core_. The connect and pause closures read their
// action at the click, so an action assigned after this call is still found.
void TTfrmCnc::bindPanel() {
  TMainActions& actions = core_->actions;
  mCD_->onBtnConnect = [&actions](QObject*) { Invoke(actions.btnConnectClick); };
  mCD_->onBtnProgramPause = [&actions](QObject*) { Invoke(actions.btnPauseClick); };
  mCD_->onBtnProgramStart = [this](QObject*) { core_->feeder->BtnProgramStartClick(); };
  mCD_->onBtnProgramStop = [this](QObject*) { core_->feeder->BtnProgramStopClick(); };
  mCD_->onBtnColdBoot = [this](QObject*) { core_->modes->btnColdBootClick(); };
  mCD_->onBtnManual = [this](QObject*) { core_->status->btnManualClick(); };
  // The tool caption opens the tool table.
  mCD_->onMnuTool = [this](QObject*) { mnuToolsClick(); };
  // The restart button is the auxiliary wiring's.
  mCD_->SetStateM03(0);
  mCD_->SetStateM08(0);
  mCD_->SetStateM10(0);
}

// The row order is a contract: docks_[0], docks_[1] and docks_[2] become the control panel, G-code
// and information window switches in buildMenu. Reordering the rows would make the menu items
// switch the wrong docks.
void TTfrmCnc::buildDocks() {
  mCD_ = new panels::TMachineControlDisplay(this);
  CncProgramList1_ = new panels::TCncProgramList(this);
  meInfo_ = new TMemoWidget(this);
  meInfo_->setObjectName("meInfo");
  struct DockRow {
    const char* title;
    QWidget* content;
    int width;
    int height;
  };
  const std::array<DockRow, 3> rows{DockRow{"Machine control", mCD_, 423, 525},
                                    DockRow{"G-Code", CncProgramList1_, 350, 500},
                                    DockRow{"Processing information", meInfo_, 223, 500}};
  for (size_t i = 0; i < rows.size(); ++i) {
    auto* dock = new QDockWidget(t(rows[i].title), this);
    // The object name keeps the untranslated title, so it stays the same in any language, as Qt
    // needs for a name that identifies a dock.
    dock->setObjectName(rows[i].title);
    dock->setWidget(rows[i].content);
    dock->resize(rows[i].width, rows[i].height);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    docks_[i] = dock;
  }
}

// Makes one fixed-width label per panel and keeps it in panels_ under its index, which is the
// number SetStatusPanel takes. It runs before core_ is made, so texts set during the start-up have
// a label to go to.
void TTfrmCnc::buildStatusBar() {
  const std::array<std::string, kStatusPanelCount> captions = StatusPanelCaptions();
  for (size_t i = 0; i < panels_.size(); ++i) {
    auto* label = new QLabel(q(captions[i]), this);
    label->setObjectName(QString("StatusPanel%1").arg(i));
    label->setFixedWidth(kPanelWidths[i]);
    label->setFrameShape(QFrame::StyledPanel);
    statusBar()->addWidget(label);
    panels_[i] = label;
  }
}

// Gives the menu items their handlers. Needs core_ and the docks, and has to run before anything
// that takes *menus_. The handlers look into core_ when they run, so they see the controller of
// that moment.
void TTfrmCnc::buildMenu() {
  menus_ = new MainMenus(*this, core_->commands);
  MainMenus& m = *menus_;
  m.SetHandler("mnuOpenCncFile", [this] { mnuOpenCncFileClick(); });
  m.SetHandler("mnuOpenFileAndRunAtPosition", [this] { mnuOpenFileAndRunAtPositionClick(); });
  m.SetHandler("mnuExit", [this] { mnuExitClick(); });
  // The window switches: each item's check says whether its window shows.
  const std::pair<const char*, QWidget*> windows[] = {{"mnuControlPanel", docks_[0]},
                                                      {"mnuGCodeWindow", docks_[1]},
                                                      {"mnuInfoWindow", docks_[2]},
                                                      {"mnuViewer", mView3D_}};
  for (const auto& [item, widget] : windows) {
    // The names are captured with initialisers because C++17 does not let a lambda capture
    // structured bindings directly.
    m.SetHandler(item, [this, item = item, widget = widget] {
      // The check is read here and not changed, so it has to hold its new state before the handler
      // runs.
      widget->setVisible(core_->commands.Get(item).Checked);
    });
  }
  for (std::size_t i = 0; i < ControllerChoice::kItems.size(); ++i) {
    // kItems and kValues are read with the same index, so an item and the value it chooses have to
    // stand at the same place in both lists.
    m.SetHandler(ControllerChoice::kItems[i],
                 [this, value = std::string(ControllerChoice::kValues[i])] {
                   core_->choice->Choose(value);
                 });
  }
  buildConverters();
  m.SetHandler("mnuViewCNCFile", [this] { mnuViewCNCFileClick(); });
  m.SetHandler("mnuTools", [this] { mnuToolsClick(); });
  m.SetHandler("mnuStartsimulator", [this] {
    // An empty result means there is nothing to report; otherwise it holds the error text to show.
    const std::optional<std::string> error = panels::StartSimulator(
        platform::ExecutableDir() + "/", core_->CNCparams->SimulatorInfo().Port);
    if (error) {
      QMessageBox::critical(this, t("Error"), q(*error));
    }
  });
  m.SetHandler("tbRedraw", [this] { mView3D_->update(); });
  m.SetHandler("mnuDebug", [this] {
    if (windows_) {
      // The debug window is emptied on each opening from the menu, so earlier output is gone
      // before it shows.
      windows_->frmDebug().ClearWindow1Click();
      windows_->frmDebug().show();
    }
  });
  m.SetHandler("mnuSimulation", [this] {
    QMessageBox::information(this, t("Information"),
                             t("Please connect to NELVO CNC controller and then run simulation"));
  });
  buildInfoCommands();
  // The debugging switch owns its check and caption; the item shows them.
  const auto showDebugging = [this] {
    core_->commands.SetChecked("mnuEnableDebugging", core_->debugging.Checked());
    core_->commands.SetCaption("mnuEnableDebugging", core_->debugging.Caption());
  };
  showDebugging();
  m.SetHandler("mnuEnableDebugging", [this, showDebugging] {
    core_->debugging.Toggle(*meInfo_);
    showDebugging();
  });
  m.SetHandler("mnuLookAhead", [this] {
    core_->CNCparams->SetWithLAHB(core_->commands.Get("mnuLookAhead").Checked);
  });
  m.SetHandler("mnuWriteExtIO", [this] { meInfo_->addLine(platform::tr("function not implemented")); });
}

void TTfrmCnc::buildInfoCommands() {
  MainMenus& m = *menus_;
  m.SetHandler("mnuTipofTheDay", [this] { tips_.ShowTip(); });
  m.SetHandler("mnuReleaseNotes", [] {
    panels::TfrmReleaseInfo dialog;
    dialog.ReadReleaseInfo();
    dialog.exec();
  });
  m.SetHandler("mnuAbout", [this] {
    panels::TdlgInfo dialog;
    const bool connected = core_->mAC && core_->mAC->Connected();
    // ADC() is read only from a connected controller. Without one BoardInfoTexts gets null, and
    // the dialog still opens with the texts returned for that case.
    const TBoardInfoTexts texts = BoardInfoTexts(connected ? &core_->mAC->ADC() : nullptr);
    dialog.lblFirmwareVersion->setText(q(texts.FirmwareVersion));
    dialog.lblCompilation->setText(q(texts.Compilation));
    dialog.lblHardwareVersion->setText(q(texts.HardwareVersion));
    dialog.lblCpuName->setText(q(texts.CpuName));
    dialog.lblFirmwareName->setText(q(texts.FirmwareName));
    dialog.exec();
  });
  m.SetHandler("mnuConcept", [] {
    panels::TdlgConcept dialog;
    dialog.exec();
  });
  m.SetHandler("mnuHotkeys", [] {
    panels::TDlgHotkeys dialog;
    dialog.exec();
  });
}

// Fills the links ConverterCommands works through, registers the dialogs and binds their menu
// items. It uses menus_, so buildMenu calls it after making them.
void TTfrmCnc::buildConverters() {
  ConverterCommands::Links links;
  links.readyForFileOpen = [this] { return core_->loader->isReadyForFileOpen(); };
  links.disableCursor = [this] {
    if (core_->mAC) {
      core_->mAC->DisableCursor();
    }
  };
  links.enableCursor = [this] {
    if (core_->mAC) {
      core_->mAC->EnableCursor();
    }
  };
  links.fileExists = [](const std::string& file) { return std::filesystem::exists(file); };
  links.loadToolTable = [this](const std::string& file) {
    core::TCToolList& tools = core_->Proc->ToolList();
    // LoadToolParams takes no file name, so the path has to be set in the list first.
    tools.SetToolListPathAndFileName(file);
    // What the table holds that is no number is told where the start-up
    // tells it.
    const platform::ScopedErrorReportHandler toMemo(
        [this](const std::string& text) { core_->memo.addLine(text); });
    tools.LoadToolParams();
  };
  links.openFile = [this](const std::string& file) { return OpenFile(file); };
  converters_ = std::make_unique<ConverterCommands>(std::move(links));
  RegisterConverterDialogs(*converters_);
  const std::pair<const char*, const char*> items[] = {
      {"mnuImportDrillFile", "mnuImportDrillFileClick"},
      {"G", "GClick"},
      {"ImportISELfile", "ImportISELfileClick"},
      {"mnuTransform", "mnuTransformClick"}};
  for (const auto& [item, handler] : items) {
    // An item is bound only if its handler was registered. The names have to match those in
    // RegisterConverterDialogs letter for letter, otherwise the item is silently left without a
    // handler.
    if (converters_->Has(handler)) {
      menus_->SetHandler(item, [this, handler = std::string(handler)] {
        converters_->Run(handler);
      });
    }
  }
}

// Takes the spindle model's diameter from the current tool and its height from KorrZ. With no
// current tool the model keeps its former size.
void TTfrmCnc::showToolOnSpindle() {
  if (const std::shared_ptr<core::TCTool> tool = CurrentToolOf(*core_->CNCparams)) {
    view::TGBExSim& spindle = core_->scene->ToolSim();
    spindle.SetToolDiameter(tool->Diameter(), &mView3D_->canvas());
    spindle.SetToolHeight(tool->KorrZ(), &mView3D_->canvas());
  }
}

// Lets the user edit the tool table with the controller's cursor disabled. mAC is tested again at
// the end because events are handled while the editor is open, so its state may differ by then.
void TTfrmCnc::mnuToolsClick() {
  if (core_->mAC) {
    core_->mAC->DisableCursor();
  }
  RunToolsConfiguration(
      core_->Proc->ToolList(),
      [this] {
        panels::TfrmTools editor(this);
        import::ConnectToolEditor(editor);
        editor.InitToolDef(core_->CNCparams.get());
        editor.exec();
        // The editor tells which button ended it by that button's translated caption, so the
        // comparison needs the same translated text; the plain English one would fail in other
        // languages.
        return editor.btnResult == platform::tr("Save and close");
      },
      [this] { showToolOnSpindle(); });
  if (core_->mAC) {
    core_->mAC->EnableCursor();
  }
}

void TTfrmCnc::mnuViewCNCFileClick() {
  import::TfrmShowCncFile* editor = import::TfrmShowCncFile::Instance();
  if (!editor) {
    return;
  }
  QFileDialog dialog(this, t("Open CNC file"));
  dialog.setNameFilters({"G-Code (*.txt *.nc *.cnc)", "all (*.*)", "Gerber-Code (*.g*)",
                         "alle (*.*)", "Drill-file (*.drl)", "Hpgl-file (*.plt *.hpgl)",
                         "Text-file (*.txt)"});
  dialog.setDefaultSuffix("txt");
  dialog.setFileMode(QFileDialog::ExistingFile);
  // A file already open in the editor is preselected. Without one the dialog opens with no
  // selection.
  if (!editor->mFileName().empty()) {
    dialog.selectFile(q(editor->mFileName()));
  }
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    ViewCncFile(dialog.selectedFiles().front().toStdString());
  }
}

void TTfrmCnc::ViewCncFile(const std::string& fileName) {
  import::TfrmShowCncFile* editor = import::TfrmShowCncFile::Instance();
  if (!editor) {
    return;
  }
  core_->commands.SetEnabled("mnuZoomPan", false);
  editor->OpenFile(fileName);
  editor->show();
}

// The base class handles the event first. menus_ is tested because an activation can arrive before
// buildMenu has made the menus.
void TTfrmCnc::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && menus_) {
    if (isActiveWindow()) {
      menus_->FormActivate();
    } else {
      menus_->FormDeactivate();
    }
  }
}

// Opens a file through the loader and fits the view to it, but only on the result Loaded, so any
// other result leaves the view's zoom alone. The result goes back to the caller, among them the
// converters' openFile link.
int32_t TTfrmCnc::OpenFile(const std::string& fileName) {
  const int32_t result = core_->loader->OpenChosenFile(fileName, core_->debugging.Checked());
  if (result == ProgramLoader::Loaded) {
    mView3D_->core().ZoomAll();
  }
  return result;
}

void TTfrmCnc::mnuOpenCncFileClick() {
  if (!core_->loader->isReadyForFileOpen()) {
    return;
  }
  // Qt's own dialog, so the pendant's typed keys reach it.
  core_->loader->mOpenFileDialogActive = true;
  const QString file = QFileDialog::getOpenFileName(
      this, t("Open CNC File"), q(core_->loader->ProgramPath()),
      "G-Code (*.txt *.nc *.cnc);;all (*.*);;Gerber-Code (*.g*);;Drill-file (*.drl);;"
      "Hpgl-file (*.plt *.hpgl);;Text-file (*.txt)",
      nullptr, QFileDialog::DontUseNativeDialog);
  core_->loader->mOpenFileDialogActive = false;
  if (!file.isEmpty()) {
    OpenFile(file.toStdString());
  }
}

// Asks for the file, then for the line number, and a cancel at either point ends it before the
// loader is called. It goes straight to the loader and not through OpenFile, so the view is not
// zoomed here.
void TTfrmCnc::mnuOpenFileAndRunAtPositionClick() {
  if (!core_->loader->isReadyForFileOpen()) {
    return;
  }
  const QString file =
      QFileDialog::getOpenFileName(this, t("Open CNC File"), q(core_->loader->ProgramPath()));
  if (file.isEmpty()) {
    return;
  }
  TfrmLineNumber dialog(this);
  if (dialog.exec() != QDialog::Accepted) {
    return;
  }
  core_->loader->OpenCncFile(file.toStdString(), dialog.LineNumber(), core_->debugging.Checked());
}

// close() leads to closeEvent, so an exit from the menu has to pass FormCloseQuery there as well.
void TTfrmCnc::mnuExitClick() {
  if (exitGuard_->mnuExitClick()) {
    close();
  }
}

// A refused query ignores the event and leaves a running load alone. Once the close is accepted,
// the load is stopped before the windows are hidden.
void TTfrmCnc::closeEvent(QCloseEvent* event) {
  if (!exitGuard_->FormCloseQuery()) {
    event->ignore();
    return;
  }
  core_->loader->stopLoad();
  // The program ends with this window: no other may keep it running unseen
  // with its shut-down, and the settings it writes, still to come.
  for (QWidget* other : QApplication::topLevelWidgets()) {
    if (other != this && other->isVisible()) {
      other->hide();
    }
  }
  event->accept();
}

void TTfrmCnc::SetCaption(const std::string& caption) {
  setWindowTitle(q(caption));
}

void TTfrmCnc::SetStatusPanel(int index, const std::string& text) {
  // An index outside the panels is ignored. The sign is tested before the cast, which would turn
  // -1 into a huge number.
  if (index >= 0 && index < static_cast<int>(panels_.size())) {
    panels_[static_cast<size_t>(index)]->setText(q(text));
  }
}

// Stops the timer before resetting it, so it stays at rest, and returns the elapsed text after the
// reset for the caller to show.
std::string TTfrmCnc::ResetStopwatch() {
  ExecutionTimer_.Stop();
  ExecutionTimer_.Reset();
  return ExecutionTimer_.ElapsedTimerStr();
}

void TTfrmCnc::ShowMessage(const std::string& text) {
  QMessageBox::information(this, q(core_->cApplicationNameAndVersion), q(text));
}

// Makes a new progress window for a load; one left from an earlier load is destroyed by the
// assignment. The stay-on-top flag is set before show() because Qt hides a visible widget when its
// window flags change.
void TTfrmCnc::ShowProgress(bool closeAfterProcessing) {
  progress_ = std::make_unique<panels::TfrmProcessingProgress>(this);
  progress_->chkCloseAfterProcessing->setChecked(closeAfterProcessing);
  progress_->setWindowFlag(Qt::WindowStaysOnTopHint);
  progress_->show();
}

// Does nothing when no progress window exists, so progress may be reported without one.
void TTfrmCnc::UpdateProgress(const TLoadProgress& p) {
  if (!progress_) {
    return;
  }
  progress_->mState = p.State;
  progress_->pbPathCalculation->setValue(p.PathBar);
  progress_->pbLookAhead->setValue(p.LookAheadBar);
  progress_->SetProgress(p.LineBar);
  progress_->lblWarnings->setText(t(" Warnings: ") + QString::number(p.Warnings));
  progress_->lblErrors->setText(t(" Errors: ") + QString::number(p.Errors));
}

// Cancelling is polled: the window only records the result, and the caller has to ask. Without a
// window the answer is false.
bool TTfrmCnc::ProgressCancelled() {
  return progress_ && progress_->modalResult() == panels::mrCancel;
}

// Has to be asked before CloseProgress, which destroys the check box; from then on the answer is
// false.
bool TTfrmCnc::ProgressCloseAfter() const {
  return progress_ && progress_->chkCloseAfterProcessing->isChecked();
}

// May be called again or without a window, since progress_ is empty after the first call.
void TTfrmCnc::CloseProgress() {
  if (progress_) {
    progress_->hide();
    progress_.reset();
  }
}

// Runs modally with a dialog of its own, so the call returns once the user has closed it, unlike
// ShowInformation.
void TTfrmCnc::ShowResult(const std::vector<std::string>& lines) {
  panels::TFrmCamResult result(this);
  result.meInfo->clear();
  for (const auto& line : lines) {
    result.meInfo->appendPlainText(q(line));
  }
  result.exec();
}

// Uses the message window shared through WindowSet and returns at once. The old lines are cleared
// and the common button is hidden because the window is reused; without windows the lines are
// dropped.
void TTfrmCnc::ShowInformation(const std::vector<std::string>& lines) {
  if (windows_ == nullptr) {
    return;
  }
  panels::TfrmMessage& frmMessage = windows_->frmMessage();
  frmMessage.btnCommon->hide();
  frmMessage.meInfo->clear();
  for (const auto& line : lines) {
    frmMessage.meInfo->append(q(line));
  }
  frmMessage.show();
}

void TTfrmCnc::MoveSpindleModel(const core::TCVector& position) {
  core_->scene->ToolSim().MoveTo(position.x(), position.y(), position.z(), mView3D_->canvas());
}

void TTfrmCnc::RepaintView() {
  mView3D_->requestRepaint();
}

// Needs preview_, which the constructor makes after the start-up and the destructor drops before
// the shut-down. The same holds for LoadListing.
void TTfrmCnc::ShowCncFile() {
  preview_->ShowCncFile();
}

void TTfrmCnc::LoadListing() {
  preview_->LoadListing();
}

}  // namespace nelvo::main
