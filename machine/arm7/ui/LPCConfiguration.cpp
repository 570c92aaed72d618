/*
 * Shows the ARM7 hardware settings in a dialog and applies them on request. Data moves in a loop:
 * the driver's settings fill mForm, Show writes it to the widgets, Form reads the widgets back
 * into it, and the update button hands it to the driver. Every action that changes mForm calls
 * Form first, so typed text is not lost when Show redraws. The flag mShowing marks writes made by
 * the code, because Qt's change signals fire for those as well as for the operator's edits.
 */
#include "machine/arm7/ui/LPCConfiguration.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include "machine/arm7/LPCController.h"
#include "machine/controller/ui/FormWidgets.h"
#include "machine/controller/ui/ManualFeedProfile.h"

namespace nelvo::machine {
namespace {

using ui::AddEdit;
using ui::Bar;
using ui::GetTexts;
using ui::Q;
using ui::S;
using ui::SetTexts;
using ui::Tr;

}  // namespace

// The groups are built first because they create the widgets that the closing Show writes to.
// Until Fill names a driver, the dialog shows the form's initial values and the update button does
// nothing.
TfrmLPCConfiguration::TfrmLPCConfiguration(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Tr("NELVO hardware configuration"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  QMenu* file = menu->addMenu(Tr("File"));
  connect(file->addAction(Tr("Restore NELVO default values")), &QAction::triggered, this,
          [this] { SetDefaultValues(); });
  connect(file->addAction(Tr("Close")), &QAction::triggered, this, [this] { close(); });
  layout->setMenuBar(menu);
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(BuildManualGroup());
  left->addWidget(BuildResolutionGroup());
  left->addWidget(ui::ManualFeedGroup(this, Image2));
  auto* right = new QVBoxLayout;
  right->addWidget(BuildAutomaticGroup());
  right->addWidget(BuildSpindleGroup());
  right->addWidget(BuildFeedRateGroup());
  right->addWidget(BuildHardwareGroup());
  right->addWidget(BuildTimeoutGroup());
  right->addStretch();
  columns->addLayout(left);
  columns->addLayout(right);
  layout->addLayout(columns);
  auto* buttons = new QHBoxLayout;
  btnUpdateController = new QPushButton(Tr("Update Controller"), this);
  btnSetDefaultValues = new QPushButton(Tr("Set default values"), this);
  btnClose = new QPushButton(Tr("Close"), this);
  for (auto* b : {btnUpdateController, btnSetDefaultValues, btnClose}) {
    // Push buttons in a QDialog are auto-default, so without this the Enter key in an edit would
    // click one of them.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  layout->addLayout(buttons);
  layout->addWidget(new QStatusBar(this));
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a dialog border
  connect(btnUpdateController, &QPushButton::clicked, this, [this] { btnUpdateControllerClick(); });
  connect(btnSetDefaultValues, &QPushButton::clicked, this, [this] { SetDefaultValues(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
  Show(mForm);
}

// Like the other group builders, it makes the box without a parent; the dialog takes ownership
// once the column layouts are added to its main layout.
QWidget* TfrmLPCConfiguration::BuildManualGroup() {
  auto* group = new QGroupBox(Tr("Manual mode movement mode settings"));
  auto* grid = new QGridLayout(group);
  ui::AddManualFeedEdits(grid, edA1, edA2, edVMin, edVMax);
  return group;
}

QWidget* TfrmLPCConfiguration::BuildResolutionGroup() {
  auto* group = new QGroupBox(Tr("Axis Resolution"));
  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel(Tr("Resolution"), group), 0, 1);
  grid->addWidget(new QLabel(Tr("Numerator"), group), 0, 3);
  grid->addWidget(new QLabel(Tr("Denominator"), group), 0, 4);
  constexpr std::array<const char*, 4> names{"X-Axis:", "Y-Axis:", "Z-Axis:", "A-Axis:"};
  for (int i = 0; i < 4; ++i) {
    edResolution[i] = AddEdit(grid, i + 1, 0, Tr(names[i]), "[mm/step]",
                              i == 0 ? TKeyFilter::PosFloat : TKeyFilter::Float);
    edNum[i] = AddEdit(grid, i + 1, 2, {}, {}, TKeyFilter::PosInt);
    edDenom[i] = AddEdit(grid, i + 1, 3, {}, "[1]", TKeyFilter::PosInt);
    for (QLineEdit* gear : {edNum[i], edDenom[i]}) {
      // textChanged also fires on setText, unlike textEdited, so GearChanged has to tell the
      // code's own writes apart by mShowing.
      connect(gear, &QLineEdit::textChanged, this, [this] { GearChanged(); });
    }
  }
  edMaxFeed = AddEdit(grid, 5, 0, Tr("Maximum feed:"), "[mm/min]", TKeyFilter::SignedInt);
  return group;
}

QWidget* TfrmLPCConfiguration::BuildAutomaticGroup() {
  auto* group = new QGroupBox(Tr("Automatic mode movement settings"));
  auto* grid = new QGridLayout(group);
  eda1 = AddEdit(grid, 0, 0, "a1:", "[mm/s2]", TKeyFilter::Word);
  eda1->setToolTip(Tr("Accelleration in automatic mode"));
  eda2 = AddEdit(grid, 1, 0, "a2:", "[mm/s2]", TKeyFilter::SignedInt);
  eda2->setToolTip(Tr("Deaccelleration in automatic mode"));
  edG00Feed = AddEdit(grid, 2, 0, Tr("G00-feed:"), "[mm/min]", TKeyFilter::Word);
  return group;
}

QWidget* TfrmLPCConfiguration::BuildSpindleGroup() {
  auto* group = new QGroupBox(Tr("Spindle settings"));
  auto* grid = new QGridLayout(group);
  edMaxSpindleSpeed = AddEdit(grid, 0, 0, Tr("Maximum speed:"), "[U/min]", TKeyFilter::SignedInt);
  edSpeedOverride = AddEdit(grid, 1, 0, Tr("Override:"), "[%]", TKeyFilter::Float);
  return group;
}

QWidget* TfrmLPCConfiguration::BuildFeedRateGroup() {
  auto* group = new QGroupBox(Tr("Feed rate parameters on pause / run"));
  auto* grid = new QGridLayout(group);
  edFeedRatedvdtUp = AddEdit(grid, 0, 0, "dv/dt Up:", "[mm/s2]", TKeyFilter::Word);
  edFeedRatedvdtDn = AddEdit(grid, 1, 0, "dv/dt Dn:", "[mm/s2]", TKeyFilter::Word);
  edFeedRateTSample = AddEdit(grid, 2, 0, "T-Sample:", "[ms]", TKeyFilter::Word);
  return group;
}

QWidget* TfrmLPCConfiguration::BuildHardwareGroup() {
  auto* group = new QGroupBox(Tr("Hardware IO"));
  auto* box = new QVBoxLayout(group);
  chkEnableActiveHigh = new QCheckBox(Tr("Enable output active high"), group);
  box->addWidget(chkEnableActiveHigh);
  return group;
}

QWidget* TfrmLPCConfiguration::BuildTimeoutGroup() {
  using F = TLpcConfigurationForm;
  auto* group = new QGroupBox(Tr("Timeout settings"));
  auto* grid = new QGridLayout(group);
  sbApplicationTimeout = Bar(group, F::kApplicationTimeoutMin, F::kApplicationTimeoutMax, 100);
  lblApplicationTimeout = new QLabel(group);
  sbCursortimeout = Bar(group, F::kCursorTimeoutMin, F::kCursorTimeoutMax, 1);
  lblCursorTimeout = new QLabel(group);
  grid->addWidget(new QLabel(Tr("Appliation timeout:"), group), 0, 0);
  grid->addWidget(sbApplicationTimeout, 0, 1);
  grid->addWidget(lblApplicationTimeout, 0, 2);
  grid->addWidget(new QLabel(Tr("Cursor timeout:"), group), 1, 0);
  grid->addWidget(sbCursortimeout, 1, 1);
  grid->addWidget(lblCursorTimeout, 1, 2);
  chkPauseOnApplicationTimeout =
      new QCheckBox(Tr("PAUSE on application timeout (off = HALT))"), group);
  grid->addWidget(chkPauseOnApplicationTimeout, 2, 0, 1, 3);
  // The label follows every move, but the stored time-out follows only the operator's. With 100 ms
  // stored the bar can go no lower than 500, and without the test merely showing the form would
  // turn the 100 into 500.
  connect(sbApplicationTimeout, &QScrollBar::valueChanged, this, [this](int ms) {
    lblApplicationTimeout->setText(QString::number(ms) + " ms");
    if (!mShowing) {
      mForm.applicationTimeout = ms;
    }
  });
  // Nothing is stored here: Form reads the position when it is needed, and the conversion to
  // milliseconds waits until the apply.
  connect(sbCursortimeout, &QScrollBar::valueChanged, this, [this](int position) {
    lblCursorTimeout->setText(QString::number(position * 100) + " ms");
  });
  return group;
}

// Writes the whole form to the widgets with mShowing set, so neither GearChanged nor the time-out
// bar writes back from a half-filled dialog. This also lets a resolution differ from its gear
// ratio, as it does after the defaults are set.
void TfrmLPCConfiguration::Show(const TLpcConfigurationForm& f) {
  mShowing = true;
  SetTexts(edA1, f.manual.a1);
  SetTexts(edA2, f.manual.a2);
  SetTexts(edVMin, f.manual.vMin);
  SetTexts(edVMax, f.manual.vMax);
  SetTexts(edNum, f.numerator);
  SetTexts(edDenom, f.denominator);
  SetTexts(edResolution, f.resolution);  // after the gears, which show theirs
  edMaxFeed->setText(Q(f.maxFeed));
  eda1->setText(Q(f.autoA1));
  eda2->setText(Q(f.autoA2));
  edG00Feed->setText(Q(f.g00Feed));
  edMaxSpindleSpeed->setText(Q(f.maxSpindleSpeed));
  edSpeedOverride->setText(Q(f.speedOverride));
  edFeedRatedvdtUp->setText(Q(f.dvUp));
  edFeedRatedvdtDn->setText(Q(f.dvDn));
  edFeedRateTSample->setText(Q(f.tSample));
  chkEnableActiveHigh->setChecked(f.enableActiveHigh);
  chkPauseOnApplicationTimeout->setChecked(f.pauseOnApplicationTimeout);
  sbApplicationTimeout->setValue(f.applicationTimeoutBar);
  // Qt emits valueChanged only when the value really changes. A bar already at 500 stays silent
  // when set to 500, so the label is written here as well.
  lblApplicationTimeout->setText(QString::number(sbApplicationTimeout->value()) + " ms");
  sbCursortimeout->setValue(f.cursorTimeoutBar);
  lblCursorTimeout->setText(QString::number(sbCursortimeout->value() * 100) + " ms");
  mShowing = false;
}

// Brings mForm up to date from the widgets and returns a copy of it, so changes to the result do
// not reach mForm. The time-out to be stored is not read here: the bar may show a clamped value,
// and the bar's own handler has already noted any move by the operator.
TLpcConfigurationForm TfrmLPCConfiguration::Form() {
  TLpcConfigurationForm& f = mForm;
  GetTexts(edA1, f.manual.a1);
  GetTexts(edA2, f.manual.a2);
  GetTexts(edVMin, f.manual.vMin);
  GetTexts(edVMax, f.manual.vMax);
  GetTexts(edResolution, f.resolution);
  GetTexts(edNum, f.numerator);
  GetTexts(edDenom, f.denominator);
  f.maxFeed = S(edMaxFeed);
  f.autoA1 = S(eda1);
  f.autoA2 = S(eda2);
  f.g00Feed = S(edG00Feed);
  f.maxSpindleSpeed = S(edMaxSpindleSpeed);
  f.speedOverride = S(edSpeedOverride);
  f.dvUp = S(edFeedRatedvdtUp);
  f.dvDn = S(edFeedRatedvdtDn);
  f.tSample = S(edFeedRateTSample);
  f.enableActiveHigh = chkEnableActiveHigh->isChecked();
  f.pauseOnApplicationTimeout = chkPauseOnApplicationTimeout->isChecked();
  f.applicationTimeoutBar = sbApplicationTimeout->value();
  f.cursorTimeoutBar = sbCursortimeout->value();
  return f;
}

// Keeps a pointer to the driver for the update button, so the driver must outlive its use here.
// Edits not yet applied are replaced by the driver's values.
void TfrmLPCConfiguration::Fill(TLPCController& controller) {
  mController = &controller;
  mForm = FillLpcConfigurationForm(controller);
  Show(mForm);
}

void TfrmLPCConfiguration::Show() {
  // Runs the dialog modally: the call returns only when it is closed or hidden.
  exec();
}

void TfrmLPCConfiguration::Hide() {
  hide();
}

void TfrmLPCConfiguration::SetApplicationTimeOut(int ms) {
  // Reads the widgets first; otherwise Show would put back the older texts of mForm over what the
  // operator has typed.
  Form();
  mForm.SetApplicationTimeOut(ms);
  Show(mForm);
}

void TfrmLPCConfiguration::SetDefaultValues() {
  // The gears and the pause box are not among the defaults, so their current state has to be taken
  // from the widgets before the redraw.
  Form();
  mForm.SetDefaultValues();
  Show(mForm);
}

// Corrects the gears and recomputes the resolutions on each keystroke. Clearing a numerator beside
// a denominator of 10 puts "1" into the edit at once and makes the resolution "0.1". All four axes
// are worked out again, so a resolution typed by hand lasts only until the next gear edit.
void TfrmLPCConfiguration::GearChanged() {
  if (mShowing) {
    return;
  }
  // Only the gears and their resolutions: the edit being typed in keeps its caret.
  TLpcConfigurationForm gears = Form();
  gears.NormalizeGears();
  // The setText calls below raise textChanged again; with the flag set, those nested calls return
  // at once instead of reading a half-updated dialog.
  mShowing = true;
  for (int i = 0; i < 4; ++i) {
    for (auto [edit, text] :
         {std::pair{edNum[i], &gears.numerator[i]}, std::pair{edDenom[i], &gears.denominator[i]},
          std::pair{edResolution[i], &gears.resolution[i]}}) {
      // Rewriting an equal text would still move the caret to its end, so only texts that differ
      // are set.
      if (S(edit) != *text) {
        edit->setText(Q(*text));
      }
    }
  }
  mShowing = false;
}

void TfrmLPCConfiguration::btnUpdateControllerClick() {
  if (!mController) {
    return;
  }
  // mForm may be older than the widgets, since most edits do not write to it as they change.
  Form();
  // The result is not needed, as a failed store has already been reported by then.
  UpdateLpcController(mForm, *mController);
  // The update may have replaced a zero resolution by "0.02" in the form, and the edits have to
  // show what was applied.
  Show(mForm);
}

// The dialog is made without a parent widget, so the returned pointer is its sole owner.
std::unique_ptr<TLPCConfigurationDialog> MakeLPCConfigurationDialog() {
  return std::make_unique<TfrmLPCConfiguration>();
}

}  // namespace nelvo::machine
