/*
 * Builds a two-tab window for the limit switches of four axes and moves values between its widgets
 * and the controller. The Update methods read the controller's axis group through small getters
 * and set LEDs, boxes and position fields; without a controller they leave the display as it was.
 * The second tab works the other way too: its boxes are loaded from the controller, edited,
 * collected by DefaultPage and written back by the Apply button. Clicks on the negative-lock boxes
 * are reported at once through a callback.
 */
#include "machine/controller/ui/LSMonitor.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "panels/ui/controls/BSLed.h"
#include "platform/Translate.h"

namespace nelvo::machine {
namespace {

// The order is the axis numbering: index i names the caption, the slot in each widget array and
// the axis fetched by GetAxis(i), so reordering the letters would mislabel the switches.
constexpr std::array<const char*, 4> kAxes{"X", "Y", "Z", "A"};

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}
// Takes a std::string because the box captions are put together from pieces before they are looked
// up.
QString Tr(const std::string& text) {
  return Q(platform::tr(text));
}

// A group of four boxes captioned prefix + switch + axis + suffix.
QGroupBox* CheckGroup(const char* caption, TfrmLSMonitor::Checks& boxes, const std::string& prefix,
                      const char* sw, const std::string& suffix, QWidget* parent) {
  auto* group = new QGroupBox(Tr(caption), parent);
  auto* layout = new QVBoxLayout(group);
  for (int i = 0; i < 4; ++i) {
    // The caption is translated as one assembled text, for example "Lock neg " + "Min" + "X" gives
    // "Lock neg MinX", so a translation needs an entry for each axis. The group owns the box; the
    // array only keeps a pointer for later updates.
    boxes[i] = new QCheckBox(Tr(prefix + sw + kAxes[i] + suffix), group);
    layout->addWidget(boxes[i]);
  }
  return group;
}

// Two columns of four boxes, the minimum switches first.
QGroupBox* CheckPairGroup(const char* caption, TfrmLSMonitor::Checks& min,
                          TfrmLSMonitor::Checks& max, const std::string& prefix,
                          const std::string& suffix, QWidget* parent) {
  auto* group = new QGroupBox(Tr(caption), parent);
  auto* layout = new QGridLayout(group);
  for (int i = 0; i < 4; ++i) {
    // With prefix "Capture " and an empty suffix the first row reads "Capture MinX" and "Capture
    // MaxX"; with an empty prefix and " enabled" it reads "MinX enabled" and "MaxX enabled".
    min[i] = new QCheckBox(Tr(prefix + "Min" + kAxes[i] + suffix), group);
    max[i] = new QCheckBox(Tr(prefix + "Max" + kAxes[i] + suffix), group);
    layout->addWidget(min[i], i, 0);
    layout->addWidget(max[i], i, 1);
  }
  return group;
}

panels::TBSLed* Led(QWidget* parent) {
  auto* led = new panels::TBSLed(parent);
  led->setFixedSize(18, 18);
  return led;
}

// LEDs with the switch names beside them; max may be absent.
QGroupBox* LedGroup(const char* caption, TfrmLSMonitor::Leds& min, TfrmLSMonitor::Leds* max,
                    const char* minName, const char* maxName, QWidget* parent) {
  auto* group = new QGroupBox(Tr(caption), parent);
  auto* layout = new QGridLayout(group);
  for (int i = 0; i < 4; ++i) {
    min[i] = Led(group);
    layout->addWidget(min[i], i, 0);
    // Switch names such as MinX go through Q, not Tr, and so look the same in each language.
    layout->addWidget(new QLabel(Q(std::string(minName) + kAxes[i]), group), i, 1);
    // Without a max array the group stays two columns wide and maxName is not used, which is why
    // callers may pass an empty one.
    if (max) {
      (*max)[i] = Led(group);
      layout->addWidget((*max)[i], i, 2);
      layout->addWidget(new QLabel(Q(std::string(maxName) + kAxes[i]), group), i, 3);
    }
  }
  return group;
}

// The getter picks one flag of an axis, so one loop serves the state, captured and locked LEDs.
// Slot i of the array shows axis i.
template <typename Get>
void ShowLeds(const TfrmLSMonitor::Leds& leds, TNelvoController& ac, Get get) {
  for (int i = 0; i < 4; ++i) {
    leds[i]->SetLight(get(ac.ControllerInfo().AxisIOGroup().GetAxis(i)));
  }
}

// setChecked raises toggled but not clicked, so filling boxes through here does not run the
// handlers connected to clicked.
template <typename Get>
void ShowChecks(const TfrmLSMonitor::Checks& boxes, const TAxisIOGroup& group, Get get) {
  for (int i = 0; i < 4; ++i) {
    boxes[i]->setChecked(get(group.GetAxis(i)));
  }
}

}  // namespace

