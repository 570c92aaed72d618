/*
 * Runs the service window of the handwheel pendant around one driver that it owns. The constructor
 * reads the serial port from the ini file, builds the widgets and binds the driver's events last,
 * so a report from the pendant travels through a handler into a label, a knob or the key log.
 * Commands go the other way, from a menu action or an LED button into the driver. ConnectClick
 * starts the timer that refreshes the free CPU figure, and the parameter dialog borrows the driver
 * while that timer rests. The destructor writes the port back to the ini file.
 */
#include "machine/pendant/ui/FrmHandwheel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "machine/controller/ui/FormWidgets.h"
#include "machine/pendant/HandwheelSettings.h"
#include "machine/pendant/PendantKeys.h"
#include "machine/pendant/ui/HandwheelAbout.h"
#include "machine/pendant/ui/NHWWheelParams.h"
#include "panels/ui/controls/Knob.h"
#include "panels/ui/controls/MButton.h"
#include "platform/ErrorReport.h"
#include "platform/FormatFloat.h"

namespace nelvo::machine {
namespace {

using ui::Q;
using ui::Tr;

// The constructor reads the port and the destructor writes it under this same section and key; if
// the two differed, a chosen port would be lost at the next start.
constexpr const char* kPortSection = "RS232";
constexpr const char* kPortKey = "Comport";
constexpr const char* kDefaultPort = "COM5";

// The LED buttons: caption, LED number, and whether the state sent is the
// button's new state (else its opposite).
struct TLedButton {
  const char* caption;
  uint8_t led;
  bool sendsNew;
};
// The index here is also the index in mLeds and fixes the place in BuildLeds, six to a row: S19 at
// index 7 sits in row 1, column 1 and drives LED 9.
constexpr std::array<TLedButton, 12> kLedButtons{{{"D2", 2, false},
                                                  {"S15b", 3, false},
                                                  {"S15a", 4, false},
                                                  {"S15c", 5, false},
                                                  {"S16", 6, false},
                                                  {"S17", 7, false},
                                                  {"S18", 8, false},
                                                  {"S19", 9, false},
                                                  {"S20", 10, false},
                                                  {"S21", 11, false},
                                                  {"S22", 12, false},
                                                  {"S23", 13, true}}};

// The parent comes from the grid, so the grid must already sit on its widget; that widget then
// owns both labels.
QLabel* ValueLabel(QGridLayout* grid, int row, const char* caption, const char* initial) {
  QWidget* parent = grid->parentWidget();
  grid->addWidget(new QLabel(Tr(caption), parent), row, 0);
  auto* label = new QLabel(initial, parent);
  grid->addWidget(label, row, 1);
  return label;
}

QLineEdit* InfoBox(QGridLayout* grid, int row, const char* caption) {
  QWidget* parent = grid->parentWidget();
  grid->addWidget(new QLabel(Tr(caption), parent), row, 0);
  auto* box = new QLineEdit("0.0", parent);
  box->setReadOnly(true);
  grid->addWidget(box, row, 1, 1, 3);
  return box;
}

}  // namespace

// The initialisers read appDataDir twice, for the settings file name and for the driver, so it
// must not be moved into the first.
TfrmHandwheel::TfrmHandwheel(platform::TimerScheduler& scheduler, platform::Clock& clock,
                             THandWheelTimeouts timeouts, std::string appDataDir, QWidget* parent)
    : QWidget(parent, Qt::Window),
      mSettingsFile(HandwheelIniFileName(appDataDir)),
      mHWD(std::make_unique<THandWheelDriver>(scheduler, clock, timeouts, appDataDir)) {
  setWindowTitle(Tr("Nelvo Handwheel test and configuration program"));
  // When reading the file throws, SetComPort is not reached: the error is reported, the driver
  // keeps the port it was built with, and the window still opens.
  try {
    mHWD->SetComPort(
        OpenHandwheelIni(mSettingsFile).ReadString(kPortSection, kPortKey, kDefaultPort));
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
  }
  // Must exist before BuildMenus, which reaches it through layout() to attach the menu bar.
  auto* layout = new QVBoxLayout(this);
  BuildMenus(this);
  layout->addWidget(BuildPanel());
  layout->addWidget(BuildLeds());
  layout->addWidget(new QLabel(Tr("Key events:"), this));
  meKeys = new QPlainTextEdit(this);
  meKeys->setReadOnly(true);
  layout->addWidget(meKeys);
  statusBar = new QStatusBar(this);
  layout->addWidget(statusBar);
  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, [this] { GetCpu(); });
  frmNHWWheelParams = new TfrmNHWWheelParams(this);
  // exec() returns when the dialog closes, and WheelParametrizationClick relies on that to resume
  // the timer and check the connection. A replacement set by SetShowParams must block in the same
  // way.
  mShowParams = [this] { frmNHWWheelParams->exec(); };
  // Comes last because the handlers dereference the labels, knobs, key log and dialog created
  // above.
  BindDriver();
}

