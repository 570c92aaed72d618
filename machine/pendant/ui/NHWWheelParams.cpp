/*
 * Lets a technician read, edit and store the pendant's descriptors through a driver lent by
 * SetHWD. ReadAxes has the driver fetch the axis descriptors and then spreads them as text over
 * four grid columns; SaveAxes collects that text and leaves checking and sending to
 * SaveAxisDescriptors. ReadWheel leaves the wheel descriptor in the driver, and SaveWheel writes
 * it from there. Parameter files are likewise read and written by the driver. The driver pointer
 * may be null, so the handlers test it before use, and their messages end up in the memo at the
 * bottom.
 */
#include "machine/pendant/ui/NHWWheelParams.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "machine/controller/ui/FormWidgets.h"
#include "machine/pendant/HandWheelDriver.h"
#include "machine/pendant/PendantProtocol.h"

namespace nelvo::machine {
namespace {

using ui::Q;
using ui::Tr;

constexpr const char* kUnknown = "XXXXXX";
// Both counts include a header row or column, which QTableWidget keeps apart: the table is created
// with 10 rows and 12 columns. The 10 must match the length of cParameterInfos.
constexpr int kRows = 11;
constexpr int kColumns = 13;

// An empty unit adds no third label. The pointer is dereferenced to find that out, so it must not
// be null.
QLineEdit* Box(QGridLayout* grid, int row, const char* label, const char* unit, bool readOnly) {
  QWidget* parent = grid->parentWidget();
  grid->addWidget(new QLabel(Tr(label), parent), row, 0);
  auto* edit = new QLineEdit(kUnknown, parent);
  edit->setReadOnly(readOnly);
  edit->setMaximumWidth(90);
  grid->addWidget(edit, row, 1);
  if (*unit) {
    grid->addWidget(new QLabel(unit, parent), row, 2);
  }
  return edit;
}

// An empty result means the dialog was cancelled, and callers test for it before they use the
// driver. When saving, "wheel" becomes "wheel.txt", while "wheel.ini" keeps its ending; the
// proposed name is used for saving only.
std::string DefaultChooser(bool save, const std::string& proposed) {
  const QString filter = "txt (*.txt);;all (*.*)";
  const QString name = save ? QFileDialog::getSaveFileName(nullptr, {}, Q(proposed), filter)
                            : QFileDialog::getOpenFileName(nullptr, {}, {}, filter);
  std::string chosen = name.toStdString();
  if (save && !chosen.empty() && chosen.find('.') == std::string::npos) {
    chosen += ".txt";
  }
  return chosen;
}

}  // namespace

TfrmNHWWheelParams::TfrmNHWWheelParams(QWidget* parent)
    : QDialog(parent), mChooser(DefaultChooser) {
  setWindowTitle(Tr("Wheel parameteres"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  BuildMenus();
  auto* top = new QHBoxLayout;
  auto* transform = new QGroupBox(Tr("Speed transformation table"), this);
  sgvTransform = new QTableWidget(kTransformRows, kTransformColumns, transform);
  sgvTransform->verticalHeader()->setDefaultSectionSize(22);
  sgvTransform->horizontalHeader()->setDefaultSectionSize(64);
  for (int r = 0; r < kTransformRows; ++r) {
    for (int c = 0; c < kTransformColumns; ++c) {
      auto* item = new QTableWidgetItem;
      // Table items are editable by default, so the flag is taken away in columns 0 and 1, which
      // leaves column 2 for typing.
      if (!TransformCellEditable(c)) {
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      }
      sgvTransform->setItem(r, c, item);
    }
  }
  (new QVBoxLayout(transform))->addWidget(sgvTransform);
  top->addWidget(transform);
  auto* axes = new QGroupBox(Tr("Axis Descriptors"), this);
  grManualAxisInfo = new QTableWidget(kRows - 1, kColumns - 1, axes);
  grManualAxisInfo->verticalHeader()->setMinimumWidth(90);
  grManualAxisInfo->verticalHeader()->setDefaultSectionSize(22);
  grManualAxisInfo->setMinimumHeight(22 * kRows + 30);
  for (int c = 0; c < kColumns - 1; ++c) {
    grManualAxisInfo->setColumnWidth(c, 55);
  }
  BuildHeaders();
  // ShowAxisDescriptors and SaveAxes use item(r, c) without a null check, so these 40 items, ten
  // rows by four axes, must exist. The other eight columns get none here; SetCellStyle creates one
  // on demand.
  for (int r = 0; r < kRows - 1; ++r) {
    for (int c = 0; c < 4; ++c) {
      grManualAxisInfo->setItem(r, c, new QTableWidgetItem(kUnknown));
    }
  }
  // Each cell carries its own colours and font; long texts wrap in the
  // narrow axis columns.
  grManualAxisInfo->setWordWrap(true);
  grManualAxisInfo->installEventFilter(this);
  (new QVBoxLayout(axes))->addWidget(grManualAxisInfo);
  top->addWidget(axes, 1);
  layout->addLayout(top);
  layout->addWidget(BuildWheelBoxes());
  meInfo = new QPlainTextEdit(this);
  meInfo->setReadOnly(true);
  meInfo->setMaximumHeight(110);
  layout->addWidget(meInfo);
  resize(980, 640);
  setFixedSize(size());  // a single border: the technician does not resize it
}

// Needs the constructor's layout in place, since the menu bar is attached through layout().
void TfrmNHWWheelParams::BuildMenus() {
  auto* menu = new QMenuBar(this);
  QMenu* file = menu->addMenu(Tr("File"));
  mnuOpen = file->addAction(Tr("Open parameter file"));
  mnuSave = file->addAction(Tr("Save parameter file"));
  mnuSaveAs = file->addAction(Tr("Save parameter file as"));
  connect(file->addAction(Tr("Close")), &QAction::triggered, this, [this] { close(); });
  QMenu* wheel = menu->addMenu(Tr("Handwheel"));
  mnuReadAxis = wheel->addAction(Tr("Read axis descriptors from EEPROM"));
  mnuSaveAxis = wheel->addAction(Tr("Save axis descriptors to EEPROM"));
  wheel->addAction(Tr("Set default values for axis descriptors"));
  wheel->addSeparator();
  mnuReadWheel = wheel->addAction(Tr("Read wheel descriptor from EEPROM"));
  mnuSaveWheel = wheel->addAction(Tr("Save wheel descriptor to EEPROM"));
  wheel->addAction(Tr("Set default values for wheel descriptor"));
  wheel->addSeparator();
  mnuDefaults = wheel->addAction(Tr("Set defaultvalues on Handwheel"));
  layout()->setMenuBar(menu);
  connect(mnuOpen, &QAction::triggered, this, [this] { Open(); });
  connect(mnuSave, &QAction::triggered, this, [this] { Save(); });
  connect(mnuSaveAs, &QAction::triggered, this, [this] { SaveAs(); });
  connect(mnuReadAxis, &QAction::triggered, this, [this] { ReadAxes(); });
  connect(mnuSaveAxis, &QAction::triggered, this, [this] { SaveAxes(); });
  connect(mnuReadWheel, &QAction::triggered, this, [this] { ReadWheel(); });
  connect(mnuSaveWheel, &QAction::triggered, this, [this] { SaveWheel(); });
  connect(mnuDefaults, &QAction::triggered, this, [this] {
    if (HWD) {
      HWD->SetDefaultWheelValues();
    }
  });
}

QWidget* TfrmNHWWheelParams::BuildWheelBoxes() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  auto* descriptor = new QGroupBox(Tr("Wheel descriptor"), row);
  auto* d = new QGridLayout(descriptor);
  edEncoderResolution = Box(d, 0, "Encoder resolution:", "pulses/rotation", true);
  edSampleTime = Box(d, 1, "Sample time:", "ms", true);
  edvWheelProgOn = Box(d, 2, "v Wheel prog on:", "1/min", false);
  edvWheelProgOff = Box(d, 3, "v Wheel prog off:", "1/min", false);
  auto* values = new QGroupBox(Tr("Wheel values"), row);
  auto* v = new QGridLayout(values);
  edActivAxis = Box(v, 0, "Activ axis:", "", true);
  edvWheel = Box(v, 1, "v Wheel:", "1/min", true);
  edIdx = Box(v, 2, "Idx:", "1/min", true);
  edvSet = Box(v, 3, "vSet:", "mm/min", true);
  edvAxisIs = Box(v, 4, "v Axis Is:", "mm/min", true);
  layout->addWidget(descriptor);
  layout->addWidget(values);
  layout->addStretch();
  return row;
}

// The order of cParameterInfos must match the index within a TWheelParamsColumn, because grid row
// r is filled from and read into element r.
void TfrmNHWWheelParams::BuildHeaders() {
  QStringList rows;
  for (const char* caption : cParameterInfos) {
    rows << Tr(caption);
  }
  grManualAxisInfo->setVerticalHeaderLabels(rows);
  QStringList heads;
  const std::string letters = "XYZWABCD";
  for (int c = 0; c < grManualAxisInfo->columnCount(); ++c) {
    // The test on c also guards the index, as there are 12 columns but 8 letters. Column 3 becomes
    // "Axis W"; columns 4 to 11 get an empty heading.
    heads << (c < 4 ? Tr("Axis ") + QChar(letters[static_cast<size_t>(c)]) : QString());
  }
  grManualAxisInfo->setHorizontalHeaderLabels(heads);
}

void TfrmNHWWheelParams::SetCellStyle(int row, int column, const QColor& background,
                                      const QColor& text, const QFont& font) {
  QTableWidgetItem* item = grManualAxisInfo->item(row, column);
  // Columns without an item get one here, and the table takes ownership of it.
  if (!item) {
    item = new QTableWidgetItem;
    grManualAxisInfo->setItem(row, column, item);
  }
  item->setBackground(background);
  item->setForeground(text);
  item->setFont(font);
}

// Translates the line itself, so callers pass the English text, unlike Memo in the main window,
// whose callers translate first.
void TfrmNHWWheelParams::Memo(const std::string& line) {
  meInfo->appendPlainText(Tr(line.c_str()));
}

// Shows the axis number as it arrives, counted from 0, so the first axis reads "0". The other two
// arguments are ignored.
void TfrmNHWWheelParams::SetHysteresisvUpvDown(int Axis, int, int) {
  edActivAxis->setText(QString::number(Axis));
}

// Shows what the driver holds and asks the pendant for nothing; ReadAxes therefore fetches first.
// Text typed into the four axis columns is overwritten.
void TfrmNHWWheelParams::ShowAxisDescriptors() {
  if (!HWD) {
    return;
  }
  for (int c = 0; c < 4; ++c) {
    const TWheelParamsColumn column =
        AxisDescriptorColumn(HWD->NHWAxisDescriptor()[static_cast<size_t>(c)]);
    for (int r = 0; r < 10; ++r) {
      grManualAxisInfo->item(r, c)->setText(Q(column[static_cast<size_t>(r)]));
    }
  }
}

void TfrmNHWWheelParams::Open() {
  const std::string name = mChooser(false, {});
  if (HWD && !name.empty()) {
    HWD->ReadIniFile(name);
  }
}

// The driver writes the values it holds, so text typed into the grid is in the file only if
// SaveAxes has passed it to the driver before. The name is recorded after the write, so neither a
// cancelled choice nor a write that throws changes it.
void TfrmNHWWheelParams::SaveAs() {
  const std::string name = mChooser(true, {});
  if (HWD && !name.empty()) {
    HWD->WriteIniFile(name);
    mCurrentFileName = name;
  }
}

void TfrmNHWWheelParams::Save() {
  // While no name is recorded, saving works as SaveAs, which also records one.
  if (mCurrentFileName.empty()) {
    SaveAs();
    return;
  }
  const std::string name = mChooser(true, "Wheelparams.txt");
  if (HWD && !name.empty()) {
    HWD->WriteIniFile(name);
  }
}

void TfrmNHWWheelParams::ReadAxes() {
  if (!HWD) {
    return;
  }
  // Any result other than 0 is a failure; the grid then keeps its present text.
  if (HWD->GetAxisDescriptors() != 0) {
    Memo("Error on reading of axis descriptors");
    return;
  }
  ShowAxisDescriptors();
}

// All four columns are gathered before anything is sent, because one bad resolution on any axis
// must stop the whole transfer. A resolution cell still showing "XXXXXX" is not a number, so it
// stops it too. Mind the index order: columns is [axis][row], the grid is (row, axis).
void TfrmNHWWheelParams::SaveAxes() {
  if (!HWD) {
    return;
  }
  std::array<TWheelParamsColumn, 4> columns;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 10; ++r) {
      columns[static_cast<size_t>(c)][static_cast<size_t>(r)] =
          grManualAxisInfo->item(r, c)->text().toStdString();
    }
  }
  SaveAxisDescriptors(*HWD, columns, [this](const std::string& line) { Memo(line); });
}

