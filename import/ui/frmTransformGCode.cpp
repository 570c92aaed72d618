/*
 * Adapts the shared converter dialog to shift and turn a G-code program, with a
 * TTransformDialogModel doing the work. buildOptions rearranges the inherited buttons and menus
 * and adds offsets and rotation, then fillFromModel shows the stored state. A rotation click and
 * an edit of the input text go to the model at once; offsets and the output name are collected by
 * readControls, which must run before a transform or a close with OK. mShowing marks the times
 * when the dialog itself fills the input memo.
 */
#include "import/ui/frmTransformGCode.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "import/ui/OptionRows.h"
#include "import/ui/QtText.h"

namespace nelvo::import {

namespace {

constexpr TConverterFrameTexts cTransformTexts{"Transform G-Code-File",
                                               "Input G-G-Code file",
                                               "Output filename of G-Code-file:",
                                               "specify name for output file",
                                               "Close and open",
                                               "btnCancel",
                                               "&Open G-Code file"};

// The position is the button id: 0 is +90°, 1 is -90° and 2 is 180°. It must agree with
// RotationFromIndex and with the rotation's numeric value, which fillFromModel uses to find the
// button.
constexpr const char* cRotationItems[kRotationCount] = {"+90°", "-90°", "180°"};

}  // namespace

TfrmTransformGCode::TfrmTransformGCode(FileChooser* chooser, QWidget* parent,
                                       TWrittenOutputs* outputs)
    : TConverterDialog(cTransformTexts, chooser, parent) {
  setObjectName("frmTransformGCode");
  // A sizeable window, unlike the converters.
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  Guarded([this, outputs] { mModel = std::make_unique<TTransformDialogModel>(outputs); });
  // Runs even without a model, since the controls and handlers must exist either way; the handlers
  // test mModel themselves.
  buildOptions();
  if (mModel) {
    // Comes before the two text connections below, so showing the stored names and text does not
    // count as typing.
    fillFromModel();
    mModel->SetInfoListener([this](const std::string& line) { AddInfo(line); });
  }
  // Fires on every change of the name, so the model follows while the operator is still typing.
  connect(meInFileName(), &QLineEdit::textChanged, this,
          [this] { Guarded([this] { inFileNameChanged(); }); });
  connect(InFileMemo(), &QPlainTextEdit::textChanged, this, [this] {
    if (!mShowing && mModel) {
      Guarded([this] { mModel->EditInFile(MemoLines(*InFileMemo())); });
    }
  });
  resize(QSize(960, 640).expandedTo(minimumSizeHint()));
}

TfrmTransformGCode::~TfrmTransformGCode() {
  // The settings are not written here, so a cancelled dialog leaves the stored ones alone.
  DetachHandlers();
}

void TfrmTransformGCode::buildOptions() {
  // The frame's own convert items give way to the transform's.
  OpenItem()->setVisible(false);
  ConvertItem()->setVisible(false);
  CancelItem()->setVisible(false);
  InfoMenu()->menuAction()->setVisible(false);
  InfoButton()->hide();
  ConvertButton()->setText(Tr("Transform"));
  ConvertButton()->setObjectName("btnTransform");
  QPushButton* transformButton = NewButton(this, "btnTransformAndClose", "Transform and close");
  // The buttons in the order an operator goes through them.
  auto* cancel = findChild<QPushButton*>("btnCancel");
  QGridLayout* grid = ButtonGrid();
  for (QWidget* button :
       {static_cast<QWidget*>(ConvertButton()), static_cast<QWidget*>(CloseAndOpenButton()),
        static_cast<QWidget*>(cancel)}) {
    // The three buttons leave their old cells first, then share a two by two grid with the new
    // one.
    grid->removeWidget(button);
  }
  grid->addWidget(ConvertButton(), 0, 0);
  grid->addWidget(transformButton, 0, 1);
  grid->addWidget(CloseAndOpenButton(), 1, 0);
  grid->addWidget(cancel, 1, 1);

  QMenu* file = FileMenu();
  QAction* save = file->addAction(Tr("Save output file wi"));
  save->setObjectName("mnuSaveOutputFile");
  QAction* closeAndOpen = file->addAction(Tr("Close and open"));
  closeAndOpen->setObjectName("mnuCloseAndOpen");
  QAction* transformItem = file->addAction(Tr("Transform and close"));
  transformItem->setObjectName("mnuTransformAndClose");

  auto* offsets = new QGridLayout;
  mOffsetX = AddFloatRow(*offsets, 0, "edOffsetX", "OffsetX:", this, "mm");
  mOffsetY = AddFloatRow(*offsets, 1, "edOffsetY", "OffsetY:", this, "mm");
  mOffsetZ = AddFloatRow(*offsets, 2, "edOffsetZ", "OffsetZ:", this, "mm");
  // Only this axis gets an explicit range, kOffsetAMin to kOffsetAMax.
  mOffsetA = AddFloatRow(*offsets, 3, "edOffsetA", "OffsettA", this, "mm",
                         TEditRange{kOffsetAMin, kOffsetAMax});
  for (panels::TFloatEdit* edit : {mOffsetX, mOffsetY, mOffsetZ, mOffsetA}) {
    edit->setFixedWidth(90);
  }
  OptionPanel()->addLayout(offsets);

  auto* group = new QGroupBox(Tr("Rotation"), this);
  group->setObjectName("grpRotation");
  auto* items = new QVBoxLayout(group);
  mRotation = new QButtonGroup(group);
  for (int i = 0; i < kRotationCount; ++i) {
    auto* item = new QRadioButton(Tr(cRotationItems[i]), group);
    item->setObjectName(QString("rbRotation%1").arg(i));
    mRotation->addButton(item, i);
    items->addWidget(item);
  }
  OptionPanel()->addWidget(group);
  OptionPanel()->addStretch(1);

  // idClicked comes from the operator's clicks and not from setChecked, so fillFromModel does not
  // trigger it.
  connect(mRotation, &QButtonGroup::idClicked, this, [this](int id) {
    Guarded([&] {
      if (mModel) {
        mModel->PickRotation(RotationFromIndex(id));
      }
    });
  });
  connect(transformButton, &QPushButton::clicked, this,
          [this] { Guarded([this] { transformAndClose(); }); });
  connect(transformItem, &QAction::triggered, this,
          [this] { Guarded([this] { transformAndClose(); }); });
  connect(closeAndOpen, &QAction::triggered, this, [this] { Guarded([this] { CloseAndOpen(); }); });
  connect(save, &QAction::triggered, this, [this] { Guarded([this] { saveOutputFile(); }); });
}

void TfrmTransformGCode::fillFromModel() {
  const core::TCVector& offsets = mModel->Offsets();
  mOffsetX->SetValue(offsets.x());
  mOffsetY->SetValue(offsets.y());
  mOffsetZ->SetValue(offsets.z());
  mOffsetA->SetValue(offsets.a());
  // button() gives null for an id that is not in the group, and then no rotation is marked.
  if (QAbstractButton* item = mRotation->button(static_cast<int>(mModel->Rotation()))) {
    item->setChecked(true);
  }
  ShowNames(mModel->InFileName(), mModel->OutFileName());
  showInput();
  ShowInfo(mModel->Info());
}

std::string TfrmTransformGCode::OutputFileName() const {
  return meOutfilename()->text().toStdString();
}

// Needs a model. The rotation is not read here, because each click has already stored it through
// PickRotation.
void TfrmTransformGCode::readControls() {
  mModel->SetOffsets(
      core::TCVector(mOffsetX->Value(), mOffsetY->Value(), mOffsetZ->Value(), mOffsetA->Value()));
  // Shows the A offset as the model now holds it, so field and model agree even if SetOffsets
  // changed the value.
  mOffsetA->SetValue(mModel->Offsets().a());
  mModel->SetOutFileName(OutputFileName());
}

void TfrmTransformGCode::inFileNameChanged() {
  // The name the model holds already is shown: the dialog wrote it itself.
  const std::string name = meInFileName()->text().toStdString();
  if (!mModel || name == mModel->InFileName()) {
    return;
  }
  mModel->SetInFileName(name);
  showInput();
  // A new input name can change the output text the model holds, so that memo is refreshed as
  // well.
  ShowOutput(mModel->OutFile());
}

void TfrmTransformGCode::showInput() {
  // Filling the memo emits textChanged; the flag stops that handler from passing the model's own
  // text back through EditInFile.
  mShowing = true;
  ShowInput(mModel->InFile());
  mShowing = false;
}

void TfrmTransformGCode::ChooseInput() {
  if (mModel) {
    // Set around the whole choice, because the memo may be filled inside ChooseInputWith.
    mShowing = true;
    ChooseInputWith(*mModel);
    mShowing = false;
    ShowOutput(mModel->OutFile());
  }
}

void TfrmTransformGCode::ChooseOutput() {
  if (mModel) {
    ChooseOutputWith(*mModel);
  }
}

void TfrmTransformGCode::Convert() {
  if (!mModel) {
    return;
  }
  // The model works from its own values, so the fields must be read before Transform. Output text
  // and names are then shown again from the model.
  readControls();
  mModel->Transform();
  ShowOutput(mModel->OutFile());
  ShowNames(mModel->InFileName(), mModel->OutFileName());
}

void TfrmTransformGCode::transformAndClose() {
  if (!mModel) {
    return;
  }
  readControls();
  const bool done = mModel->TransformAndClose();
  // The result is shown whether or not the transform succeeded, and the dialog closes only on
  // success; after a failure the operator can correct the input and try again.
  ShowOutput(mModel->OutFile());
  ShowNames(mModel->InFileName(), mModel->OutFileName());
  if (done) {
    accept();
  }
}

void TfrmTransformGCode::CloseAndOpen() {
  if (mModel) {
    readControls();
    mModel->CloseAndOpen();
  }
  // Unlike transformAndClose, this closes with OK without waiting for a result, and also when
  // there is no model.
  accept();
}

void TfrmTransformGCode::saveOutputFile() {
  if (!mModel) {
    return;
  }
  // Edits in the output memo have no change handler in this class, so they are handed over here;
  // without this the save would miss what was typed.
  mModel->EditOutFile(MemoLines(*OutFileMemo()));
  mModel->SaveOutputFile();
  ShowNames(mModel->InFileName(), mModel->OutFileName());
}

}  // namespace nelvo::import
