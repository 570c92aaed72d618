/*
 * Builds the configuration dialog and carries its values between the controls, a form structure
 * and the driver. mForm is the shared state: Show(form) writes it to the controls, Form() reads
 * the controls back into it, and Update refills it from the driver. Applying runs through
 * btnUpdateControllerClick, from the button or on loss of activation, and reaches the driver only
 * once Update has run. Methods that change part of the form call Form() first, because Show(form)
 * rewrites the controls and would discard what the user has typed.
 */
#include "machine/vesko/ui/VeskoConfiguration.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include "machine/controller/ui/FormWidgets.h"
#include "machine/controller/ui/ManualFeedProfile.h"
#include "machine/vesko/VeskoController.h"
#include "panels/ui/controls/FloatEdit.h"
#include "panels/ui/controls/LongEdit.h"

namespace nelvo::machine {
namespace {

using ui::AddEdit;
using ui::Bar;
using ui::GetTexts;
using ui::Q;
using ui::S;
using ui::SetTexts;
using ui::Tr;

// A numeric control of the panels in a label | control | unit row.
template <typename Edit>
Edit* AddNumber(QGridLayout* grid, int row, const QString& label, const QString& unit) {
  // The grid must already be set on a widget, since that widget becomes the parent of the labels
  // and the edit.
  QWidget* parent = grid->parentWidget();
  grid->addWidget(new QLabel(label, parent), row, 0);
  auto* edit = new Edit(parent);
  edit->setMaximumWidth(110);
  grid->addWidget(edit, row, 1);
  grid->addWidget(new QLabel(unit, parent), row, 2);
  return edit;
}

// Sets both limits and shows them as the tooltip, for example "-5000 .. -2". A caller that wants
// another tooltip must set it afterwards, as BuildAutomaticGroup does for a1 and a2.
template <typename Edit, typename V>
void Range(Edit* edit, V min, V max) {
  edit->SetMinValue(min);
  edit->SetMaxValue(max);
  edit->setToolTip(QString("%1 .. %2").arg(min).arg(max));
}

}  // namespace

TfrmVeskoConfiguration::TfrmVeskoConfiguration(VeskoController& controller, QWidget* parent)
    : QDialog(parent), mController(controller) {
  setWindowTitle(Tr("NELVO Vesko hardware configuration"));
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  QMenu* file = menu->addMenu(Tr("File"));
  connect(file->addAction(Tr("Restore NELVO default values")), &QAction::triggered, this,
          [this] { SetDefaultValues(); });
  connect(file->addAction(Tr("Close")), &QAction::triggered, this, [this] { hide(); });
  layout->setMenuBar(menu);
  // The groups are created without a parent; the dialog takes them over once these nested layouts
  // are added to its own.
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(BuildManualGroup());
  left->addWidget(BuildMachineGroup());
  left->addWidget(ui::ManualFeedGroup(this, Image2));
  auto* right = new QVBoxLayout;
  right->addWidget(BuildAutomaticGroup());
  right->addWidget(BuildHardwareGroup());
  right->addWidget(BuildTimeoutGroup());
  right->addWidget(BuildFeedRateGroup());
  right->addStretch();
  columns->addLayout(left);
  columns->addLayout(right);
  layout->addLayout(columns);
  auto* buttons = new QHBoxLayout;
  btnUpdateController = new QPushButton(Tr("Update Controller"), this);
  btnClose = new QPushButton(Tr("Close"), this);
  btnSetDefaultValues = new QPushButton(Tr("Set default values"), this);
  for (auto* b : {btnUpdateController, btnClose, btnSetDefaultValues}) {
    // Push buttons in a QDialog are auto-default, so without this Enter in an edit could click one
    // of them.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  layout->addLayout(buttons);
  layout->addWidget(new QStatusBar(this));
  connect(btnUpdateController, &QPushButton::clicked, this, [this] { btnUpdateControllerClick(); });
  connect(btnSetDefaultValues, &QPushButton::clicked, this, [this] { SetDefaultValues(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { hide(); });
  // Must come after all groups are built, because Show(form) uses their controls without null
  // checks. Until Update runs, the controls show the values mForm was constructed with.
  Show(mForm);
  // Ties the dialog to the size its layout asks for, so the user can't resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TfrmVeskoConfiguration::BuildManualGroup() {
  auto* group = new QGroupBox(Tr("Manual mode movement mode settings"));
  ui::AddManualFeedEdits(new QGridLayout(group), edA1, edA2, edVMin, edVMax);
  return group;
}

QWidget* TfrmVeskoConfiguration::BuildMachineGroup() {
  auto* group = new QGroupBox(Tr("Common machine settings"));
  auto* grid = new QGridLayout(group);
  constexpr std::array<const char*, 4> names{
      "Resolution X-Axis:", "Resolution Y-Axis:", "Resolution Z-Axis:", "Resolution A-Axis:"};
  // The row is also the index into edResolution, so the order of the names decides which axis each
  // element belongs to.
  for (int i = 0; i < 4; ++i) {
    edResolution[i] = AddEdit(grid, i, 0, Tr(names[i]), "[mm/step]", TKeyFilter::Int);
  }
  edMaxSpindleSpeed = AddEdit(grid, 4, 0, Tr("Max. spindle speed:"), "[1/min]", TKeyFilter::PosInt);
  grid->addWidget(new QLabel(Tr("Maximum feed:"), group), 5, 0);
  edMaxFeed = new QLineEdit(group);
  edMaxFeed->setMaximumWidth(90);
  grid->addWidget(edMaxFeed, 5, 1);
  grid->addWidget(new QLabel("[mm/min]", group), 5, 2);
  return group;
}

QWidget* TfrmVeskoConfiguration::BuildAutomaticGroup() {
  auto* group = new QGroupBox(Tr("Automatic mode movement settings"));
  auto* grid = new QGridLayout(group);
  eda1 = AddNumber<panels::TFloatEdit>(grid, 0, "a1:", "[mm/s2]");
  Range(eda1, 0.0, 5000.0);
  eda1->setToolTip(Tr("Accelleration in automatic mode"));
  eda2 = AddNumber<panels::TFloatEdit>(grid, 1, "a2:", "[mm/s2]");
  // Deceleration is entered as a negative number, so this range ends at 0 where that of a1 begins.
  Range(eda2, -50000.0, 0.0);
  eda2->setToolTip(Tr("Deaccelleration in automatic mode"));
  edG00Feed = AddNumber<panels::TFloatEdit>(grid, 2, Tr("G00-feed:"), "[mm/min]");
  Range(edG00Feed, 0.0, 50000.0);
  return group;
}

QWidget* TfrmVeskoConfiguration::BuildHardwareGroup() {
  auto* group = new QGroupBox(Tr("Hardware IO"));
  auto* box = new QVBoxLayout(group);
  chkEnableActiveHigh = new QCheckBox(Tr("Enable output active high"), group);
  chkImaxActiveHigh = new QCheckBox(Tr("IMAX output active high"), group);
  box->addWidget(chkEnableActiveHigh);
  box->addWidget(chkImaxActiveHigh);
  return group;
}

QWidget* TfrmVeskoConfiguration::BuildTimeoutGroup() {
  using F = TVeskoConfigurationForm;
  auto* group = new QGroupBox(Tr("Timeout settings"));
  auto* grid = new QGridLayout(group);
  sbApplicationTimeout = Bar(group, F::kApplicationTimeoutMin, F::kApplicationTimeoutMax, 100);
  lblApplicationTimeout = new QLabel(group);
  sbTSampleFeed = Bar(group, 10, 120, 10);
  sbTSampleFeed->setPageStep(100);
  lblCursorTimeout = new QLabel(group);
  grid->addWidget(new QLabel(Tr("Appliation timeout:"), group), 0, 0);
  grid->addWidget(sbApplicationTimeout, 0, 1);
  grid->addWidget(lblApplicationTimeout, 0, 2);
  grid->addWidget(new QLabel(Tr("T-Sample feed:"), group), 1, 0);
  grid->addWidget(sbTSampleFeed, 1, 1);
  grid->addWidget(lblCursorTimeout, 1, 2);
  // Form() reads the bar's position but not applicationTimeout, so this handler is what keeps the
  // milliseconds in step while the user moves the bar.
  connect(sbApplicationTimeout, &QScrollBar::valueChanged, this, [this](int ms) {
    lblApplicationTimeout->setText(QString::number(ms) + " ms");
    mForm.applicationTimeout = ms;
  });
  connect(sbTSampleFeed, &QScrollBar::valueChanged, this,
          [this](int us) { lblCursorTimeout->setText(QString::number(us) + " us"); });
  return group;
}

QWidget* TfrmVeskoConfiguration::BuildFeedRateGroup() {
  auto* group = new QGroupBox(Tr("Feed rate parameters on pause / run"));
  auto* grid = new QGridLayout(group);
  edFeedRatedvdtUp = AddNumber<panels::TLongEdit>(grid, 0, "dv/dt Up:", "[mm/s2]");
  Range(edFeedRatedvdtUp, 0, 5000);
  edFeedRatedvdtDn = AddNumber<panels::TLongEdit>(grid, 1, "dv/dt Dn:", "[mm/s2]");
  // The falling slope is negative, and the range leaves out 0 and -1.
  Range(edFeedRatedvdtDn, -5000, -2);
  edFeedRateTSample = AddNumber<panels::TLongEdit>(grid, 2, "T-Sample:", "[ms]");
  Range(edFeedRateTSample, 0, 1000);
  edCursorUpdate = AddNumber<panels::TLongEdit>(grid, 3, Tr("Cursor update:"), "[Ticks]");
  Range(edCursorUpdate, 0, 1000000000);
  return group;
}

// Fills the controls from a form; unlike the public Show() it leaves the window's visibility
// alone.
void TfrmVeskoConfiguration::Show(const TVeskoConfigurationForm& f) {
  SetTexts(edA1, f.manual.a1);
  SetTexts(edA2, f.manual.a2);
  SetTexts(edVMin, f.manual.vMin);
  SetTexts(edVMax, f.manual.vMax);
  SetTexts(edResolution, f.resolution);
  edMaxSpindleSpeed->setText(Q(f.maxSpindleSpeed));
  edMaxFeed->setText(Q(f.maxFeed));
  eda1->setText(Q(f.autoA1));
  eda2->setText(Q(f.autoA2));
  edG00Feed->setText(Q(f.g00Feed));
  chkEnableActiveHigh->setChecked(f.enableActiveHigh);
  chkImaxActiveHigh->setChecked(f.imaxActiveHigh);
  sbApplicationTimeout->setValue(f.applicationTimeoutBar);
  mForm.applicationTimeout = f.applicationTimeout;
  // Set here as well as in the handler: valueChanged isn't emitted when setValue leaves the
  // position as it was, and the label would then stay empty after construction.
  lblApplicationTimeout->setText(QString::number(sbApplicationTimeout->value()) + " ms");
  sbTSampleFeed->setValue(f.tSampleFeedBar);
  lblCursorTimeout->setText(QString::number(sbTSampleFeed->value()) + " us");
  edFeedRatedvdtUp->SetValue(f.dvUp);
  edFeedRatedvdtDn->SetValue(f.dvDn);
  edFeedRateTSample->SetValue(static_cast<int32_t>(f.tSample));
  edCursorUpdate->SetValue(static_cast<int32_t>(f.cursorUpdate));
}

// Works on mForm through a reference, so calling it and ignoring the result is enough to collect
// the user's input; the returned form is a copy. applicationTimeout isn't read here, as the bar's
// handler maintains it.
TVeskoConfigurationForm TfrmVeskoConfiguration::Form() {
  TVeskoConfigurationForm& f = mForm;
  GetTexts(edA1, f.manual.a1);
  GetTexts(edA2, f.manual.a2);
  GetTexts(edVMin, f.manual.vMin);
  GetTexts(edVMax, f.manual.vMax);
  GetTexts(edResolution, f.resolution);
  f.maxSpindleSpeed = S(edMaxSpindleSpeed);
  f.maxFeed = S(edMaxFeed);
  f.autoA1 = S(eda1);
  f.autoA2 = S(eda2);
  f.g00Feed = S(edG00Feed);
  f.enableActiveHigh = chkEnableActiveHigh->isChecked();
  f.imaxActiveHigh = chkImaxActiveHigh->isChecked();
  f.applicationTimeoutBar = sbApplicationTimeout->value();
  f.tSampleFeedBar = sbTSampleFeed->value();
  f.dvUp = edFeedRatedvdtUp->Value();
  f.dvDn = edFeedRatedvdtDn->Value();
  f.tSample = edFeedRateTSample->Value();
  f.cursorUpdate = edCursorUpdate->Value();
  return f;
}

int TfrmVeskoConfiguration::Show() {
  show();
  // Brings the dialog to the front when it was already visible and show() had nothing to do.
  raise();
  return 0;
}

int TfrmVeskoConfiguration::Hide() {
  hide();
  return 0;
}

// Refreshes the controls from the driver while keeping the fields copied from kept. With 800 typed
// in dv/dt Up and a new G00 feed not yet applied, the 800 survives, but the feed is replaced by
// the one in the refilled form.
int TfrmVeskoConfiguration::Update() {
  mBound = true;
  // Has to be read before the next line, which overwrites the whole of mForm.
  const TVeskoConfigurationForm kept = Form();  // what only the dialog holds
  mForm = FillVeskoConfigurationForm(mController);
  mForm.imaxActiveHigh = kept.imaxActiveHigh;
  mForm.SetApplicationTimeOut(kept.applicationTimeout);
  mForm.tSampleFeedBar = kept.tSampleFeedBar;
  mForm.dvUp = kept.dvUp;
  mForm.dvDn = kept.dvDn;
  Show(mForm);
  return 0;
}

void TfrmVeskoConfiguration::SetApplicationTimeOut(int ms) {
  // Collects pending input first, so that showing the form again changes the timeout without
  // losing other edits.
  Form();
  mForm.SetApplicationTimeOut(ms);
  Show(mForm);
}

// Changes the form and the controls only; the driver receives the defaults with the next apply.
// Reading the controls first preserves typed values in fields that the form's own SetDefaultValues
// leaves alone.
void TfrmVeskoConfiguration::SetDefaultValues() {
  Form();
  mForm.SetDefaultValues();
  Show(mForm);
}

void TfrmVeskoConfiguration::btnUpdateControllerClick() {
  // A message box opened during the apply deactivates this window, and event() then calls this
  // method again. The nested call must return before Form() rewrites mForm, which the outer call
  // is still using.
  if (mApplying) {
    return;
  }
  mApplying = true;
  Form();
  // Before the first Update the form wasn't filled from the driver, so nothing is sent and only
  // the resolutions are corrected.
  if (mBound) {
    UpdateVeskoController(mForm, mController);
  } else {
    mForm.CorrectResolutions();
  }
  // Shows the resolutions as they stand in the form after the branch above; the other controls
  // keep their text as typed.
  SetTexts(edResolution, mForm.resolution);
  mApplying = false;
}

// The apply is an addition to the normal handling: the event still goes on to QDialog, which also
// supplies the return value.
bool TfrmVeskoConfiguration::event(QEvent* e) {
  if (e->type() == QEvent::WindowDeactivate) {
    btnUpdateControllerClick();
  }
  return QDialog::event(e);
}

// The caller owns the dialog, as there is no Qt parent to delete it. The controller is kept by
// reference and must outlive it.
std::unique_ptr<TVeskoConfigurationDialog> MakeVeskoConfigurationDialog(
    VeskoController& controller) {
  return std::make_unique<TfrmVeskoConfiguration>(controller);
}

}  // namespace nelvo::machine
