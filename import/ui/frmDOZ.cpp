/*
 * Drives a converter dialog whose settings live in a model. The constructor creates the model,
 * builds the option controls, fills them from the model and then connects the information
 * commands. From there on data runs the other way: a changed control calls handOver, which copies
 * the controls into the model's options and has the model pass them on. mFilling holds that path
 * shut while the code itself sets controls. If the model cannot be created, the dialog stays
 * without options and the overrides skip their work, though closing still works.
 */
#include "import/ui/frmDOZ.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "import/ui/OptionRows.h"
#include "import/ui/QtText.h"
#include "import/ui/dlgParams.h"
#include "import/ui/frmHelp.h"

namespace nelvo::import {

namespace {

constexpr TConverterFrameTexts cExcellonTexts{
    "Nelvo Excellon file import",   "Input Excellon file:", "Output filename of G-Code-file:",
    "specify name for output file", "Close and open",       "btnCancel",
    "&Open excellon file"};

}  // namespace

TfrmDOZ::TfrmDOZ(FileChooser* chooser, QWidget* parent, TWrittenOutputs* outputs)
    : TConverterDialog(cExcellonTexts, chooser, parent) {
  // A failure here is reported, not passed on; mModel and mParams then stay null, which is why
  // later methods test the model.
  Guarded([this, outputs] { mModel = std::make_unique<TExcellonDialogModel>(outputs); });
  if (!mModel) {
    return;
  }
  buildOptions();
  fillFromModel();
  ShowNames(mModel->InFileName(), mModel->OutFileName());
  ShowInput(mModel->InFile());
  ShowInfo(mModel->Info());
  mModel->SetInfoListener([this](const std::string& line) { AddInfo(line); });
  mParams = new TdlgParams(this);
  mParams->setWindowFlag(Qt::Window);
  mParams->setModal(false);
  mParams->hide();
  connect(InfoButton(), &QPushButton::clicked, this,
          [this] { Guarded([this] { toggleParameters(); }); });
  connect(ShowParametersItem(), &QAction::triggered, this,
          [this] { Guarded([this] { toggleParameters(); }); });
  connect(HelpItem(), &QAction::triggered, this, [this] { Guarded([this] { showHelp(); }); });
  // Each side is the larger of the two sizes: a hint of 1200 by 700 gives 1200 by 760.
  FixAndCentre(QSize(1180, 760).expandedTo(minimumSizeHint()));
}

TfrmDOZ::~TfrmDOZ() {
  DetachHandlers();
  if (mModel) {
    Guarded([this] {
      // The last values must be in the options before the model goes. If reading raises, the reset
      // is skipped and the model is destroyed with the members.
      readControls();
      mModel.reset();
    });
  }
}

void TfrmDOZ::buildOptions() {
  auto* columns = new QHBoxLayout;
  OptionPanel()->addLayout(columns, 1);
  auto* left = new QVBoxLayout;
  columns->addLayout(left);
  auto* grid = new QGridLayout;
  left->addLayout(grid);
  int row = 0;
  mEdits.offsettX = AddFloatRow(*grid, row++, "edOffsettX", "OffsetX:", this, "mm");
  mEdits.offsettY = AddFloatRow(*grid, row++, "edOffsettY", "OffsetY:", this, "mm");
  mEdits.offsettZ = AddFloatRow(*grid, row++, "edOffsettZ", "OffsetZ:", this, "mm");
  mEdits.zUp = AddFloatRow(*grid, row++, "edZUp", "zUp:", this, "mm", kExcellonLevelRange);
  mEdits.zDown = AddFloatRow(*grid, row++, "edzDown", "zDown:", this, "mm", kExcellonLevelRange);
  mEdits.scale = AddFloatRow(*grid, row++, "edScale", "Scale:", this, nullptr, kExcellonScaleRange);
  AddCaption(*grid, row, "Data format:", this);
  auto* digits = new QHBoxLayout;
  mLeftDigits = new panels::TLongEdit(this);
  mLeftDigits->setObjectName("edLeftDigits");
  mRightDigits = new panels::TLongEdit(this);
  mRightDigits->setObjectName("edRightDigits");
  for (panels::TLongEdit* edit : {mLeftDigits, mRightDigits}) {
    edit->SetMinValue(static_cast<int32_t>(kExcellonDigitsRange.min));
    edit->SetMaxValue(static_cast<int32_t>(kExcellonDigitsRange.max));
    edit->setFixedWidth(36);
  }
  digits->addWidget(mLeftDigits);
  digits->addWidget(new QLabel(":", this));
  digits->addWidget(mRightDigits);
  digits->addStretch(1);
  grid->addLayout(digits, row++, 1);
  mEdits.lineNumberIncrement = AddLongRow(*grid, row++, "edLineNumberIncrement", "Line increment:", this,
                                    kExcellonLineIncrementRange);
  mDrillFeed = AddLongRow(*grid, row++, "edDrillFeed", "Drill feed:", this, kExcellonDrillFeedRange,
                          "[mm/min]");
  AddCaption(*grid, row, "Decimal point:", this);
  mDecimalPoint = new QComboBox(this);
  mDecimalPoint->setObjectName("cbDecimalPoint");
  grid->addWidget(mDecimalPoint, row++, 1);

  auto* formats = new QGroupBox(Tr("Zeroes data format"), this);
  formats->setObjectName("rbZeroesDataFormat");
  auto* formatColumn = new QVBoxLayout(formats);
  mZeroesDataFormat = new QButtonGroup(this);
  int id = 0;
  for (const char* item : {"Leading and trailing zeroes kept", "Leading zeroes supressed",
                           "Trailing zeroes supressed"}) {
    auto* button = new QRadioButton(Tr(item), formats);
    formatColumn->addWidget(button);
    // The ids 0, 1 and 2 are cast to and from TZeroDataFormat, so the order of the texts above
    // must match that enum.
    mZeroesDataFormat->addButton(button, id++);
  }
  left->addWidget(formats);
  mEdits.addLineNumber = NewCheck(this, "chkAddLineNumber", "Add line number");
  mEnableG81 = NewCheck(this, "chkEnableG81", "Enable G79/81 drill code");
  mLoadToolFile =
      NewCheck(this, "chkLoadToolFileAfterConversion", "Load tool definition after convesion");
  mEdits.mirrorX = NewCheck(this, "chkMirrorX", "MirrorX");
  mEdits.mirrorY = NewCheck(this, "chkMirrorY", "MirrorY");
  for (QCheckBox* box : {mEdits.addLineNumber, mEnableG81, mLoadToolFile}) {
    left->addWidget(box);
  }
  mEdits.AddMirrors(*left);
  auto* hits = new QHBoxLayout;
  mHitCountLabel = new QLabel(this);
  mHitCountLabel->setObjectName("lblHitCount");
  // Room for the caption with a two-digit number and 4 pixels more, so the slider keeps its width
  // when the count changes between one and two digits.
  mHitCountLabel->setMinimumWidth(
      mHitCountLabel->fontMetrics().horizontalAdvance(Tr("Hit count:") + " 10") + 4);
  mHitCount = new QSlider(Qt::Horizontal, this);
  mHitCount->setObjectName("tbHitCount");
  mHitCount->setRange(static_cast<int>(kExcellonHitCountRange.min),
                      static_cast<int>(kExcellonHitCountRange.max));
  mHitCount->setTickPosition(QSlider::TicksBelow);
  hits->addWidget(mHitCountLabel);
  hits->addWidget(mHitCount, 1);
  left->addLayout(hits);
  left->addStretch(1);
  // Never shown, kept as the form has them.
  auto* edit1 = new QLineEdit(this);
  edit1->setObjectName("Edit1");
  edit1->hide();
  auto* button2 = new QPushButton(this);
  button2->setObjectName("Button2");
  button2->hide();

  auto* snippets = new QVBoxLayout;
  columns->addLayout(snippets);
  mEdits.AddSnippets(*snippets, this, "Code on startup:", 220);

  for (panels::TRightEdit* edit : std::initializer_list<panels::TRightEdit*>{
           mEdits.offsettX, mEdits.offsettY, mEdits.offsettZ, mEdits.zUp, mEdits.zDown, mEdits.scale, mDrillFeed}) {
    // These edits hand over when they are left, the digit edits below at each change of text.
    connect(edit, &panels::TRightEdit::exited, this, [this] { Guarded([this] { handOver(); }); });
  }
  for (panels::TLongEdit* edit : {mLeftDigits, mRightDigits}) {
    connect(edit, &QLineEdit::textChanged, this, [this] { Guarded([this] { handOver(); }); });
  }
  for (QCheckBox* box : {mEdits.addLineNumber, mEnableG81, mEdits.mirrorX, mEdits.mirrorY}) {
    // setChecked does not raise clicked, so filling the boxes stays silent. mLoadToolFile is not
    // connected; its state is taken by the next readControls.
    connect(box, &QCheckBox::clicked, this, [this] { Guarded([this] { handOver(); }); });
  }
  connect(mZeroesDataFormat, &QButtonGroup::idClicked, this,
          [this] { Guarded([this] { handOver(); }); });
  connect(mHitCount, &QSlider::valueChanged, this, [this](int value) {
    // The label follows each change, also while filling; only handOver is held back then.
    mHitCountLabel->setText(Tr("Hit count:") + " " + QString::number(value));
    Guarded([this] { handOver(); });
  });
  connect(mDecimalPoint, &QComboBox::currentIndexChanged, this, [this](int index) {
    // This path goes round handOver and readControls, so it needs its own test of mFilling.
    if (!mFilling) {
      Guarded([&] { mModel->SetDecimalPointIdx(index); });
    }
  });
}

void TfrmDOZ::fillFromModel() {
  // Slider, digit edits and combo box also signal changes made by code. Without the flag a
  // half-filled dialog would be read back over options not yet shown, as o refers to the model's
  // own options.
  mFilling = true;
  const TExcellonOptions& o = mModel->Options();
  mEdits.Fill(o);
  mDrillFeed->SetValue(o.drillFeed);
  mEnableG81->setChecked(o.enableG81);
  mHitCount->setValue(o.hitCount);
  // Set here as well, since the slider sends no signal if it already had the value; the number is
  // read back from the slider, which clamps to its range.
  mHitCountLabel->setText(Tr("Hit count:") + " " + QString::number(mHitCount->value()));
  if (QAbstractButton* format = mZeroesDataFormat->button(static_cast<int>(o.dataFormat))) {
    format->setChecked(true);
  }
  mLoadToolFile->setChecked(o.loadToolFileAfterConversion);
  for (const std::string& point : mModel->DecimalPoints()) {
    // The first entry moves the index from -1 to 0 and signals it; the flag keeps this from
    // replacing the model's choice, read below. Entries are appended, so a second call would list
    // them twice.
    mDecimalPoint->addItem(Q(point));
  }
  mDecimalPoint->setCurrentIndex(mModel->DecimalPointIdx());
  mLeftDigits->SetValue(o.leftDigits);
  mRightDigits->SetValue(o.rightDigits);
  mFilling = false;
}

void TfrmDOZ::showEvent(QShowEvent* event) {
  TConverterDialog::showEvent(event);
  if (mModel) {
    mFilling = true;
    // At each showing the digits come from the reader, not from the options. The flag stops the
    // left edit's change from handing over a new left value with an old right one.
    mLeftDigits->SetValue(mModel->Reader().LeftDigits());
    mRightDigits->SetValue(mModel->Reader().RightDigits());
    mFilling = false;
  }
}

void TfrmDOZ::readControls() {
  TExcellonOptions& o = mModel->Options();
  mEdits.Read(o);
  o.leftDigits = mLeftDigits->Value();
  o.rightDigits = mRightDigits->Value();
  const int format = mZeroesDataFormat->checkedId();
  // checkedId is -1 when no button is checked, as after a stored format without a button; that
  // counts as 0.
  o.dataFormat = static_cast<TExcellonFileReader::TZeroDataFormat>(format < 0 ? 0 : format);
  o.enableG81 = mEnableG81->isChecked();
  o.hitCount = mHitCount->value();
  o.drillFeed = mDrillFeed->Value();
  o.loadToolFileAfterConversion = mLoadToolFile->isChecked();
}

void TfrmDOZ::handOver() {
  if (mFilling || !mModel) {
    return;
  }
  readControls();
  mModel->HandOver();
}

void TfrmDOZ::ChooseInput() {
  if (!mModel) {
    return;
  }
  ChooseInputWith(*mModel);
}

void TfrmDOZ::ChooseOutput() {
  if (mModel) {
    ChooseOutputWith(*mModel);
  }
}

void TfrmDOZ::InputTyped() {
  if (mModel) {
    TypeInputWith(*mModel);
  }
}

void TfrmDOZ::Convert() {
  if (!mModel) {
    return;
  }
  // Takes in what no signal has handed over yet, such as mLoadToolFile.
  readControls();
  ConvertWith(*mModel);
}

void TfrmDOZ::CloseAndOpen() {
  if (mModel) {
    readControls();
    mModel->CloseAndOpen();
  }
  accept();
}

void TfrmDOZ::toggleParameters() {
  mParams->setVisible(!mParams->isVisible());
}

void TfrmDOZ::showHelp() {
  TfrmHelp help(this);
  help.exec();
}

}  // namespace nelvo::import