TfrmLSMonitor::TfrmLSMonitor(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setWindowTitle(Tr("Limit switch configuration and monitoring"));
  auto* layout = new QVBoxLayout(this);
  lblInfo = new QLabel(this);
  layout->addWidget(lblInfo);
  PageControl1 = new QTabWidget(this);
  // The monitor page must be added first: the handler below knows it as page 0.
  PageControl1->addTab(BuildMonitorPage(), Tr("Limit switch monitor"));
  PageControl1->addTab(BuildDefaultPage(), Tr("Default limit switch settings"));
  PageControl1->installEventFilter(this);
  // Connected only after both pages exist. Adding the first tab to an empty tab widget already
  // emits currentChanged for index 0, and CopyEnableBoxes would then reach for the default page's
  // enable boxes before they were created.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == 0) {
      CopyEnableBoxes();
    }
  });
  layout->addWidget(PageControl1);
}

QWidget* TfrmLSMonitor::BuildMonitorPage() {
  // Made without a parent; the tab widget takes ownership when the constructor adds the page.
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->addWidget(LedGroup("Limit switch state", ledMin, &ledMax, "Min", "Max", page), 0, 0);
  grid->addWidget(CheckPairGroup("Caputure", chkCaptureMin, chkCaptureMax, "Capture ", "", page), 0,
                  1);
  grid->addWidget(LedGroup("Captured", ledCapMin, &ledCapMax, "Min", "Max", page), 0, 2);
  grid->addWidget(CheckPairGroup(" Capture trig. edge", chkCaptureTrigEdgeMin,
                                 chkCaptureTrigEdgeMax, "", " pos edge", page),
                  0, 3);
  grid->addWidget(
      CheckPairGroup("Invert limit switch input", chkInvertMin, chkInvertMax, "Invert ", "", page),
      1, 0);
  // One LED per axis is enough here: the negative direction is paired with the minimum switch, the
  // positive one below with the maximum switch.
  grid->addWidget(LedGroup("Locked neg", ledLockedMinN, nullptr, "Min", "", page), 1, 1);
  grid->addWidget(LedGroup("Locked pos", ledLockedMaxP, nullptr, "Max", "", page), 1, 2);
  auto* locks = new QWidget(page);
  auto* lockLayout = new QVBoxLayout(locks);
  lockLayout->setContentsMargins(0, 0, 0, 0);
  lockLayout->addWidget(CheckGroup("Lock negative", chkLockMinN, "Lock neg ", "Min", "", locks));
  lockLayout->addWidget(CheckGroup("Lock positive", chkLockMaxP, "Lock pos ", "Max", "", locks));
  grid->addWidget(locks, 1, 3);
  auto* capture = new QGroupBox(Tr("Capture position"), page);
  auto* captureLayout = new QGridLayout(capture);
  for (int i = 0; i < 4; ++i) {
    captureLayout->addWidget(new QLabel(Q(kAxes[i]), capture), i, 0);
    // The start value runs through the same formatter as UpdateCaptureValue, so the field keeps
    // its format when the first real position arrives.
    edCapturePosition[i] = new QLineEdit(Q(CapturePositionText(0)), capture);
    edCapturePosition[i]->setReadOnly(true);
    captureLayout->addWidget(edCapturePosition[i], i, 1);
  }
  grid->addWidget(capture, 2, 0, 1, 2);
  // These boxes mirror the enable boxes of the default page through CopyEnableBoxes. DefaultPage
  // does not read them, so they have no part in what Apply sends.
  grid->addWidget(
      CheckPairGroup("Enable", chkStateMinEnabled, chkStateMaxEnabled, "", " enabled", page), 2, 2,
      1, 2);
  for (int i = 0; i < 4; ++i) {
    // Connected to clicked rather than toggled: UpdateLockNeg may then refresh the boxes without
    // each shown value being reported back as an operator's change. The axis number is captured by
    // value, since the loop variable is gone when the click comes.
    connect(chkLockMinN[i], &QCheckBox::clicked, this, [this, i] { LockNegClicked(i); });
  }
  return page;
}

