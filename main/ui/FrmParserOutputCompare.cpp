/*
 * Shows two text files side by side with their differences coloured, and steps through a
 * comparison of two folders. Opening, comparing and the option toggles change the session and then
 * call showSession, which brings grid, labels, status panels and commands up to date. During a
 * comparison the diff's poll callback processes window events, with mComparing set for that time,
 * while mBusy covers a whole directory comparison or check run. Waiting for "Next" runs a nested
 * event loop that the button or a close ends.
 */
#include "main/ui/FrmParserOutputCompare.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "core/AppDataDir.h"
#include "import/ui/QtText.h"
#include "main/parsercheck/ParserCheckRun.h"
#include "panels/ui/controls/QtPixels.h"
#include "platform/NativePath.h"
#include "platform/Translate.h"

namespace nelvo::main {

namespace {

constexpr int kNumberColumnWidth = 40;
// Serves as the grid's row height and as the divisor in visibleRows, so the two stay in step.
constexpr int kRowHeight = 18;

// The grid's cells: painted from the session, one colour per kind of row,
// never the style's selection colours.
class TCompareGridDelegate final : public QStyledItemDelegate {
public:
  TCompareGridDelegate(const TCompareSession& session, QObject* parent)
      : QStyledItemDelegate(parent), mSession(session) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const int column = index.column();
    const int row = index.row();
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, panels::ToQColor(mSession.CellColor(column, row)));
    painter->setPen(Qt::black);
    painter->setFont(option.font);
    painter->drawText(r.adjusted(3, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      QString::fromStdString(mSession.Cell(column, row)));
    // With both sources empty the cells get no separator lines. Otherwise the number columns (0
    // and 2) and the text columns (1 and 3) are set apart by lines on their edges.
    if (!mSession.Source1().empty() || !mSession.Source2().empty()) {
      if (column == 0 || column == 2) {
        painter->setPen(Qt::white);
        painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
      }
      if (column == 1) {
        painter->setPen(QColor(51, 51, 51));
        painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
      }
      if (column == 1 || column == 3) {
        painter->setPen(QColor(192, 192, 192));
        painter->drawLine(r.left(), r.top(), r.left(), r.bottom());
      }
    }
    // Whole rows are selected, so the dotted frame is drawn once, from the last column, and
    // reaches back to x = 0. It leaves this cell's rectangle, hence clipping goes off; the last
    // pixel is taken off because drawRect with a one-pixel pen paints one pixel beyond the width
    // and height.
    if (column == 3 && (option.state & QStyle::State_Selected)) {
      QPen focus(Qt::black);
      focus.setStyle(Qt::DotLine);
      painter->setPen(focus);
      painter->setClipping(false);
      painter->drawRect(QRect(QPoint(0, r.top()), r.bottomRight()).adjusted(0, 0, -1, -1));
    }
    painter->restore();
  }

private:
  const TCompareSession& mSession;
};

}  // namespace

// The session's cells as a table; reset after every change of the session.
class TCompareGridModel final : public QAbstractTableModel {
public:
  TCompareGridModel(const TCompareSession& session, QObject* parent)
      : QAbstractTableModel(parent), mSession(session) {}

  // A table's cells have no children, so a valid parent has to give 0 here and in columnCount.
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : mSession.RowCount();
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : TCompareSession::Columns;
  }
  // Only the text is served; colours and lines come from the delegate, which reads the session
  // directly.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole) {
      return QString::fromStdString(mSession.Cell(index.column(), index.row()));
    }
    return {};
  }
  // The session has already changed when this is called, so nothing stands between begin and end.
  // The reset also clears the view's selection and current index, so currentIndex().row() is -1
  // until a row is selected again.
  void Refresh() {
    beginResetModel();
    endResetModel();
  }

private:
  const TCompareSession& mSession;
};

