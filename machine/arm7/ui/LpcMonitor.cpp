/*
 * Builds a panel window for watching and driving one board controller by hand. The constructor
 * lays out a status grid above a text log, a column of state boxes and a column of command
 * buttons. The controller pointer starts null and is set later, so the handlers that use it test
 * it first. Clicking Connect starts a 250 ms timer, and each tick reads one status and refreshes
 * the display from it. Last-shown values kept in optionals let the refresh skip some controls that
 * have not changed.
 */
#include "machine/arm7/ui/LpcMonitor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <string>

#include "machine/arm7/LPCController.h"
#include "machine/controller/FormText.h"
#include "machine/controller/ui/FormWidgets.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/StateBits.h"
#include "platform/Clock.h"
#include "platform/FormatFloat.h"

namespace nelvo::machine {
namespace {

namespace wire = protocol;
using ui::Changed;
using ui::Q;
using ui::Tr;

// The grid must already be installed on a widget, since parentWidget() supplies the parent of both
// labels. Only the value label is returned, because the caption never changes.
QLabel* Value(QGridLayout* grid, int row, const char* caption, const char* initial) {
  QWidget* parent = grid->parentWidget();
  grid->addWidget(new QLabel(Tr(caption), parent), row, 0);
  auto* label = new QLabel(initial, parent);
  label->setFrameShape(QFrame::StyledPanel);
  grid->addWidget(label, row, 1);
  return label;
}

}  // namespace

// Qt::Window keeps this a separate window even when a parent is given. The timer is only prepared
// here; btnConnectClick starts and stops it. Memo1 has to exist before BuildButtons runs, which
// uses it as the receiver of a connection.
TfrmLpcMonitor::TfrmLpcMonitor(const platform::Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window), mClock(clock) {
  setWindowTitle(Tr("NELVO Vesko Motion Control"));
  Timer1 = new QTimer(this);
  Timer1->setInterval(250);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(BuildStatus());
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  left->addWidget(Memo1);
  layout->addLayout(left);
  layout->addWidget(BuildStates());
  layout->addWidget(BuildButtons());
}

// Rows 0 to 3 hold the axes in the index order that Timer1Timer uses for M0, so the two loops must
// stay in step.
QWidget* TfrmLpcMonitor::BuildStatus() {
  auto* group = new QGroupBox(Tr("Status"), this);
  auto* grid = new QGridLayout(group);
  constexpr std::array<const char*, 4> axes{"Axis X", "Axis Y", "Axis Z", "Axis A"};
  for (int i = 0; i < 4; ++i) {
    lblAxes[i] = Value(grid, i, axes[i], "00000.000000000");
  }
  lblDigitalInputs = Value(grid, 4, "Digital in", "00000000");
  lblDigitalOutputs = Value(grid, 5, "Digital out", "00000000");
  lblProgramNumber = Value(grid, 6, "Program Line", "0");
  lblSpeed = Value(grid, 7, "Speed", "000.0");
  lblFeed = Value(grid, 8, "Feed", "000.0");
  lblSpeedFactor = Value(grid, 9, "Speed rate", "000.0");
  lblFeedFactor = Value(grid, 10, "Feed rate", "000.0");
  lblFreeBuffer = Value(grid, 11, "Free buffer", "000.0");
  grid->addWidget(new QLabel(Tr("State:"), group), 12, 0);
  edProcessingState = new QLineEdit(group);
  edProcessingState->setReadOnly(true);
  grid->addWidget(edProcessingState, 12, 1);
  pbBufffer = new QProgressBar(group);
  pgFreeBuffer = new QProgressBar(group);
  for (QProgressBar* bar : {pbBufffer, pgFreeBuffer}) {
    // The refresh relies on this maximum: it subtracts counts from the same 16384 and reads
    // maximum() as its limit.
    bar->setRange(0, 16384);
    bar->setValue(0);
  }
  grid->addWidget(pbBufffer, 13, 0, 1, 2);
  grid->addWidget(pgFreeBuffer, 14, 0, 1, 2);
  sbFeedRate = ui::Bar(group, 0, 100, 1);
  sbSpeedRate = ui::Bar(group, 0, 100, 1);
  sbExeTimerInterval = ui::Bar(group, 1, 1000, 1);
  grid->addWidget(new QLabel(Tr("Feed rate"), group), 15, 0);
  grid->addWidget(sbFeedRate, 15, 1);
  grid->addWidget(new QLabel(Tr("Speed rate"), group), 16, 0);
  grid->addWidget(sbSpeedRate, 16, 1);
  grid->addWidget(new QLabel(Tr("Timer interval"), group), 17, 0);
  grid->addWidget(sbExeTimerInterval, 17, 1);
  // valueChanged also fires when code moves the bar, so a setValue call here would send a command
  // too. Both override sliders ask the same mOverrides with the current tick, so they share one
  // limit on how often they send.
  connect(sbFeedRate, &QScrollBar::valueChanged, this, [this](int position) {
    if (mTLpcController && mOverrides.Allow(mClock.TickCount())) {
      mTLpcController->SetFeedRate(position);
    }
  });
  connect(sbSpeedRate, &QScrollBar::valueChanged, this, [this](int position) {
    if (mTLpcController && mOverrides.Allow(mClock.TickCount())) {
      // The position is scaled by ten: 50 on the bar is passed as 500.0.
      mTLpcController->SetSpeedRate(1, position * 10.0);
    }
  });
  // Unlike the two override sliders, this one passes on each change without asking mOverrides.
  connect(sbExeTimerInterval, &QScrollBar::valueChanged, this, [this](int position) {
    if (mTLpcController) {
      mTLpcController->SetProcesTimerInterval(position);
    }
  });
  return group;
}

// Box i belongs to entry i of kLpcStateBoxes, and Timer1Timer relies on that same index. The table
// must not outgrow the 18 slots of chkState. No click handler is attached, so ticking a state box
// sends nothing.
QWidget* TfrmLpcMonitor::BuildStates() {
  auto* group = new QGroupBox(Tr("State"), this);
  auto* box = new QVBoxLayout(group);
  for (size_t i = 0; i < kLpcStateBoxes.size(); ++i) {
    chkState[i] = new QCheckBox(Tr(kLpcStateBoxes[i].caption), group);
    box->addWidget(chkState[i]);
  }
  chkR0xReached = new QCheckBox(Tr("R0x reached"), group);
  box->addWidget(chkR0xReached);
  box->addStretch();
  return group;
}

QWidget* TfrmLpcMonitor::BuildButtons() {
  auto* group = new QWidget(this);
  auto* box = new QVBoxLayout(group);
  // The action is captured by value because the click handler outlives this function. The
  // controller is tested at click time, so buttons can be built before SetController and do
  // nothing until then.
  const auto button = [&](const char* caption, auto action) {
    auto* b = new QPushButton(Tr(caption), group);
    box->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, action] {
      if (mTLpcController) {
        action(*mTLpcController);
      }
    });
    return b;
  };
  // Connected to clicked, not toggled: setChecked does not emit clicked, so btnConnectClick can
  // set these boxes from the board's state without sending a command back.
  const auto check = [&](const char* caption, auto on, auto off) {
    auto* c = new QCheckBox(Tr(caption), group);
    box->addWidget(c);
    connect(c, &QCheckBox::clicked, this, [this, on, off](bool checked) {
      if (mTLpcController) {
        checked ? on(*mTLpcController) : off(*mTLpcController);
      }
    });
    return c;
  };
  btnConnect = new QPushButton(Tr("Connect"), group);
  box->addWidget(btnConnect);
  connect(btnConnect, &QPushButton::clicked, this, [this] { btnConnectClick(); });
  auto* clear = new QPushButton(Tr("Clear graph"), group);
  box->addWidget(clear);
  connect(clear, &QPushButton::clicked, Memo1, [this] { Memo1->clear(); });
  btnReset = button("Reset", [](TLPCController& c) {
    c.SendCommand(wire::TPayload{wire::CNC_COLDBOOTR, 0});
  });
  button("SetM0", [](TLPCController& c) { c.SetM0(0, 0, 10, 0); });
  // Only item 0 is zeroed; the other items go back to SetM0 as they were read.
  button("Set M0x to 0", [](TLPCController& c) {
    core::TCVector m0 = c.ControllerInfo().M0();
    m0.SetItem(0, 0);
    c.SetM0(m0);
  });
  btnJog = button("Jog", [](TLPCController& c) {
    c.SendCommand(wire::TPayload{wire::CNC_JOGR, 3, 175, 10, 0});
  });
  // The queue routine gets a callback that writes its lines to the log, so it needs no knowledge
  // of this window.
  btnMotion = button("V2: Put Motion Queue", [this](TLPCController& c) {
    PutLpcMotionQueue(c, [this](const std::string& line) { Memo(line); });
  });
  button("Process execution buffer", [](TLPCController& c) { c.ProcessOnce(); });
  auto* info = new QPushButton(Tr("Device info"), group);
  box->addWidget(info);
  connect(info, &QPushButton::clicked, this, [this] { Button4Click(); });
  button("Button5", [](TLPCController&) {});
  button("Step", [](TLPCController& c) {
    if (c.Connected()) {
      c.Stp(8);
    }
  });
  button("Single step", [](TLPCController& c) { c.SingleStep(1); });
  button("V1: Put Motion Queue", [](TLPCController& c) { c.Cursor().Disable(); });
  button("Button8", [](TLPCController& c) { c.Cursor().Disable(); });
  chkMode = check(
      "AUTO/MANUAL", [](TLPCController& c) { c.SetAutomaticMode(); },
      [](TLPCController& c) { c.SetManualMode(); });
  chkRunState = check(
      "RUN/PAUSE", [](TLPCController& c) { c.Run(); }, [](TLPCController& c) { c.Pause(); });
  chkSpindle = check(
      "Spindle", [](TLPCController& c) { c.rM03(); }, [](TLPCController& c) { c.rM05(); });
  chkCoolingSystem = check(
      "Cooling system", [](TLPCController& c) { c.rM08(); }, [](TLPCController& c) { c.rM09(); });
  box->addStretch();
  return group;
}

