/*
 * Builds the monitor window and links its controls to a driver that is set later through
 * SetController. Most commands go through Act, which does nothing without a driver and reports
 * exceptions, while the two rate bars call the driver directly. In the other direction Timer1Timer
 * copies the driver's status into the labels, the buffer bar and the plot, and the connection and
 * error handlers append lines to the text box. Buttons and check boxes are found again by object
 * name, so they must be placed before they are looked up.
 */
#include "machine/vesko/ui/VeskoMonitor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "machine/controller/FormText.h"
#include "machine/controller/ui/FormWidgets.h"
#include "machine/vesko/VeskoController.h"
#include "machine/vesko/VeskoMonitorModel.h"
#include "machine/vesko/ui/XYPlot.h"
#include "platform/Clock.h"
#include "platform/ErrorReport.h"
#include "platform/FormatFloat.h"

namespace nelvo::machine {
namespace {

using ui::Changed;
using ui::Q;
using ui::Tr;

// Adds a framed readout without a caption and returns it for later updates. The grid must already
// belong to a widget, which becomes the label's parent.
QLabel* Field(QGridLayout* grid, int row, int col, const char* initial) {
  auto* label = new QLabel(initial, grid->parentWidget());
  label->setFrameShape(QFrame::StyledPanel);
  grid->addWidget(label, row, col);
  return label;
}

// Takes up two columns, the caption in col and the readout in col + 1: a call with column 2 fills
// columns 2 and 3.
QLabel* Value(QGridLayout* grid, int row, int col, const char* caption, const char* initial) {
  grid->addWidget(new QLabel(Tr(caption), grid->parentWidget()), row, col);
  return Field(grid, row, col + 1, initial);
}

// Serves both as the bar's maximum and as the limit Timer1Timer tests before setting it, so the
// two stay in agreement.
constexpr int kBufferBar = 32768;
constexpr uint32_t kFifoSize = 16384;

}  // namespace

// tStart is read once here; the plot's time axis and the button actions both count from it.
TfrmVeskoMonitor::TfrmVeskoMonitor(platform::Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window), mClock(clock), tStart(clock.TickCount()) {
  setWindowTitle(Tr("NELVO Vesko Motion Control Monitor"));
  auto* outer = new QVBoxLayout(this);
  auto* layout = new QHBoxLayout;
  outer->addLayout(layout, 1);
  auto* left = new QVBoxLayout;
  left->addWidget(BuildAxes());
  left->addWidget(BuildStatus());
  sp_XYPlot1 = new TXYPlot(this);
  left->addWidget(sp_XYPlot1);
  meInfo = new QPlainTextEdit(this);
  meInfo->setReadOnly(true);
  meInfo->setMaximumHeight(120);
  left->addWidget(meInfo);
  layout->addLayout(left, 1);
  layout->addWidget(BuildButtons());
  StatusBar1 = new QStatusBar(this);
  outer->addWidget(StatusBar1);
  BuildMenu();
  BuildTimers();
}

void TfrmVeskoMonitor::BuildTimers() {
  Timer1 = new QTimer(this);
  Timer1->setInterval(250);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  TmrAuto = new QTimer(this);
  TmrAuto->setInterval(250);
  TmrAuto->start();
}

QWidget* TfrmVeskoMonitor::BuildAxes() {
  auto* panel = new QWidget(this);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  // Position, automatic and manual velocity side by side, one row per axis.
  int col = 1;
  // Columns start at 1 because column 0 holds the axis captions.
  for (const char* head : {"Position [mm]", "Automatic feed processing velocity [m/min]",
                           "Manual feed processing velocity"}) {
    auto* label = new QLabel(Tr(head), panel);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // Leaves room for five lines, since the long headings wrap in narrow columns.
    label->setMinimumHeight(label->fontMetrics().lineSpacing() * 5);
    grid->setColumnStretch(col, 1);
    grid->addWidget(label, 0, col++);
  }
  constexpr std::array<const char*, 4> axes{"Axis X", "Axis Y", "Axis Z", "Axis C"};
  // Row 0 holds the headings, hence i + 1. The index i is also the coordinate that Timer1Timer
  // reads, so the row "Axis C" shows item 3.
  for (int i = 0; i < 4; ++i) {
    lblAxes[i] = Value(grid, i + 1, 0, axes[i], "0000.0000");
    lblVel[i] = Field(grid, i + 1, 2, "000.0");
  }
  lblU = Field(grid, 5, 1, "0000.0000");
  lblV = Field(grid, 6, 1, "0000.0000");
  lblvB = Field(grid, 5, 2, "000.0");
  lblvc = Field(grid, 6, 2, "000.0");
  for (int i = 0; i < 3; ++i) {
    lblvKey[i] = Field(grid, i + 1, 3, "000.0");
  }
  return panel;
}

QWidget* TfrmVeskoMonitor::BuildStatus() {
  auto* group = new QGroupBox(this);
  auto* grid = new QGridLayout(group);
  lblProgramNumber = Value(grid, 4, 0, "Program Line", "00000000");
  lblSpeedFactor = Value(grid, 5, 0, "Speed rate", "000.0");
  lblSpeed = Field(grid, 5, 3, "000.0");
  lblFeedFactor = Value(grid, 6, 0, "Feed rate", "000.0");
  lblFreeBuffer = Value(grid, 7, 0, "Motion Queue", "00000");
  lblDigitalOutputs = Value(grid, 4, 2, "Digital out", "00000000");
  lblDigitalInputs = Value(grid, 6, 2, "Digital in", "00000000");
  grid->addWidget(new QLabel(Tr("State:"), group), 8, 0);
  edProcessingState = new QLineEdit(group);
  edProcessingState->setReadOnly(true);
  grid->addWidget(edProcessingState, 8, 1);
  pbBufffer = new QProgressBar(group);
  pbBufffer->setRange(0, kBufferBar);
  pbBufffer->setValue(0);
  grid->addWidget(pbBufffer, 9, 0, 1, 4);
  sbFeedRate = ui::Bar(group, 0, 100, 1);
  sbFeedRate->setPageStep(10);
  sbSpeedRate = ui::Bar(group, 0, 1000, 1);
  grid->addWidget(new QLabel(Tr("Feed rate"), group), 10, 0);
  grid->addWidget(sbFeedRate, 10, 1, 1, 3);
  grid->addWidget(new QLabel(Tr("Speed rate"), group), 11, 0);
  grid->addWidget(sbSpeedRate, 11, 1, 1, 3);
  // The label follows the bar even when no driver is set; the driver gets the position unscaled.
  connect(sbFeedRate, &QScrollBar::valueChanged, this, [this](int position) {
    if (mVeskoController) {
      mVeskoController->SetFeedRateInternal(position);
    }
    lblFeedFactor->setText(Q(platform::FormatFloat("00.0", position)));
  });
  // The bar counts in tenths, so position 755 is sent as 75.5. Allow decides from the tick count
  // whether this change goes out, and it isn't consulted while no driver is set.
  connect(sbSpeedRate, &QScrollBar::valueChanged, this, [this](int position) {
    if (mVeskoController && mSpeedChanges.Allow(mClock.TickCount())) {
      mVeskoController->SetSpeedRate(0, position / 10.0);
    }
  });
  return group;
}

QWidget* TfrmVeskoMonitor::BuildButtons() {
  auto* panel = new QWidget(this);
  auto* box = new QVBoxLayout(panel);
  auto* grid = new QGridLayout;
  box->addLayout(grid);
  int cell = 0;  // two columns, an edit left of its button
  // Fills the grid row by row: cell 5 lands in row 2, column 1. The object name given here is what
  // Button() and Switch() search for.
  const auto place = [&](QWidget* w, const char* name) {
    w->setObjectName(name);
    grid->addWidget(w, cell / 2, cell % 2);
    ++cell;
  };
  const auto edit = [&](const char* name) {
    auto* e = new QLineEdit("0", panel);
    place(e, name);
    return e;
  };
  const auto push = [&](const char* name, const char* caption) {
    auto* b = new QPushButton(Tr(caption), panel);
    place(b, name);
    return b;
  };
  edDigitalOutValue = edit("edDigitalOutValue");
  btnSetDigitalOut = push("btnSetDigitalOut", "Set digital output value");
  connect(btnSetDigitalOut, &QPushButton::clicked, this, [this] {
    Act([this](VeskoController& c) { VeskoSetDigitalOut(c, ui::S(edDigitalOutValue)); });
  });
  edProgramNo = edit("edProgramNo");
  btnSetProramNo = push("btnSetProramNo", "btnSetProramNo");
  connect(btnSetProramNo, &QPushButton::clicked, this, [this] {
    Act([this](VeskoController& c) { VeskoSetProgramNumber(c, ui::S(edProgramNo)); });
  });
  // Works on the window alone, so it bypasses Act and also clears when no driver is set.
  connect(push("btnClear", "Clear display"), &QPushButton::clicked, this, [this] {
    meInfo->clear();
    sp_XYPlot1->Clear();
  });
  for (const TVeskoMonitorButton& button : kVeskoMonitorButtons) {
    QPushButton* b = push(button.name, button.caption);
    // The action is captured by value, and the context is built anew on each click, so it refers
    // to the driver set at that moment. Lines the action writes end up in the text box through
    // Memo.
    connect(b, &QPushButton::clicked, this, [this, action = button.action] {
      Act([this, action](VeskoController& c) {
        TVeskoMonitorContext context{c, mClock, tStart, [this](const std::string& l) { Memo(l); }};
        action(context);
      });
    });
  }
  // Has to follow the loop, which creates the buttons. The table must contain "Button4", because
  // the lookup's result is used without a null check.
  Button("Button4")->setVisible(false);
  Button1 = Button("Button1");
  Button2 = Button("Button2");
  Button8 = Button("Button8");
  // Present on the panel, but they do nothing.
  push("Button13", "Execute Program");
  push("btnConnect", "Connect");
  push("btnClrDisplay", "Clear Display");
  // Rounds up to an even cell so that the check boxes begin on a new row: 17 becomes 18, while 18
  // stays.
  cell += cell % 2;
  for (const TVeskoMonitorSwitch& s : kVeskoMonitorSwitches) {
    auto* check = new QCheckBox(Tr(s.caption), panel);
    check->setChecked(s.checked);
    place(check, s.name);
    // clicked, unlike toggled, isn't emitted by setChecked, so a state set from code sends no
    // command to the driver.
    connect(check, &QCheckBox::clicked, this, [this, s](bool checked) {
      Act([&](VeskoController& c) { checked ? s.on(c) : s.off(c); });
    });
  }
  chkRun = Switch("chkRun");
  chkAuto = Switch("chkAuto");
  chkEnableManualFeed = Switch("chkEnableManualFeed");
  chkEnableMonitor = new QCheckBox(Tr("Enable monitor"), panel);
  place(chkEnableMonitor, "chkEnableMonitor");
  // Switching either way empties the plot, so points from separate recordings aren't joined.
  connect(chkEnableMonitor, &QCheckBox::clicked, this, [this] { sp_XYPlot1->Clear(); });
  box->addStretch();
  return panel;
}

void TfrmVeskoMonitor::BuildMenu() {
  auto* menu = new QMenuBar(this);
  QMenu* file = menu->addMenu(Tr("&File"));
  file->addAction(Tr("&Open"));
  connect(file->addAction(Tr("E&xit")), &QAction::triggered, this, [this] { close(); });
  // Needs the outer layout, so the constructor calls BuildMenu after creating it.
  layout()->setMenuBar(menu);
}

// Searches all descendants for both type and name, so the name of a check box finds nothing here.
QPushButton* TfrmVeskoMonitor::Button(const char* name) const {
  return findChild<QPushButton*>(name);
}

QCheckBox* TfrmVeskoMonitor::Switch(const char* name) const {
  return findChild<QCheckBox*>(name);
}

void TfrmVeskoMonitor::ControllerConnected() {
  Memo(VeskoConnectedLine());
}

void TfrmVeskoMonitor::ControllerError(int ErrorCode, const std::string& Msg) {
  Memo(VeskoErrorLine(ErrorCode, Msg));
}

void TfrmVeskoMonitor::VeskoController1Error() {
  Memo(VeskoConnectErrorLine());
}

// Going through Act means that an event arriving with no driver set is ignored, and a standard
// exception doesn't reach the sender.
void TfrmVeskoMonitor::ManualCursorEvent(const core::TCVector& vOld, const core::TCVector& vNew,
                                         double t) {
  Act([&](VeskoController& c) { c.Motion(vOld, vNew, t); });
}

void TfrmVeskoMonitor::Motion(double a, double t, double StepResolution) {
  Act([&](VeskoController& c) { VeskoMotion(c, a, t, StepResolution); });
}

void TfrmVeskoMonitor::Memo(const std::string& line) {
  meInfo->appendPlainText(Q(line));
}

// Runs the action before returning, which is why callers may capture their locals by reference.
// Exceptions are caught here because Qt doesn't support throwing through its signal handling.
void TfrmVeskoMonitor::Act(const std::function<void(VeskoController&)>& action) {
  if (!mVeskoController) {
    return;
  }
  try {
    action(*mVeskoController);
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
  }
}

void TfrmVeskoMonitor::Timer1Timer() {
  if (!mVeskoController) {
    return;
  }
  // Held as a local copy, so all the readouts of one pass come from the same snapshot.
  const TControllerStatus s = mVeskoController->ControllerInfo().Status();
  // Elapsed ticks become seconds for the plot: 2500 ticks give 2.5.
  const double t = static_cast<double>(mClock.TickCount() - tStart) / 1000;
  for (int i = 0; i < 4; ++i) {
    const double position = s.M0.GetItem(i);
    // Skips an axis whose position is unchanged, so a machine at rest adds no points to the plot.
    if (!Changed(mPositions[i], position)) {
      continue;
    }
    lblAxes[i]->setText(Q(platform::FormatFloat("0000.0000", position)));
    if (chkEnableMonitor->isChecked()) {
      sp_XYPlot1->sp_Velocity.points.emplace_back(t, s.Velocity.GetItem(0));
      sp_XYPlot1->sp_Position.points.emplace_back(t, s.M0.GetItem(0));
      sp_XYPlot1->update();
    }
  }
  if (Changed(mProgramNo, s.ProgramNo)) {
    lblProgramNumber->setText(QString::number(s.ProgramNo));
  }
  lblSpeedFactor->setText(Q(SpeedFactorText(s.SpindleSpeedFactor)));
  for (int i = 0; i < 4; ++i) {
    lblVel[i]->setText(Q(platform::FormatFloat("######0", s.Velocity.GetItem(i) * 60)));
  }
  edProcessingState->setText(Q(StateText(s.ProcessingState)));
  // The subtraction is done in signed 64 bits: 16000 free gives 384, and a count above kFifoSize
  // would show as negative rather than wrap round to a huge number.
  lblFreeBuffer->setText(QString::number(static_cast<int64_t>(kFifoSize) - s.FreeBuf));
  // A count of 32768 or more leaves the bar where it was; the test also ensures that the cast to
  // int fits.
  if (s.FreeBuf < static_cast<uint32_t>(kBufferBar)) {
    pbBufffer->setValue(static_cast<int>(s.FreeBuf));
  }
}

}  // namespace nelvo::machine
