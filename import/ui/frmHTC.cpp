/*
 * Drives a converter dialog for plot files whose pens can be switched on and off. Option values
 * stay in their controls until readControls copies them, before a conversion and in the
 * destructor; user feed and tool change also reach the model at the click. The pen tree mirrors
 * the model's pen rows by index, so taking or converting an input rebuilds it. mShowingInput marks
 * memo text set by code, so that it is not written back as an edit.
 */
#include "import/ui/frmHTC.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "import/ui/OptionRows.h"
#include "import/ui/QtText.h"
#include "import/ui/dlgParams.h"
#include "import/ui/frmHelp.h"

namespace nelvo::import {

namespace {

constexpr TConverterFrameTexts cHpglTexts{
    "Nelvo HPGL import",   "Input HPGL file:",    "Output filename of G-Code-file:",
    "specify output file", "Close and open file", "btnLoadFile",
    "Open hpgl-file"};

// cPenRole holds an entry's index in PenRows(), which togglePen reads back; the image number has a
// role of its own so that neither overwrites the other.
constexpr int cPenRole = Qt::UserRole;
constexpr int cImageRole = Qt::UserRole + 1;

// Image 2 an enabled pen, image 1 a disabled one.
QIcon PenImage(int image) {
  QPixmap pixmap(14, 14);
  // A new pixmap has undefined content, so the area around the drawing must be cleared.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  if (image == 2) {
    p.setBrush(QColor(0, 160, 0));
    p.setPen(QColor(0, 90, 0));
    p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
  } else {
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawLine(3, 3, 11, 11);
    p.drawLine(11, 3, 3, 11);
  }
  return QIcon(pixmap);
}

}  // namespace

TfrmHTC::TfrmHTC(FileChooser* chooser, QWidget* parent, TWrittenOutputs* outputs)
    : TConverterDialog(cHpglTexts, chooser, parent) {
  Guarded([this, outputs] { mModel = std::make_unique<THpglDialogModel>(outputs); });
  // The information menu and its items belong to the Excellon dialog.
  InfoMenu()->menuAction()->setVisible(false);
  ShowParametersItem()->setVisible(false);
  HelpItem()->setVisible(false);
  InfoButton()->hide();
  QAction* closeAndOpen = FileMenu()->addAction(Tr("Close and open file"));
  closeAndOpen->setObjectName("CloseAndOpen1");
  // Connected ahead of the model check below, so the dialog can be cancelled even if the model
  // could not be created.
  connect(CancelItem(), &QAction::triggered, this, &QDialog::reject);
  connect(ShowParametersItem(), &QAction::triggered, this, [this] {
    Guarded([this] {
      TdlgParams params(this);
      params.exec();
    });
  });
  connect(HelpItem(), &QAction::triggered, this, [this] {
    Guarded([this] {
      TfrmHelp help(this);
      help.exec();
    });
  });
  InFileMemo()->setReadOnly(true);
  OutFileMemo()->setReadOnly(true);
  // Without a model there are no option controls and mPens stays null; the overrides test mModel
  // for this reason.
  if (!mModel) {
    return;
  }
  buildOptions();
  fillFromModel();
  ShowNames(mModel->InFileName(), mModel->OutFileName());
  mShowingInput = true;
  ShowInput(mModel->InFile());
  mShowingInput = false;
  fillPenTree();
  ShowInfo(mModel->Info());
  mModel->SetInfoListener([this](const std::string& line) { AddInfo(line); });
  connect(InFileMemo(), &QPlainTextEdit::textChanged, this, [this] {
    // Showing a file is no edit; only the operator's changes are written back.
    if (!mShowingInput) {
      Guarded([this] { mModel->EditInput(MemoLines(*InFileMemo())); });
    }
  });
  FixAndCentre(QSize(cClientWidth, cClientHeight));
}

TfrmHTC::~TfrmHTC() {
  DetachHandlers();
  if (mModel) {
    Guarded([this] {
      // The order matters: the controls go into the options, Finish runs after that, and only then
      // is the model released. If a step raises, the rest is skipped and the model goes with the
      // members.
      readControls();
      mPens->clear();
      mModel->Finish();
      mModel.reset();
    });
  }
}