TfrmParserOutputCompare::TfrmParserOutputCompare(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmParserOutputCompare");
  setWindowTitle(import::Tr("Compare parser output"));
  resize(900, 600);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* labelPanel = new QWidget(central);
  labelPanel->setObjectName("pnlLabels");
  labelPanel->setFixedHeight(20);
  lblFile1 = new QLabel(labelPanel);
  lblFile2 = new QLabel(labelPanel);
  lblFile1->setObjectName("lblFile1");
  lblFile2->setObjectName("lblFile2");
  layout->addWidget(labelPanel);

  ResultGrid = new QTableView(central);
  ResultGrid->setObjectName("ResultGrid");
  mModel = new TCompareGridModel(mSession, ResultGrid);
  ResultGrid->setModel(mModel);
  ResultGrid->setItemDelegate(new TCompareGridDelegate(mSession, ResultGrid));
  ResultGrid->horizontalHeader()->hide();
  ResultGrid->verticalHeader()->hide();
  ResultGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  ResultGrid->setShowGrid(false);
  ResultGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ResultGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ResultGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QFont courier("Courier New");
  courier.setStyleHint(QFont::Monospace);
  ResultGrid->setFont(courier);
  layout->addWidget(ResultGrid, 1);

  auto* infoRow = new QWidget(central);
  auto* infoLayout = new QHBoxLayout(infoRow);
  infoLayout->setContentsMargins(0, 0, 0, 0);
  meInfo = new QPlainTextEdit(infoRow);
  meInfo->setObjectName("meInfo");
  meInfo->setReadOnly(true);
  meInfo->setFixedHeight(110);
  btnNext = new QPushButton(import::Tr("Next"), infoRow);
  btnNext->setObjectName("btnNext");
  btnNext->setEnabled(false);
  infoLayout->addWidget(meInfo, 1);
  infoLayout->addWidget(btnNext, 0, Qt::AlignTop);
  layout->addWidget(infoRow);
  setCentralWidget(central);

  for (size_t i = 0; i < StatusBar1.size(); ++i) {
    StatusBar1[i] = new QLabel(this);
    StatusBar1[i]->setMinimumWidth(150);
    statusBar()->addWidget(StatusBar1[i]);
  }
  connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
  // Has to run before the first updateCommands, which uses the actions and mnuView without
  // checking them.
  buildMenus();

  // The comparison keeps the window's events going, so that "C&ancel" acts;
  // meanwhile nothing else does.
  mSession.Diff().SetPollCallback([this] {
    // Commands can only get in while events are processed here, so this is the stretch that
    // mComparing has to cover. The earlier value is restored, not plain false, so that a nested
    // call would leave the flag set for the outer one.
    const bool was = mComparing;
    mComparing = true;
    updateCommands();
    QCoreApplication::processEvents();
    mComparing = was;
    updateCommands();
  });
  SetFolders(core::AppDataDir() + "Examples/Verification/IstOutput/",
             platform::ExecutableDir() + "/Examples/Verification/SollOutput/",
             platform::ExecutableDir() + "/");
  showSession();
}

// The callback captures this window, so it is taken out while the session still exists.
TfrmParserOutputCompare::~TfrmParserOutputCompare() {
  mSession.Diff().SetPollCallback({});
}