QWidget* TfrmLSMonitor::BuildDefaultPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->addWidget(CheckPairGroup("Invert", chkInvertMinDef, chkInvertMaxDef, "Invert ", "", page),
                  0, 0);
  auto* lock = new QGroupBox(Tr("Lock move"), page);
  auto* lockLayout = new QGridLayout(lock);
  for (int i = 0; i < 4; ++i) {
    chkLockNegMinDef[i] =
        new QCheckBox(Tr(std::string("Lock negative move if Min") + kAxes[i]), lock);
    chkLockPosMaxDef[i] =
        new QCheckBox(Tr(std::string("Lock positive move if Max") + kAxes[i]), lock);
    lockLayout->addWidget(chkLockNegMinDef[i], i, 0);
    lockLayout->addWidget(chkLockPosMaxDef[i], i, 1);
    // Clicks here and on the monitor page's negative-lock boxes end in the same handler, which is
    // told only the axis.
    connect(chkLockNegMinDef[i], &QCheckBox::clicked, this, [this, i] { LockNegClicked(i); });
  }
  grid->addWidget(lock, 0, 1);
  grid->addWidget(
      CheckPairGroup("Caputure", chkCaptureMinDef, chkCaptureMaxDef, "Capture ", "", page), 1, 0);
  grid->addWidget(CheckPairGroup(" Capture trigger edge", chkCaptureTriggerEdgeMinDef,
                                 chkCaptureTriggerEdgeMaxDef, "", " on positive edge", page),
                  1, 1);
  grid->addWidget(CheckPairGroup("Enable", chkEnableMin, chkEnableMax, "Enable ", "", page), 2, 0);
  btnApply = new QPushButton(Tr("Apply changes"), page);
  connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
  grid->addWidget(btnApply, 2, 1, Qt::AlignRight | Qt::AlignBottom);
  return page;
}

void TfrmLSMonitor::SetInfo(const QString& text) {
  lblInfo->setText(text);
}

// A null controller leaves the LEDs at their last state instead of switching them off; the other
// Update methods that take a controller do the same.
void TfrmLSMonitor::UpdateState(TNelvoController* AC) {
  if (!AC) {
    return;
  }
  ShowLeds(ledMin, *AC, [](const TAxisIO& a) { return a.LimitMin().State(); });
  ShowLeds(ledMax, *AC, [](const TAxisIO& a) { return a.LimitMax().State(); });
}

void TfrmLSMonitor::UpdateCaptured(TNelvoController* AC) {
  if (!AC) {
    return;
  }
  ShowLeds(ledCapMin, *AC, [](const TAxisIO& a) { return a.LimitMin().Captured(); });
  ShowLeds(ledCapMax, *AC, [](const TAxisIO& a) { return a.LimitMax().Captured(); });
}

void TfrmLSMonitor::UpdateInvert(TNelvoController* AC) {
  if (!AC) {
    return;
  }
  const TAxisIOGroup& group = AC->ControllerInfo().AxisIOGroup();
  ShowChecks(chkInvertMin, group, [](const TAxisIO& a) { return a.LimitMin().Invert(); });
  ShowChecks(chkInvertMax, group, [](const TAxisIO& a) { return a.LimitMax().Invert(); });
}

void TfrmLSMonitor::UpdateCapture(TNelvoController* AC) {
  if (!AC) {
    return;
  }
  const TAxisIOGroup& group = AC->ControllerInfo().AxisIOGroup();
  ShowChecks(chkCaptureMin, group, [](const TAxisIO& a) { return a.LimitMin().Capture(); });
  ShowChecks(chkCaptureMax, group, [](const TAxisIO& a) { return a.LimitMax().Capture(); });
  // The boxes above come from the controller passed in, but the positions are read from mAC. With
  // mAC null the boxes change and the position fields keep their text.
  UpdateCaptureValue();
}

void TfrmLSMonitor::UpdateLockNeg(TNelvoController* AC) {
  if (!AC) {
    return;
  }
  // Showing a value is no operator click: the lock event stays quiet.
  ShowChecks(chkLockMinN, AC->ControllerInfo().AxisIOGroup(),
             [](const TAxisIO& a) { return a.LimitMin().AxisLockNeg(); });
}

void TfrmLSMonitor::UpdateLockPos(TNelvoController* AC) {
  if (!AC) {
    return;
  }
  ShowChecks(chkLockMaxP, AC->ControllerInfo().AxisIOGroup(),
             [](const TAxisIO& a) { return a.LimitMax().AxisLockPos(); });
}

void TfrmLSMonitor::UpdateLockedNeg(TNelvoController* AC) {
  if (!AC) {
    return;
  }
  // The LED shows LockedNeg of the axis itself, while the box filled by UpdateLockNeg shows
  // AxisLockNeg of its minimum switch, so the two can differ.
  ShowLeds(ledLockedMinN, *AC, [](const TAxisIO& a) { return a.LockedNeg(); });
}

void TfrmLSMonitor::UpdateLockedPos(TNelvoController* AC) {
  if (!AC) {
    return;
  }
  ShowLeds(ledLockedMaxP, *AC, [](const TAxisIO& a) { return a.LockedPos(); });
}