void TfrmLpcMonitor::ControllerConnected() {
  Memo("Connection to NELVO Vesko successful...");
}

void TfrmLpcMonitor::ControllerError(int code) {
  Memo("Error on NELVO Vesko controller, code: " + std::to_string(code));
}

void TfrmLpcMonitor::TLPCController1Error() {
  Memo("Error on connect");
}

void TfrmLpcMonitor::Memo(const std::string& line) {
  Memo1->appendPlainText(Q(line));
}

// Connected() decides the direction of the toggle, not the button's text. Disconnecting stops the
// refresh first, and the labels then keep their last values.
void TfrmLpcMonitor::btnConnectClick() {
  if (!mTLpcController) {
    return;
  }
  TLPCController& c = *mTLpcController;
  if (c.Connected()) {
    Timer1->stop();
    c.Disconnect();
    btnConnect->setText(Tr("Connect"));
    return;
  }
  Timer1->start();
  c.Connect();
  // The boxes take their state from the controller's info after Connect, so the next click on one
  // sends the opposite of what was reported.
  const uint32_t state = c.ControllerInfo().ProcessingState();
  chkMode->setChecked((state & wire::mbCNC_AUTOMATIC) != 0);
  chkRunState->setChecked((state & wire::mbCNC_RUN) != 0);
  // Tests bit 5 of the first output word: 0x21 ticks the box, 0x1F clears it.
  chkCoolingSystem->setChecked((c.ControllerInfo().DigitalOut()[0] & 0x20) != 0);
  // The caption changes only once the link is up, so after a failed attempt it still reads Connect
  // and the next click tries again.
  if (c.Connected()) {
    btnConnect->setText(Tr("Disconnect"));
  }
}