// An exception leaving a destructor ends the program, so a failed write is caught and reported
// here. mHWD is destroyed after this body but before the QWidget base deletes the child widgets,
// so the widgets its handlers point to outlive it.
TfrmHandwheel::~TfrmHandwheel() {
  // Read afresh: what the driver wrote to the file meanwhile stays, only the
  // port is ours.
  try {
    platform::IniFile ini = OpenHandwheelIni(mSettingsFile);
    ini.WriteString(kPortSection, kPortKey, mHWD->ComPort());
    ini.UpdateFile();
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
  }
}

void TfrmHandwheel::BuildMenus(QWidget* menuHolder) {
  auto* menu = new QMenuBar(menuHolder);
  QMenu* file = menu->addMenu(Tr("File"));
  mnuConnect = file->addAction(Tr("Connect"));
  mnuParams = file->addAction(Tr("Wheel parametrization"));
  QAction* close = file->addAction(Tr("Close"));
  QMenu* settings = menu->addMenu(Tr("Settings"));
  mnuRS232 = settings->addAction(Tr("RS232-Settings"));
  mnuAbout = settings->addAction(Tr("About"));
  static_cast<QVBoxLayout*>(layout())->setMenuBar(menu);
  connect(mnuConnect, &QAction::triggered, this, [this] { ConnectClick(); });
  connect(mnuParams, &QAction::triggered, this, [this] { WheelParametrizationClick(); });
  // QWidget::close() hides the window and does not by itself destroy it, so the link is dropped
  // explicitly first.
  connect(close, &QAction::triggered, this, [this] {
    if (mHWD->Connected()) {
      mHWD->DisConnect();
    }
    this->close();
  });
  connect(mnuRS232, &QAction::triggered, this, [this] { RS232SettingsClick(); });
  connect(mnuAbout, &QAction::triggered, this, [this] {
    TfrmHandwheelAbout about(this);
    about.SetHWD(mHWD.get());
    // An empty function must not be passed on: it would replace the about box's default opener,
    // and a double click on the title would do nothing.
    if (mOpenWeb) {
      about.SetOpenWebAddress(mOpenWeb);
    }
    about.exec();
  });
}

QWidget* TfrmHandwheel::BuildPanel() {
  auto* panel = new QWidget(this);
  auto* row = new QHBoxLayout(panel);
  auto* values = new QWidget(panel);
  auto* grid = new QGridLayout(values);
  lblFeedValue = ValueLabel(grid, 0, "Pot 1:", "XXXX");
  lblSpeedValue = ValueLabel(grid, 1, "Pot 2:", "XXXX");
  lblKeyValue = ValueLabel(grid, 2, "Keys:", "XXXXXXXX");
  lblFreeCPU = ValueLabel(grid, 3, "Free CPU:", "XXX");
  grid->addWidget(new QLabel("%", values), 3, 2);
  edInfo = InfoBox(grid, 4, "Response from NELVO Hand Wheel:");
  edInfo->setText(Tr("Response"));
  lblFirmwareversion = InfoBox(grid, 5, "Firmware version:");
  lblCompilationDate = InfoBox(grid, 6, "Compilation date:");
  lblHardwareVersion = InfoBox(grid, 7, "Hardware version");
  row->addWidget(values, 1);
  knFeed = new panels::TKnob(panel);
  knSpeed = new panels::TKnob(panel);
  for (panels::TKnob* knob : {knFeed, knSpeed}) {
    knob->SetParams(0, 0, 1024);
    // A disabled knob takes no mouse or keyboard input; its position follows the pot handlers in
    // BindDriver.
    knob->setEnabled(false);
    knob->setFixedSize(110, 110);
    row->addWidget(knob);
  }
  return panel;
}