void TfrmHTC::buildOptions() {
  auto* columns = new QHBoxLayout;
  OptionPanel()->addLayout(columns, 1);
  auto* left = new QVBoxLayout;
  columns->addLayout(left);
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(3);
  left->addLayout(grid);
  int row = 0;
  mEdits.offsettX = AddFloatRow(*grid, row++, "edOffsettX", "OffsettX:", this, "mm");
  mEdits.offsettY = AddFloatRow(*grid, row++, "edOffsettY", "OffsettY:", this, "mm");
  mEdits.offsettZ = AddFloatRow(*grid, row++, "edOffsettZ", "OffsettZ:", this, "mm");
  mEdits.zUp = AddFloatRow(*grid, row++, "edZup", "zUp:", this, "mm");
  mEdits.zDown = AddFloatRow(*grid, row++, "edZDown", "zDown:", this, "mm");
  mEdits.scale = AddFloatRow(*grid, row++, "edScale", "Scale:", this, "1");
  mDeviceUnits = AddFloatRow(*grid, row++, "edDeviceUnits", "Device units:", this, "1/inch",
                             kDeviceUnitsRange);
  mEdits.lineNumberIncrement = AddLongRow(*grid, row++, "edLineNumberIncrement", "Line increment:", this,
                                    kLineIncrementRange);
  // The row serves three times, for the edit, its caption in column 0 and its unit in column 2,
  // and is advanced with the last. The labels are looked up so that updateFeedDisplay can disable
  // them with the edits.
  mFeedXY = AddLongRow(*grid, row, "edFeedXY", "Feed XY:", this, kFeedRange, "mm/min");
  mFeedXYLabel = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
  mFeedXYUnit = qobject_cast<QLabel*>(grid->itemAtPosition(row++, 2)->widget());
  mFeedzDown = AddLongRow(*grid, row, "edFeedzDown", "Feed zDown:", this, kFeedRange, "mm/min");
  mFeedzDownLabel = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
  mFeedzDownUnit = qobject_cast<QLabel*>(grid->itemAtPosition(row++, 2)->widget());
  // The third of the panel's unit labels, with no function.
  grid->addWidget(new QLabel(Tr("mm"), this), row++, 2);
  const THpglOptions& o = mModel->Options();
  mEdits.addLineNumber = NewCheck(this, "chkAddLineNumber", "Add line number", true);
  // The state given to this and the next two boxes lasts only until fillFromModel sets them from
  // the options.
  mCreateToolCommand = NewCheck(this, "chkCreateToolCommand", "Create tool change command", true);
  mUserFeed = NewCheck(this, "chkUserFeed", "Create user feed", true);
  mCreateOptimizedPathVersion =
      NewCheck(this, "chkCreateOptimizedPathVersion", "Create file with optimized path", false);
  // Hidden and in no layout, yet filled and read like the others, so the option keeps its value
  // through readControls.
  mCreateOptimizedPathVersion->hide();
  mEdits.mirrorX = NewCheck(this, "chkMirrorX", "MirrorX", o.mirrorX);
  mEdits.mirrorY = NewCheck(this, "chkMirrorY", "MirrorY", o.mirrorY);
  for (QCheckBox* box : {mEdits.addLineNumber, mCreateToolCommand, mUserFeed}) {
    left->addWidget(box);
  }
  mEdits.AddMirrors(*left);
  left->addStretch(1);

  auto* right = new QVBoxLayout;
  columns->addLayout(right);
  right->addWidget(new QLabel(Tr("Enabled pens:"), this));
  mPens = new QTreeWidget(this);
  mPens->setObjectName("trPens");
  mPens->setHeaderHidden(true);
  mPens->setRootIsDecorated(false);
  mPens->setSelectionMode(QAbstractItemView::ExtendedSelection);
  mPens->setToolTip(Tr("Doubleclick item to enable or disable pen"));
  mPens->setFixedWidth(170);
  mPens->setMinimumHeight(60);
  right->addWidget(mPens, 1);
  mEdits.AddSnippets(*right, this, "Code at start of file:", 170);

  connect(mUserFeed, &QCheckBox::clicked, this, [this](bool on) {
    Guarded([&] {
      // The model is told first, because updateFeedDisplay asks it whether the feed edits are
      // enabled.
      mModel->SetUserFeed(on);
      updateFeedDisplay();
    });
  });
  connect(mCreateToolCommand, &QCheckBox::clicked, this,
          [this](bool on) { Guarded([&] { mModel->SetCreateToolCommand(on); }); });
  connect(mPens, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { Guarded([&] { togglePen(item); }); });
}

