#include "machine/vesko/ui/VeskoMonitor.h"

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
#include <QVBoxLayout>

#include "machine/controller/FormText.h"
#include "machine/controller/ui/FormWidgets.h"
#include "machine/exec/ExecWords.h"
#include "machine/vesko/VeskoController.h"
#include "machine/vesko/VeskoTestPrograms.h"
#include "machine/vesko/ui/XYPlot.h"
#include "platform/Clock.h"
#include "platform/ErrorReport.h"
#include "platform/Format.h"
#include "platform/FormatFloat.h"

namespace nelvo::machine {
namespace {

using ui::Q;
using ui::Tr;

QLabel* Value(QGridLayout* grid, int row, int col, const char* caption, const char* initial) {
  QWidget* parent = grid->parentWidget();
  grid->addWidget(new QLabel(Tr(caption), parent), row, col);
  auto* label = new QLabel(initial, parent);
  label->setFrameShape(QFrame::StyledPanel);
  grid->addWidget(label, row, col + 1);
  return label;
}

constexpr int kBufferBar = 32768;
constexpr uint32_t kFifoSize = 16384;

}  // namespace

TfrmVeskoMonitor::TfrmVeskoMonitor(const platform::Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window), mClock(clock), tStart(clock.TickCount()) {
  setWindowTitle(Tr("NELVO Vesko Motion Control Monitor"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(BuildStatus());
  sp_XYPlot1 = new TXYPlot(this);
  left->addWidget(sp_XYPlot1);
  meInfo = new QPlainTextEdit(this);
  meInfo->setReadOnly(true);
  meInfo->setMaximumHeight(120);
  left->addWidget(meInfo);
  layout->addLayout(left, 1);
  layout->addWidget(BuildButtons());
}

QWidget* TfrmVeskoMonitor::BuildStatus() {
  auto* group = new QGroupBox(Tr("Position [mm]"), this);
  auto* grid = new QGridLayout(group);
  constexpr std::array<const char*, 4> axes{"Axis X", "Axis Y", "Axis Z", "Axis C"};
  for (int i = 0; i < 4; ++i) {
    lblAxes[i] = Value(grid, i, 0, axes[i], "0000.0000");
    lblVel[i] = Value(grid, i, 2, "", "000.0");
  }
  lblProgramNumber = Value(grid, 4, 0, "Program Line", "00000000");
  lblSpeedFactor = Value(grid, 5, 0, "Speed rate", "000.0");
  lblFeedFactor = Value(grid, 6, 0, "Feed rate", "000.0");
  lblFreeBuffer = Value(grid, 7, 0, "Motion Queue", "00000");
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
  connect(sbFeedRate, &QScrollBar::valueChanged, this, [this](int position) {
    if (mVeskoController) {
      mVeskoController->SetFeedRateInternal(position);
    }
    lblFeedFactor->setText(Q(platform::FormatFloat("00.0", position)));
  });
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
  const auto button = [&](const char* caption, auto action) {
    auto* b = new QPushButton(Tr(caption), panel);
    box->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, action] {
      if (!mVeskoController) {
        return;
      }
      try {
        action(*mVeskoController);
      } catch (const std::exception& e) {
        platform::ReportError(e.what());
      }
    });
    return b;
  };
  edDigitalOutValue = new QLineEdit("0", panel);
  box->addWidget(edDigitalOutValue);
  btnSetDigitalOut = button("Set digital output value", [this](VeskoController& c) {
    const auto value = static_cast<uint32_t>(FormInt(edDigitalOutValue->text().toStdString()));
    c.SetDigitalOutValue(0, value, 0xFFFFFFFF);
  });
  button("Abort", [this](VeskoController& c) {
    c.Pause();
    c.Reset();
    Memo("Motion queue reseted");
  });
  auto* clear = new QPushButton(Tr("Clear display"), panel);
  box->addWidget(clear);
  connect(clear, &QPushButton::clicked, this, [this] {
    meInfo->clear();
    sp_XYPlot1->Clear();
  });
  button("Reset motion registers", [this](VeskoController& c) {
    for (int axis = 0; axis < 4; ++axis) {
      c.ResetPositionReg(axis);
      c.ResetVelocityReg(axis);
      Memo("Reset motion register of axis " + std::to_string(axis));
    }
    tStart = mClock.TickCount();
  });
  button("Get Firmware Info", [this](VeskoController& c) {
    std::string s;
    c.GetFirmwareVersion(s);
    Memo("FPGA-Firmware version: : " + s);
  });
  button("M03", [](VeskoController& c) {
    c.SetSpeed(0, 10000);
    c.SetSpeed(1, 10000);
    c.rM03();
  });
  button("M05", [](VeskoController& c) { c.rM05(); });
  button("Step 0.1 mm", [](VeskoController& c) {
    c.Motion(0, 2.5, 0, 0.2);
    c.Motion(0, -2.5, 0.5, 0.2);
  });
  Button1 = button("Execution buffer", [this](VeskoController&) { Queue(1); });
  Button2 = button("Long motion", [this](VeskoController&) { Queue(2); });
  Button8 = button("Button8", [this](VeskoController&) { Queue(3); });
  chkEnableMonitor = new QCheckBox(Tr("Enable monitor"), panel);
  box->addWidget(chkEnableMonitor);
  connect(chkEnableMonitor, &QCheckBox::clicked, this, [this] { sp_XYPlot1->Clear(); });
  box->addStretch();
  return panel;
}

void TfrmVeskoMonitor::Memo(const std::string& line) {
  meInfo->appendPlainText(Q(line));
}

void TfrmVeskoMonitor::Queue(int program) {
  const core::TCVector current = mVeskoController->ControllerInfo().M0();
  for (auto& record : VeskoTestProgram(program, current)) {
    mVeskoController->AddExecBuf(std::move(record));
  }
}

void TfrmVeskoMonitor::Timer1Timer() {
  if (!mVeskoController) {
    return;
  }
  const TControllerStatus s = mVeskoController->ControllerInfo().Status();
  const double t = static_cast<double>(mClock.TickCount() - tStart) / 1000;
  for (int i = 0; i < 4; ++i) {
    const double position = s.M0.GetItem(i);
    if (mPositions[i] && *mPositions[i] == position) {
      continue;
    }
    mPositions[i] = position;
    lblAxes[i]->setText(Q(platform::FormatFloat("0000.0000", position)));
    if (chkEnableMonitor->isChecked()) {
      sp_XYPlot1->sp_Velocity.points.emplace_back(t, s.Velocity.GetItem(0));
      sp_XYPlot1->sp_Position.points.emplace_back(t, s.M0.GetItem(0));
      sp_XYPlot1->update();
    }
  }
  if (!mProgramNo || *mProgramNo != s.ProgramNo) {
    mProgramNo = s.ProgramNo;
    lblProgramNumber->setText(QString::number(s.ProgramNo));
  }
  lblSpeedFactor->setText(Q(platform::FormatFloat("00.0", s.SpindleSpeedFactor / 163.84)));
  for (int i = 0; i < 4; ++i) {
    lblVel[i]->setText(Q(platform::FormatFloat("######0", s.Velocity.GetItem(i) * 60)));
  }
  edProcessingState->setText(
      Q(platform::Format("%.4X", {static_cast<int64_t>(s.ProcessingState)})));
  lblFreeBuffer->setText(QString::number(static_cast<int64_t>(kFifoSize) - s.FreeBuf));
  if (s.FreeBuf < static_cast<uint32_t>(kBufferBar)) {
    pbBufffer->setValue(static_cast<int>(s.FreeBuf));
  }
}

}  // namespace nelvo::machine