QWidget* TfrmHandwheel::BuildLeds() {
  auto* panel = new QWidget(this);
  auto* grid = new QGridLayout(panel);
  for (size_t i = 0; i < kLedButtons.size(); ++i) {
    auto* button = new panels::TmButton(panel);
    button->SetCaption(kLedButtons[i].caption);
    button->SetTrueColor(view::clYellow);
    button->SetFalseColor(view::clOlive);
    button->setFixedSize(70, 32);
    const TLedButton led = kLedButtons[i];
    // button and led are captured by value because the handler runs long after this loop pass.
    // When State() reads true, S23 sends true and D2 sends false.
    button->onClick = [this, button, led] {
      mHWD->SetLed(led.led, led.sendsNew ? button->State() : !button->State());
    };
    mLeds[i] = button;
    grid->addWidget(button, static_cast<int>(i / 6), static_cast<int>(i % 6));
  }
  return panel;
}

// The handlers touch widgets directly, which Qt allows on the GUI thread only, so the driver has
// to raise its events there.
void TfrmHandwheel::BindDriver() {
  THandWheelDriver::Events& e = mHWD->events();
  e.OnPot1Changed = [this](THandWheelDriver&, uint16_t value) {
    knFeed->SetPosition(value);
    lblFeedValue->setText(Q(platform::FormatFloat("0000", value)));
  };
  e.OnPot2Changed = [this](THandWheelDriver&, uint16_t value) {
    knSpeed->SetPosition(value);
    lblSpeedValue->setText(Q(platform::FormatFloat("0000", value)));
  };
  e.OnKeyDown = [this](THandWheelDriver&, uint16_t& key) {
    Memo(platform::tr("Key down ") + std::to_string(key));
  };
  e.OnKeyUp = [this](THandWheelDriver&, uint16_t& key) {
    Memo(platform::tr("Key up ") + std::to_string(key));
  };
  e.OnKeyPress = [this](THandWheelDriver&, uint16_t& keys) {
    std::string list;
    KeyStringFromKeys(keys, list);
    Memo(platform::tr("Keys  pressed: ") + list);
  };
  e.OnKeyChanged = [this](THandWheelDriver&, uint32_t& keys) {
    lblKeyValue->setText(Q(platform::FormatFloat("00000000", keys)));
  };
  e.OnDataReceive = [this](THandWheelDriver&, std::span<const uint8_t> data) {
    QString text;
    // Each byte becomes two upper-case hex digits and two spaces: 10 and 255 show as "0A  FF  ".
    // The text replaces the previous reply, so empty data clears the box.
    for (uint8_t byte : data) {
      text += QString("%1  ").arg(byte, 2, 16, QChar('0')).toUpper();
    }
    edInfo->setText(text);
  };
  // The wheel is unlocked on each axis change, whether or not the dialog is open. The dialog
  // follows while it is visible and for values 0 to 3, its four axis columns; a value of 4 or more
  // leaves the axis it last showed.
  e.OnAxisChanged = [this](THandWheelDriver&, uint16_t value) {
    mHWD->UnlockWheel();
    if (frmNHWWheelParams->isVisible() && value < 4) {
      frmNHWWheelParams->SetHysteresisvUpvDown(value, 0, 0);
    }
  };
}

void TfrmHandwheel::GetState() {
  lblSpeedValue->setText(Q(platform::FormatFloat("0000", mHWD->NHWParams().Speed)));
  lblFeedValue->setText(Q(platform::FormatFloat("0000", mHWD->NHWParams().Feed)));
}

void TfrmHandwheel::GetCpu() {
  lblFreeCPU->setText(Q(mHWD->FreeCPU()));
}