void TfrmHTC::fillFromModel() {
  const THpglOptions& o = mModel->Options();
  mEdits.Fill(o);
  mFeedXY->SetValue(o.feedXY);
  mFeedzDown->SetValue(o.feedzDown);
  mDeviceUnits->SetValue(o.deviceUnits);
  mCreateToolCommand->setChecked(o.createToolCommand);
  mUserFeed->setChecked(o.userFeed);
  mCreateOptimizedPathVersion->setChecked(o.createOptimizedPathVersion);
  // Needed here, since setChecked does not raise clicked and so the handler that updates the feed
  // edits does not run.
  updateFeedDisplay();
}

void TfrmHTC::updateFeedDisplay() {
  const bool on = mModel->FeedEditsEnabled();
  for (QWidget* w : std::initializer_list<QWidget*>{mFeedXY, mFeedzDown, mFeedXYLabel, mFeedXYUnit,
                                                    mFeedzDownLabel, mFeedzDownUnit}) {
    // qobject_cast leaves a label null when the cell holds another kind of widget.
    if (w != nullptr) {
      w->setEnabled(on);
    }
  }
}

void TfrmHTC::readControls() {
  THpglOptions& o = mModel->Options();
  mEdits.Read(o);
  o.deviceUnits = mDeviceUnits->Value();
  o.feedXY = mFeedXY->Value();
  o.feedzDown = mFeedzDown->Value();
  o.createToolCommand = mCreateToolCommand->isChecked();
  o.userFeed = mUserFeed->isChecked();
  o.createOptimizedPathVersion = mCreateOptimizedPathVersion->isChecked();
}

void TfrmHTC::fillPenTree() {
  // clear deletes the old entries; the new ones are owned by the tree they are created in.
  mPens->clear();
  const std::vector<THpglPenRow>& rows = mModel->PenRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    auto* item = new QTreeWidgetItem(mPens, QStringList{Q(rows[i].name)});
    item->setData(0, cPenRole, static_cast<qulonglong>(i));
    item->setData(0, cImageRole, rows[i].image);
    item->setIcon(0, PenImage(rows[i].image));
  }
}

void TfrmHTC::togglePen(QTreeWidgetItem* item) {
  if (item == nullptr) {
    return;
  }
  // The index fits only the rows the tree was last filled from; an entry kept over a new input
  // could toggle another pen.
  const size_t row = item->data(0, cPenRole).toULongLong();
  mModel->TogglePen(row);
  // The rows are fetched again after the toggle and the index is checked before use, so the icon
  // shows the model's new state.
  if (row < mModel->PenRows().size()) {
    const int image = mModel->PenRows()[row].image;
    item->setData(0, cImageRole, image);
    item->setIcon(0, PenImage(image));
  }
  mPens->viewport()->update();
}

void TfrmHTC::ChooseInput() {
  // The lambda may use mModel unchecked, as takeInput runs it only with a model.
  takeInput([this] { ChooseInputWith(*mModel); });
}

void TfrmHTC::InputTyped() {
  takeInput([this] { TypeInputWith(*mModel); });
}

void TfrmHTC::takeInput(const std::function<void()>& take) {
  if (!mModel) {
    return;
  }
  // The flag covers the memo changes made by take; otherwise lines just shown would go back
  // through EditInput. The pens are refilled afterwards, as a new input can bring other pens.
  mShowingInput = true;
  take();
  mShowingInput = false;
  fillPenTree();
}

void TfrmHTC::ChooseOutput() {
  if (mModel) {
    ChooseOutputWith(*mModel);
  }
}

void TfrmHTC::Convert() {
  if (!mModel) {
    return;
  }
  // Feeds, device units and the other edits have no handler here that passes them on, so they must
  // be read before converting.
  readControls();
  // A typed input is shown with its pens once it was converted.
  mShowingInput = true;
  ConvertWith(*mModel);
  ShowInput(mModel->InFile());
  mShowingInput = false;
  fillPenTree();
}

void TfrmHTC::CloseAndOpen() {
  if (mModel) {
    mModel->CloseAndOpen();
  }
  // Closes with OK even without a model; the controls are read later, in the destructor.
  accept();
}

}  // namespace nelvo::import
