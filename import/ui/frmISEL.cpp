/*
 * Puts the ISEL import options into the shared converter dialog and passes the operator's actions
 * to a TIselDialogModel, which holds the settings, names and texts. The constructor fills the
 * controls from the model before it connects them. The check box and the decimal point reach the
 * model as they change, while the line increment is read just before a conversion, on closing and
 * in the destructor. Without a model the option controls are not built, so the handlers test
 * mModel first.
 */
#include "import/ui/frmISEL.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "import/ui/QtText.h"
#include "panels/ui/controls/LongEdit.h"

namespace nelvo::import {

namespace {

constexpr TConverterFrameTexts cIselTexts{
    "Nelvo ISEL file import",       "Input ISEL file:", "Output filename of G-Code-file:",
    "specify name for output file", "Close and open",   "btnCancel",
    "&Open excellon file"};

// A form control that never shows.
template <typename Widget>
void AddHidden(QWidget* parent, const char* name, const char* caption) {
  auto* widget = new Widget(Tr(caption), parent);
  widget->setObjectName(name);
  widget->hide();
}

}  // namespace

TfrmISEL::TfrmISEL(FileChooser* chooser, QWidget* parent, TWrittenOutputs* outputs)
    : TConverterDialog(cIselTexts, chooser, parent) {
  // The model is made inside Guarded; if that fails mModel stays null and the constructor stops
  // before a control reads from it.
  Guarded([this, outputs] { mModel = std::make_unique<TIselDialogModel>(outputs); });
  if (!mModel) {
    return;
  }
  QVBoxLayout* panel = OptionPanel();
  mAddLineNumber = new QCheckBox(Tr("Add line number"), this);
  mAddLineNumber->setObjectName("chkAddLineNumber");
  mAddLineNumber->setChecked(mModel->AddLineNumber());
  panel->addWidget(mAddLineNumber);
  panel->addWidget(new QLabel(Tr("Line increment:"), this));
  mLineNumberIncrement = new panels::TLongEdit(this);
  mLineNumberIncrement->setObjectName("edLineNumberIncrement");
  mLineNumberIncrement->SetMinValue(static_cast<int32_t>(kIselLineIncrementRange.min));
  mLineNumberIncrement->SetMaxValue(static_cast<int32_t>(kIselLineIncrementRange.max));
  mLineNumberIncrement->SetValue(mModel->LineNumberIncrement());
  panel->addWidget(mLineNumberIncrement);
  panel->addWidget(new QLabel(Tr("Decimal point:"), this));
  mDecimalPoint = new QComboBox(this);
  mDecimalPoint->setObjectName("cbDecimalPoint");
  for (const std::string& point : mModel->DecimalPoints()) {
    mDecimalPoint->addItem(Q(point));
  }
  mDecimalPoint->setCurrentIndex(mModel->DecimalPointIdx());
  panel->addWidget(mDecimalPoint);
  AddHidden<QCheckBox>(this, "chkLoadToolFileAfterConversion",
                       "Load tool definition after convesion");
  AddHidden<QCheckBox>(this, "chkMirrorX", "MirrorX");
  AddHidden<QCheckBox>(this, "chkMirrorY", "MirrorY");
  InfoButton()->hide();
  panel->addStretch(1);

  ShowNames(mModel->InFileName(), mModel->OutFileName());
  ShowInput(mModel->InFile());
  ShowInfo(mModel->Info());
  // Set after ShowInfo, so the lines the model already holds are shown once and later ones are
  // appended.
  mModel->SetInfoListener([this](const std::string& line) { AddInfo(line); });

  connect(mAddLineNumber, &QCheckBox::clicked, this,
          [this](bool on) { Guarded([&] { mModel->SetAddLineNumber(on); }); });
  // Connected after addItem and setCurrentIndex above, which would otherwise send index changes
  // back to the model while the list is being filled.
  connect(mDecimalPoint, &QComboBox::currentIndexChanged, this,
          [this](int index) { Guarded([&] { mModel->SetDecimalPointIdx(index); }); });
  FixAndCentre(QSize(960, 640).expandedTo(minimumSizeHint()));
}

TfrmISEL::~TfrmISEL() {
  DetachHandlers();
  if (mModel) {
    Guarded([this] {
      readIncrement();
      // Released here and not as a member, so the model goes after the last increment is stored
      // and while still inside Guarded.
      mModel.reset();
    });
  }
}

// The increment field has no change handler, so a new use of the setting must call this first. It
// needs a model and the field, which the constructor makes together.
void TfrmISEL::readIncrement() {
  mModel->SetLineNumberIncrement(mLineNumberIncrement->Value());
}

void TfrmISEL::ChooseInput() {
  if (!mModel) {
    return;
  }
  ChooseInputWith(*mModel);
}

void TfrmISEL::InputTyped() {
  if (mModel) {
    TypeInputWith(*mModel);
  }
}

void TfrmISEL::ChooseOutput() {
  if (mModel) {
    ChooseOutputWith(*mModel);
  }
}

void TfrmISEL::Convert() {
  if (!mModel) {
    return;
  }
  readIncrement();
  ConvertWith(*mModel);
}

void TfrmISEL::CloseAndOpen() {
  if (mModel) {
    readIncrement();
    mModel->CloseAndOpen();
  }
  // Closes with OK even when there is no model to pass the request to.
  accept();
}

}  // namespace nelvo::import