void TfrmLSMonitor::UpdateCaptureTrigEdge(TNelvoController* AC) {
  if (!AC) {
    return;
  }
  const TAxisIOGroup& group = AC->ControllerInfo().AxisIOGroup();
  ShowChecks(chkCaptureTrigEdgeMin, group,
             [](const TAxisIO& a) { return a.LimitMin().CaptureTriggerEdge(); });
  ShowChecks(chkCaptureTrigEdgeMax, group,
             [](const TAxisIO& a) { return a.LimitMax().CaptureTriggerEdge(); });
}

// Loads the invert, lock and enable boxes of the default page from mAC. This overwrites edits in
// them that have not been applied.
void TfrmLSMonitor::UpdateDefaultSettings() {
  if (!mAC) {
    return;
  }
  ShowInvertAndLockDefaults();
  const TLimitSwitchDefaults d = ReadLimitSwitchDefaults(mAC->ControllerInfo().AxisIOGroup());
  for (int i = 0; i < 4; ++i) {
    chkEnableMin[i]->setChecked(d.enableMin[i]);
    chkEnableMax[i]->setChecked(d.enableMax[i]);
  }
  // Must come last: it copies what the enable boxes show, so running it before the loop would
  // carry the old ticks to the monitor page.
  CopyEnableBoxes();
}

// Leaves the enable boxes alone, so eventFilter can call it by itself without touching the
// operator's ticks there.
void TfrmLSMonitor::ShowInvertAndLockDefaults() {
  if (!mAC) {
    return;
  }
  const TLimitSwitchDefaults d = ReadLimitSwitchDefaults(mAC->ControllerInfo().AxisIOGroup());
  for (int i = 0; i < 4; ++i) {
    chkInvertMinDef[i]->setChecked(d.invertMin[i]);
    chkInvertMaxDef[i]->setChecked(d.invertMax[i]);
    chkLockNegMinDef[i]->setChecked(d.lockNegMin[i]);
    chkLockPosMaxDef[i]->setChecked(d.lockPosMax[i]);
  }
}

void TfrmLSMonitor::UpdateCaptureValue() {
  if (!mAC) {
    return;
  }
  for (int i = 0; i < 4; ++i) {
    edCapturePosition[i]->setText(
        Q(CapturePositionText(mAC->ControllerInfo().AxisIOGroup().GetAxis(i).CapturePosition())));
  }
}

// Copies one way, from the default page to the monitor page, and takes the ticks as they stand on
// screen. A box ticked but not yet applied therefore shows as enabled after switching back to the
// monitor tab.
void TfrmLSMonitor::CopyEnableBoxes() {
  for (int i = 0; i < 4; ++i) {
    chkStateMinEnabled[i]->setChecked(chkEnableMin[i]->isChecked());
    chkStateMaxEnabled[i]->setChecked(chkEnableMax[i]->isChecked());
  }
}

void TfrmLSMonitor::LockNegClicked(int axis) {
  // The callback is optional; while none is set, a click changes only the box on screen.
  if (monLimitSwitchConfigChanged) {
    monLimitSwitchConfigChanged(*this, lsSET_AXIS_LOCK_NEG, "change neg lock", axis);
  }
}

// Collects the ticks into the same structure that ReadLimitSwitchDefaults fills, axis by axis. New
// check boxes start unticked, so UpdateDefaultSettings has to run with a controller first;
// otherwise the result is false throughout, whatever the controller holds.
TLimitSwitchDefaults TfrmLSMonitor::DefaultPage() const {
  TLimitSwitchDefaults d;
  for (int i = 0; i < 4; ++i) {
    d.invertMin[i] = chkInvertMinDef[i]->isChecked();
    d.invertMax[i] = chkInvertMaxDef[i]->isChecked();
    d.lockNegMin[i] = chkLockNegMinDef[i]->isChecked();
    d.lockPosMax[i] = chkLockPosMaxDef[i]->isChecked();
    d.enableMin[i] = chkEnableMin[i]->isChecked();
    d.enableMax[i] = chkEnableMax[i]->isChecked();
  }
  return d;
}

void TfrmLSMonitor::btnApplyClick() {
  if (mAC) {
    // Hands over the full set for four axes, including boxes the operator did not touch, so their
    // shown values count as well.
    ApplyLimitSwitchDefaults(*mAC, DefaultPage());
  }
}

// When the tab widget itself receives focus, the invert and lock boxes are reloaded from the
// controller, which drops unapplied edits in them. The event is then passed on to the base class,
// so the tab widget still handles its focus as usual.
bool TfrmLSMonitor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PageControl1 && event->type() == QEvent::FocusIn) {
    ShowInvertAndLockDefaults();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace nelvo::machine