void TfrmParserOutputCompare::buildMenus() {
  QMenu* file = menuBar()->addMenu(import::Tr("&File"));
  const auto add = [this](QMenu* menu, const char* name, const char* caption, const char* keys,
                          auto handler) {
    QAction* action = menu->addAction(import::Tr(caption));
    action->setObjectName(name);
    if (keys[0] != '\0') {
      action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
    }
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  Open11 = add(file, "Open11", "Open &1 ...", "Ctrl+1", [this] { openFile(0); });
  Open21 = add(file, "Open21", "Open &2 ...", "Ctrl+2", [this] { openFile(1); });
  mnuCompareDir = add(file, "mnuCompareDir", "Comparedir", "", [this] { mnuCompareDirClick(); });
  mnuCompare = add(file, "mnuCompare", "&Compare", "F9", [this] { mnuCompareClick(); });
  mnuCancel = add(file, "mnuCancel", "C&ancel", "Esc", [this] { mnuCancelClick(); });
  file->addSeparator();
  Exit1 = add(file, "Exit1", "E&xit", "", [this] { close(); });
  mnuView = menuBar()->addMenu(import::Tr("&View"));
  mnuView->setObjectName("mnuView");
  PreviousChanges1 = add(mnuView, "PreviousChanges1", "&Previous Changes", "Ctrl+P",
                         [this] { PreviousChanges1Click(); });
  NextChanges1 =
      add(mnuView, "NextChanges1", "&Next Changes", "Ctrl+N", [this] { NextChanges1Click(); });
  QMenu* options = menuBar()->addMenu(import::Tr("&Options"));
  // Wraps a session toggle as a menu handler. The session holds the setting: Qt flips the check
  // mark on the click, and showSession then sets it again from the session.
  const auto toggle = [this](void (TCompareSession::*flip)()) {
    return [this, flip] {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      (mSession.*flip)();
      QApplication::restoreOverrideCursor();
      showSession();
    };
  };
  mnuIgnoreCase =
      add(options, "mnuIgnoreCase", "Ignore &Case", "", toggle(&TCompareSession::ToggleIgnoreCase));
  mnuIgnoreWhiteSpace = add(options, "mnuIgnoreWhiteSpace", "Ignore &White Space", "",
                            toggle(&TCompareSession::ToggleIgnoreWhiteSpace));
  mnuIgnoreCase->setCheckable(true);
  mnuIgnoreWhiteSpace->setCheckable(true);
}

void TfrmParserOutputCompare::SetFolders(std::string istFolder, std::string sollFolder,
                                         std::string reportFolder) {
  mIstFolder = std::move(istFolder);
  mSollFolder = std::move(sollFolder);
  mReportFolder = std::move(reportFolder);
}

// Resetting the model drops the selected row, so callers that want one select it afterwards.
// StatusPanels() has to supply an entry for each label in StatusBar1.
void TfrmParserOutputCompare::showSession() {
  mModel->Refresh();
  layoutColumns();
  lblFile1->setText(QString::fromStdString(mSession.Label1()));
  lblFile2->setText(QString::fromStdString(mSession.Label2()));
  for (size_t i = 0; i < StatusBar1.size(); ++i) {
    StatusBar1[i]->setText(QString::fromStdString(mSession.StatusPanels()[i]));
  }
  updateCommands();
}

// Two locks work together. mComparing shuts everything except "C&ancel", even Exit. mBusy alone
// shuts opening, comparing and the options, but leaves Exit and the change navigation on, so that
// the differences of one file pair can be looked through while a directory run waits for "Next".
void TfrmParserOutputCompare::updateCommands() {
  const bool free = !mComparing;
  Open11->setEnabled(free && !mBusy);
  Open21->setEnabled(free && !mBusy);
  mnuCompareDir->setEnabled(free && !mBusy);
  mnuCompare->setEnabled(free && !mBusy && mSession.CompareEnabled());
  mnuCancel->setEnabled(mComparing);
  Exit1->setEnabled(free);
  mnuIgnoreCase->setEnabled(free && !mBusy);
  mnuIgnoreWhiteSpace->setEnabled(free && !mBusy);
  // setChecked does not emit triggered, so this cannot start the toggle handlers again.
  mnuIgnoreCase->setChecked(mSession.IgnoreCase());
  mnuIgnoreWhiteSpace->setChecked(mSession.IgnoreWhiteSpace());
  mnuView->setEnabled(free && mSession.ViewEnabled());
  PreviousChanges1->setEnabled(free && mSession.ViewEnabled());
  NextChanges1->setEnabled(free && mSession.ViewEnabled());
}

void TfrmParserOutputCompare::openFile(int side) {
  const QString file = QFileDialog::getOpenFileName(this, import::Tr(side == 0 ? "Open 1" : "Open 2"));
  // An empty name means the dialog was cancelled; the session keeps its file.
  if (file.isEmpty()) {
    return;
  }
  if (side == 0) {
    OpenFile1(file.toStdString());
  } else {
    OpenFile2(file.toStdString());
  }
}

void TfrmParserOutputCompare::OpenFile1(const std::string& filename) {
  mSession.OpenFile1(filename);
  showSession();
}

void TfrmParserOutputCompare::OpenFile2(const std::string& filename) {
  mSession.OpenFile2(filename);
  showSession();
}

int32_t TfrmParserOutputCompare::RunCompare() {
  // A call that arrives through the poll callback's event processing must not start a second run
  // on the same session; it gets 1 without comparing.
  if (mComparing) {
    return 1;
  }
  // Override cursors stack, so each one set needs exactly one restore.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int32_t differences = mSession.RunCompare();
  QApplication::restoreOverrideCursor();
  showSession();
  return differences;
}

// From the menu this runs inside the poll callback, with the comparison still on the call stack;
// the comparison itself returns later.
void TfrmParserOutputCompare::mnuCancelClick() {
  mSession.Diff().Cancel();
}

void TfrmParserOutputCompare::SetBusy(bool busy) {
  // Returning early on an unchanged value means OnBusyChanged fires only on a real change, after
  // this window's own commands are up to date.
  if (mBusy == busy) {
    return;
  }
  mBusy = busy;
  showSession();
  if (OnBusyChanged) {
    OnBusyChanged(busy);
  }
}

void TfrmParserOutputCompare::info(const std::string& line) {
  meInfo->appendPlainText(QString::fromStdString(line));
}

// The hooks capture this window, so it must outlive whatever runs with them.
TDirectoryCompare::THooks TfrmParserOutputCompare::CompareHooks() {
  TDirectoryCompare::THooks hooks;
  hooks.info = [this](const std::string& line) { info(line); };
  hooks.nextEnabled = [this](bool on) { btnNext->setEnabled(on); };
  hooks.waitForNext = [this] { waitForNext(); };
  return hooks;
}

void TfrmParserOutputCompare::mnuCompareDirClick() {
  if (mBusy || mComparing) {
    return;
  }
  // Must come before show(): showing can activate the window, and changeEvent would then open and
  // compare the command line's files in the middle of the run. FormActivate turns that away while
  // mBusy is set.
  SetBusy(true);
  show();
  TDirectoryCompare compare(mSession, CompareHooks());
  // Taken once before the run, so the report's date and time and the stamp passed to SaveReport
  // belong to the same moment.
  const TReportTime when = TReportTime::Now();
  const TDirectoryCompare::TResult result =
      compare.Run(mIstFolder, mSollFolder, when.date, when.time);
  showSession();
  SetBusy(false);
  // With any other outcome no report is saved and the window stays open.
  if (result.outcome != TDirectoryCompare::TOutcome::Compared) {
    return;
  }
  if (!TParserCheckRun::SaveReport(mReportFolder, when.stamp, result.report)) {
    info("can not create info file about parser compare");
  }
  close();
}

void TfrmParserOutputCompare::waitForNext() {
  showSession();
  QEventLoop wait;
  mWaitLoop = &wait;
  // A hidden window offers no "Next" to press, so waiting would never end. After a close during a
  // directory run, later waits therefore fall through at once.
  if (isVisible()) {
    wait.exec();
  }
  // The loop is a local object; clearing the pointer keeps btnNextClick from reaching it after the
  // return.
  mWaitLoop = nullptr;
}

void TfrmParserOutputCompare::btnNextClick() {
  if (mWaitLoop != nullptr) {
    mWaitLoop->quit();
  }
}

// Counts whole rows only: a viewport 400 pixels high gives 400 / 18 = 22. The minimum of 1 covers
// a viewport lower than one row.
int32_t TfrmParserOutputCompare::visibleRows() const {
  return std::max(1, ResultGrid->viewport()->height() / kRowHeight);
}

void TfrmParserOutputCompare::selectRow(int32_t row, std::optional<int32_t> topRow) {
  ResultGrid->selectRow(row);
  // Scrolling comes after the selection so that topRow decides the final position.
  if (topRow) {
    ResultGrid->scrollTo(mModel->index(*topRow, 0), QAbstractItemView::PositionAtTop);
  }
}

void TfrmParserOutputCompare::NextChanges1Click() {
  // rowAt gives -1 when no row lies at the top, as in an empty grid; the session then gets 0.
  // Without a move to make, the selection stays.
  const int32_t top = std::max(0, ResultGrid->rowAt(0));
  if (const auto move =
          mSession.NextChanges(ResultGrid->currentIndex().row(), top, visibleRows())) {
    selectRow(move->row, move->topRow);
  }
}

void TfrmParserOutputCompare::PreviousChanges1Click() {
  const int32_t top = std::max(0, ResultGrid->rowAt(0));
  if (const auto move =
          mSession.PreviousChanges(ResultGrid->currentIndex().row(), top, visibleRows())) {
    selectRow(move->row, move->topRow);
  }
}

// With the arguments {program, a.txt, b.txt} it opens a.txt and b.txt and compares them. With
// a.txt alone, side 2 keeps what it had and the comparison still runs.
void TfrmParserOutputCompare::FormActivate(const QStringList& args) {
  if (mBusy || mComparing || args.size() < 2) {
    return;
  }
  OpenFile1(args[1].toStdString());
  if (args.size() > 2) {
    OpenFile2(args[2].toStdString());
  }
  RunCompare();
}

void TfrmParserOutputCompare::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The event also comes when the window loses activation, hence the second test. Each return to
  // the window runs the command line's files again, not just the first showing.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    FormActivate(QCoreApplication::arguments());
  }
}