void TfrmNHWWheelParams::ReadWheel() {
  ReadWheelDescriptor(rwEEPROM, "Error on reading of wheel descriptors",
                      "Reading of wheel descriptor succeed");
}

void TfrmNHWWheelParams::ReadActiveWheelDescriptor(uint8_t source) {
  ReadWheelDescriptor(source, "Error on reading activ wheel descriptors",
                      "Reading of activ wheel descriptor succeed");
}

// Shared by the EEPROM read and the read from a source the caller names; failed and done are
// English texts that Memo translates.
void TfrmNHWWheelParams::ReadWheelDescriptor(uint8_t source, const char* failed, const char* done) {
  if (!HWD) {
    return;
  }
  // Read into a local first, so after a failed read this method leaves the driver's own descriptor
  // alone. The one-argument SetWheelDescriptor then hands it to the driver, and the two-argument
  // one in SaveWheel sends it to the EEPROM.
  TNHWWheelDescriptor descriptor;
  if (HWD->GetWheelDescriptor(source, descriptor) != 0) {
    Memo(failed);
    return;
  }
  HWD->SetWheelDescriptor(descriptor);
  Memo(done);
}

void TfrmNHWWheelParams::SaveWheel() {
  if (!HWD) {
    return;
  }
  if (HWD->SetWheelDescriptor(rwEEPROM, HWD->WheelDescriptor()) == 0) {
    Memo("Writing of wheel descriptor succeed");
  } else {
    Memo("Error on writing of wheel descriptors");
  }
}

// Makes Return and Enter walk down the axis grid and on to the top of the next column; other keys
// go on to the table unchanged.
bool TfrmNHWWheelParams::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grManualAxisInfo && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      int row = grManualAxisInfo->currentRow();
      int column = grManualAxisInfo->currentColumn();
      // From row 3, column 2 the step leads to row 4, column 2; from row 9, column 0 to row 0,
      // column 1. At row 9, column 11 neither branch applies and the cell stays.
      if (row + 1 < grManualAxisInfo->rowCount()) {
        ++row;
      } else if (column + 1 < grManualAxisInfo->columnCount()) {
        row = 0;
        ++column;
      }
      grManualAxisInfo->setCurrentCell(row, column);
      // Consumed even when the cell does not change, so the key does not travel on to the dialog,
      // where Return can trigger a default button.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace nelvo::machine
