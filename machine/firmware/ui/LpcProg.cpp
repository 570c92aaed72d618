/*
 * Runs the outside programmer to detect or flash the board, and talks to the board directly over a
 * serial port of its own. Both programmer buttons meet in StartProgrammer, which checks the port
 * and starts mRun; output and result arrive later, on timer ticks, and go to Memo1. mIODriver is
 * the form's own open port, null while closed, and serves the DTR and RTS boxes and the firmware
 * query. Both ways read mComPortName when they start, so a newly chosen port does not move a
 * connection already open.
 */
#include "machine/firmware/ui/LpcProg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "core/SerialPortName.h"
#include "core/VersionInfo.h"
#include "machine/controller/ui/FormWidgets.h"
#include "machine/controller/ui/HardwarePicture.h"
#include "machine/firmware/LpcProgCommands.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/serial/CommPortDriver.h"
#include "machine/transport/IORS232Driver.h"

namespace nelvo::machine {
namespace {

using ui::Q;
using ui::Tr;

}  // namespace

TfrmLpcProg::TVersionTexts TfrmLpcProg::TVersionTexts::OfProgram() {
  const core::TVersionInfo& v = core::GetVersion();
  return {v.DoGetString("ProductName"), v.DoGetString("FileVersion"),
          v.DoGetString("LegalCopyright"), v.DoGetString("Comments")};
}

TfrmLpcProg::TfrmLpcProg(platform::TimerScheduler& scheduler, const platform::IniFile& settings,
                         std::string programFolder, TVersionTexts version, QWidget* parent)
    : QWidget(parent, Qt::Window),
      mSettings(settings),
      mProgramFolder(std::move(programFolder)),
      mVersion(std::move(version)),
      mRun(scheduler),
      mMemoSink() {
  setWindowTitle(Tr("LPC firmware update"));
  auto* layout = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  mnuClose = menu->addAction(Tr("Exit"));
  QMenu* settingsMenu = menu->addMenu(Tr("Settings"));
  mnuCommunication = settingsMenu->addAction(Tr("Communication"));
  mnuProgUSBVersion = settingsMenu->addAction(Tr("Program USB-Version"));
  mnuProgUSBVersion->setCheckable(true);
  layout->setMenuBar(menu);
  pnlTop = new QWidget(this);
  auto* pictures = new QHBoxLayout(pnlTop);
  using TKind = ui::THardwarePicture::TKind;
  for (const TKind kind : {TKind::Board, TKind::Chip, TKind::Cable, TKind::Buttons}) {
    pictures->addWidget(new ui::THardwarePicture(kind, pnlTop));
  }
  pictures->addStretch();
  layout->addWidget(pnlTop);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->appendPlainText(Tr("ARM LPC firmware update"));
  // The sink is constructed before the memo exists and receives it here; btnOpenComClick later
  // passes the sink to the serial driver.
  mMemoSink.SetMemo(Memo1);
  layout->addWidget(Memo1);
  pnlButtons = new QWidget(this);
  auto* buttons = new QHBoxLayout(pnlButtons);
  btnDetect = new QPushButton(Tr("Detect controller"), pnlButtons);
  btnLpcProg = new QPushButton(Tr("Update firmware"), pnlButtons);
  btnOpenCom = new QPushButton(Tr("Open COM"), pnlButtons);
  chkRTS = new QCheckBox("RTS", pnlButtons);
  chkDTR = new QCheckBox("DTR", pnlButtons);
  Button1 = new QPushButton(Tr("Detect firmware"), pnlButtons);
  btnCloseCom = new QPushButton(Tr("Close COM"), pnlButtons);
  for (QWidget* w : std::array<QWidget*, 7>{btnDetect, btnLpcProg, btnOpenCom, chkRTS, chkDTR,
                                            Button1, btnCloseCom}) {
    buttons->addWidget(w);
  }
  layout->addWidget(pnlButtons);
  resize(720, 500);
  mRun.SetOnLine([this](const std::string& line) { Memo(line); });
  connect(btnDetect, &QPushButton::clicked, this, [this] { StartProgrammer(false); });
  connect(btnLpcProg, &QPushButton::clicked, this, [this] { StartProgrammer(true); });
  connect(btnOpenCom, &QPushButton::clicked, this, [this] { btnOpenComClick(); });
  connect(btnCloseCom, &QPushButton::clicked, this, [this] { btnCloseComClick(); });
  // The clicked signal comes from the user's action and not from setChecked, so setting a box in
  // code would not switch the line.
  connect(chkDTR, &QCheckBox::clicked, this, [this](bool on) { LineClick(true, on); });
  connect(chkRTS, &QCheckBox::clicked, this, [this](bool on) { LineClick(false, on); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(mnuCommunication, &QAction::triggered, this, [this] { mnuSettingsClick(); });
  connect(mnuClose, &QAction::triggered, this, [this] { mnuCloseClick(); });
}

// Defined here because the header only declares TIORS232Driver, and unique_ptr needs the complete
// type to delete it. Members go in reverse order, so the driver is gone before the memo sink it
// points to.
TfrmLpcProg::~TfrmLpcProg() = default;

void TfrmLpcProg::Memo(const std::string& line) {
  Memo1->appendPlainText(Q(line));
}

void TfrmLpcProg::mSetProgUsbVersion(bool value) {
  mnuProgUSBVersion->setChecked(value);
}

void TfrmLpcProg::SetRunButtons(bool enabled) {
  btnDetect->setEnabled(enabled);
  btnLpcProg->setEnabled(enabled);
}

void TfrmLpcProg::StartProgrammer(bool programming) {
  // This has to come before SetOnEnd below: replacing the handler of a run still going would
  // report that run's end with the wrong programming flag.
  if (mRun.Running()) {
    return;
  }
  // The port goes to the programmer as one terminal-device argument.
  const platform::PortPath port = core::OpenablePortPath(mComPortName);
  if (!port.Ok()) {
    Memo("Port not available: " + mComPortName);
    return;
  }
  // Detection is the default; the programming branch replaces the whole vector with one that names
  // the image.
  std::vector<std::string> arguments = DetectArguments(port.Path);
  if (programming) {
    Memo("Application version " + mVersion.productName);
    Memo("File version " + mVersion.fileVersion);
    Memo("File version " + mVersion.legalCopyright);
    Memo("File version " + mVersion.comments);
    Memo(std::string(55, '-'));
    // The image follows the menu's check mark and not a detected board type, so the mark must
    // match the board connected.
    const bool usb = mnuProgUSBVersion->isChecked();
    const std::string image = FirmwareImagePath(mProgramFolder, mVersion.fileVersion, usb);
    Memo(usb ? "Update firmware for USB version of NELVO CNC controller"
             : "Update firmware for USB-RS3232 version of NELVO CNC controller");
    Memo("please set firmware updatea buttons on controller");
    Memo("please wait until operation has been finished");
    arguments = ProgramArguments(image, port.Path);
  }
  SetRunButtons(false);
  // The handler runs long after this function has returned, so it holds programming by value. The
  // buttons are given back before the display check, so they work again even when the form was
  // closed during the run.
  mRun.SetOnEnd([this, programming](bool exited, int code) {
    SetRunButtons(true);
    if (!mRun.Displaying()) {
      return;
    }
    // A program ended by a signal reports code -1 with exited false and counts as failed. One that
    // ran out of time gets the time-limit message instead of an exit code, 30000 / 1000 giving "30
    // s".
    const bool ok = exited && code == 0;
    if (mRun.TimedOut()) {
      Memo("Programmer did not answer within " + std::to_string(kDetectLimitMs / 1000) + " s");
    } else if (!ok) {
      Memo("Programmer failed, exit code " + std::to_string(code));
    }
    // The detection's closing line follows any outcome, while the update's needs exit code 0.
    if (!programming) {
      Memo("Controller hardware detection finished..");
    } else if (ok) {
      Memo(
          "Firmware update finished, please set firmware update buttosn and then reset "
          "controller");
    }
  });
  // A detection writes nothing, so one that hangs (a board not in its boot
  // loader keeps the programmer syncing) is ended; a write is never cut off.
  const uint32_t limit = programming ? 0 : kDetectLimitMs;
  // A failed start raises no end event, so the buttons are given back here; Start has already put
  // the reason in the memo. Start also turns the display on again after an earlier close.
  if (!mRun.Start(ProgrammerPath(mSettings), std::move(arguments), limit)) {
    SetRunButtons(true);
  }
}

void TfrmLpcProg::btnOpenComClick() {
  mIODriver = std::make_unique<TIORS232Driver>(br115200, mComPortName, &mMemoSink);
  if (mIODriver->Connect()) {
    Memo("Com port " + mComPortName + " opened");
  } else {
    Memo("Unable to open com port " + mComPortName);
    // Dropping a driver that did not connect keeps the rule that a non-null mIODriver was
    // connected once. The link may have gone since, so its users ask connected() as well.
    mIODriver.reset();
  }
}

void TfrmLpcProg::btnCloseComClick() {
  if (mIODriver) {
    mIODriver->Disconnect();
    Memo("Com port " + mComPortName + " closed");
    mIODriver.reset();
  }
}

// Here dtr picks the line, DTR or else RTS, and on is the level it gets.
void TfrmLpcProg::LineClick(bool dtr, bool on) {
  if (!mIODriver || !mIODriver->connected()) {
    Memo("Com port not connected");
    return;
  }
  if (dtr) {
    mIODriver->CommPortDriver1().ToggleDTR(on);
  } else {
    mIODriver->CommPortDriver1().ToggleRTS(on);
  }
  Memo(std::string(dtr ? "Set DTR to " : "Set RTS to ") + (on ? "true" : "false"));
}

void TfrmLpcProg::Button1Click() {
  Memo("Firmware version detection only available for USB-RS232-Version, please use About Dialog");
  Memo("Depending on the hardware version, reset of the controller is necessary");
  Memo("");
  if (!mIODriver) {
    return;
  }
  TFirmwareIdentity id;
  // Without a connection id keeps its defaults, so the lines at the end show type "unknown" and
  // "no information available".
  if (!mIODriver->connected()) {
    Memo("No connection to NELVO CNC controller");
  } else {
    // Zeroed so that a buffer SendDebug leaves untouched has length byte 0, which
    // ParseFirmwareReplies takes as no text.
    std::array<uint8_t, 50> version{};
    std::array<uint8_t, 50> compilation{};
    mIODriver->SendDebug(protocol::CNC_GETVER, version);
    mIODriver->SendDebug(protocol::CNC_COMPILATION, compilation);
    id = ParseFirmwareReplies(version, compilation);
  }
  Memo("");
  Memo("Controller: " + id.type + " detected");
  Memo("Compilation date and time: " + id.date + id.time);
  Memo("Firmware name :" + id.name);
}

void TfrmLpcProg::mnuSettingsClick() {
  if (!mChooser) {
    return;
  }
  // An empty result means the picker was cancelled, and the present name stays.
  if (const auto port = mChooser(mComPortName); port && *port != mComPortName) {
    mComPortName = *port;
  }
}

void TfrmLpcProg::mnuCloseClick() {
  // Comes first so that output still draining from the run, and its end report, no longer reach
  // the memo.
  mRun.StopDisplay();
  // Only a detection has a time limit; a write runs on, as ending it could
  // leave the board half written.
  if (mRun.Limited()) {
    mRun.End();
  }
  if (mIODriver) {
    mIODriver->Disconnect();
    mIODriver.reset();
  }
  close();
}

}  // namespace nelvo::machine