// Shows strings the driver already holds, so its GetFirmwareVersion() has to run first, as in
// ConnectClick.
void TfrmHandwheel::GetFirmware() {
  lblFirmwareversion->setText(Q(mHWD->FirmwareVersion()));
  lblCompilationDate->setText(Q(mHWD->CompilationDate()));
}

void TfrmHandwheel::btnTimerClick() {
  if (mHWD->Connected()) {
    UpdateTimerInfo();
  }
}

// Tests a single flag in the state the driver holds, so other bits of State do not affect the
// choice.
void TfrmHandwheel::ledWheelLockDblClick() {
  if ((mHWD->NHWParams().State & pfAXIS_LOCKED) != 0) {
    mHWD->UnlockWheel();
  } else {
    mHWD->LockWheel();
  }
}

void TfrmHandwheel::Memo(const std::string& line) {
  meKeys->appendPlainText(Q(line));
}

// Puts back the placeholders BuildPanel starts with, so old readings do not pass for live ones.
// The caller stops the timer, as a later tick of GetCpu would overwrite the "XXX".
void TfrmHandwheel::Disconnect() {
  mnuConnect->setText(Tr("Connect"));
  mHWD->DisConnect();
  lblSpeedValue->setText("XXXX");
  lblFeedValue->setText("XXXX");
  lblKeyValue->setText("XXXXXXXX");
  lblFreeCPU->setText("XXX");
  lblFirmwareversion->setText(Tr("no information available"));
  lblCompilationDate->setText(Tr("no information available"));
  statusBar->showMessage(Tr("Disconnected from NELVO Handwheel"));
}

// One menu action serves both directions; the driver's Connected() decides which, not the caption.
void TfrmHandwheel::ConnectClick() {
  if (mHWD->Connected()) {
    Disconnect();
    Timer1->stop();
    return;
  }
  mHWD->Connect();
  // Success is judged by Connected() after the call. On failure the timer stays off and the
  // version boxes keep their text.
  if (!mHWD->Connected()) {
    mnuConnect->setText(Tr("Conntect to NELVO Handwheel"));
    statusBar->showMessage(Tr("No connection to NELVO Handwheel"));
    return;
  }
  lblHardwareVersion->setText(Q(mHWD->HardwareVersion()));
  statusBar->showMessage(Tr("Connected with NELVO Handwheel"));
  mnuConnect->setText(Tr("Disconnect"));
  mHWD->GetFirmwareVersion();
  GetFirmware();
  Timer1->start();
}

// Connects through ConnectClick when needed, so that the caption, status bar and timer follow, and
// returns without opening the dialog if that fails.
void TfrmHandwheel::WheelParametrizationClick() {
  if (!mHWD->Connected()) {
    Memo(platform::tr("Establish connection to NELVO Handwheel"));
    ConnectClick();
    if (!mHWD->Connected()) {
      Memo(platform::tr("No connection to Handwheel"));
      return;
    }
    Memo(platform::tr("Connection succeed"));
  }
  const bool connected = mHWD->Connected();
  // The dialog borrows this pointer and skips its driver work while it is null, so it is set
  // before the dialog runs.
  frmNHWWheelParams->SetHWD(mHWD.get());
  // exec() spins its own event loop, in which Timer1 would go on firing, so it is stopped
  // meanwhile. It resumes only if it was running: a driver connected through HWD() has no timer
  // started.
  const bool polling = Timer1->isActive();
  Timer1->stop();
  mShowParams();
  if (polling) {
    Timer1->start();
  }
  if (connected && !mHWD->Connected()) {
    mHWD->Connect();
  }
}

// Changes the port while the link is down, then restores the link if there was one. A chooser that
// returns nothing leaves the port as it was, and the reconnect still takes place.
void TfrmHandwheel::RS232SettingsClick() {
  const bool connected = mHWD->Connected();
  if (connected) {
    mHWD->DisConnect();
  }
  if (mChooser) {
    if (const auto port = mChooser(mHWD->ComPort())) {
      mHWD->SetComPort(*port);
    }
  }
  if (connected) {
    mHWD->Connect();
  }
}

}  // namespace nelvo::machine