void TfrmParserOutputCompare::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  layoutColumns();
}

// The number columns are fixed and the text columns share the rest: 900 pixels give (900 - 80) / 2
// = 410 each. Below 80 pixels the text width stops at 0. The second label takes the odd pixel, so
// a width of 901 splits into 450 and 451.
void TfrmParserOutputCompare::layoutColumns() {
  const int text = std::max(0, (ResultGrid->viewport()->width() - 2 * kNumberColumnWidth) / 2);
  ResultGrid->setColumnWidth(0, kNumberColumnWidth);
  ResultGrid->setColumnWidth(1, text);
  ResultGrid->setColumnWidth(2, kNumberColumnWidth);
  ResultGrid->setColumnWidth(3, text);
  QWidget* labels = lblFile1->parentWidget();
  lblFile1->setGeometry(0, 0, labels->width() / 2, labels->height());
  lblFile2->setGeometry(labels->width() / 2, 0, labels->width() - labels->width() / 2,
                        labels->height());
}

void TfrmParserOutputCompare::closeEvent(QCloseEvent* event) {
  // A close ends a wait as "Next" does, and a comparison as "C&ancel".
  mSession.Diff().Cancel();
  btnNextClick();
  QMainWindow::closeEvent(event);
}

}  // namespace nelvo::main