void TfrmLpcMonitor::Button4Click() {
  if (mTLpcController && mTLpcController->Connected()) {
    Memo("Firmare compilation version: " + mTLpcController->FirmwareVersion());
    Memo("Hardware : " + mTLpcController->HardwareVersionStr());
  }
}

// Works from one local status, so the values taken from it belong to the same reading. Speed,
// feed, speed factor, state text and free buffer are rewritten on each tick; the rest go through
// Changed.
void TfrmLpcMonitor::Timer1Timer() {
  if (!mTLpcController) {
    return;
  }
  const TControllerStatus s = mTLpcController->ControllerInfo().Status();
  for (int i = 0; i < 4; ++i) {
    if (Changed(mPositions[i], s.M0.GetItem(i))) {
      lblAxes[i]->setText(Q(LpcPositionText(s.M0.GetItem(i))));
    }
  }
  if (Changed(mDigitalIn, s.DigitalIn[0])) {
    // Four is a minimum width in hex digits: 0x2f shows as 002F, while a wider value is shown in
    // full.
    lblDigitalInputs->setText(QString("%1").arg(s.DigitalIn[0], 4, 16, QChar('0')).toUpper());
  }
  if (Changed(mDigitalOut, s.DigitalOut[0])) {
    lblDigitalOutputs->setText(QString("%1").arg(s.DigitalOut[0], 4, 16, QChar('0')).toUpper());
  }
  if (Changed(mProgramNo, s.ProgramNo)) {
    lblProgramNumber->setText(QString::number(s.ProgramNo));
  }
  // Value times factor is divided by 24000 before rounding: 12000 with a factor of 100 gives 50.
  // The feed below works the same way with 4000, so 200 with a factor of 100 gives 5.
  lblSpeed->setText(Q(platform::FormatFloat(
      "00000", std::round(s.SpindleSpeedValue * s.SpindleSpeedFactor / 24000))));
  lblFeed->setText(Q(platform::FormatFloat("00000", std::round(s.Feed * s.FeedFactor / 4000))));
  lblSpeedFactor->setText(Q(SpeedFactorText(s.SpindleSpeedFactor)));
  edProcessingState->setText(Q(StateText(s.ProcessingState)));
  lblFreeBuffer->setText(QString::number(s.FreeBuf));
  const uint32_t bufCount = mTLpcController->ControllerInfo().BufSize();
  // The test comes before the cast and keeps the first bar within 1 to 16384: a count of 4096
  // shows 12288. At 16384 or more both bars keep their old values.
  if (bufCount < static_cast<uint32_t>(pbBufffer->maximum())) {
    pbBufffer->setValue(16384 - static_cast<int>(bufCount));
    // FreeBuf has no such test, so 20000 is clamped to 0; QProgressBar ignores a value outside its
    // range and would keep the old fill.
    pgFreeBuffer->setValue(std::max(0, 16384 - static_cast<int>(s.FreeBuf)));
  }
  // A new factor only triggers the update. The text comes from the slider position and the feed,
  // and when none is returned the label stays as it is.
  if (Changed(mFeedFactor, s.FeedFactor)) {
    if (const auto text = LpcFeedFactorText(sbFeedRate->value(), s.Feed)) {
      lblFeedFactor->setText(Q(*text));
    }
  }
  if (Changed(mState, s.ProcessingState)) {
    for (size_t i = 0; i < kLpcStateBoxes.size(); ++i) {
      chkState[i]->setChecked((s.ProcessingState & kLpcStateBoxes[i].bit) != 0);
    }
  }
}

}  // namespace nelvo::machine
