/*
 * Shows a program text in an editor window and runs file, numbering and comma commands on it
 * through a TProgramTextModel. The text lives twice, in the memo and in the model: takeEdits
 * carries typed changes to the model before a command, and showModel carries the result back. Most
 * commands go through run, which does both. Numbering has its own path because it handles events
 * while it works, so it locks the memo and the commands until it ends. Closing is decided by the
 * model in closeEvent.
 */
#include "import/ui/frmShowCncFile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "import/ui/OptionRows.h"
#include "import/ui/QtFileChooser.h"
#include "import/ui/QtText.h"

namespace nelvo::import {

namespace {

// Set by the first window made and cleared only by that window's destructor; a second window
// leaves it alone.
TfrmShowCncFile* gInstance = nullptr;

// A command as its menu item and its toolbar button show it.
struct TCommand {
  // item and button become Qt object names, while the captions and the hint are the visible texts.
  const char* item;
  const char* caption;
  const char* button;
  const char* buttonCaption;  // null: the button shows its picture only
  const char* hint;
  QStyle::StandardPixmap picture;
};

// The values index both cCommands and mCommands, so the table must keep this order. Commands
// before cmNumber go to the File menu, the others to Tools; cmCount is the table size.
enum Command { cmOpen, cmSave, cmSaveAs, cmClose, cmNumber, cmClear, cmCommas, cmViewer, cmCount };

constexpr TCommand cCommands[cmCount] = {
    {"Openfile1", "Open file", "ToolButton3", "Open CNC file", "Open CNC file",
     QStyle::SP_DialogOpenButton},
    {"Savefile1", "Save file", "ToolButton2", "Save", "Save program", QStyle::SP_DialogSaveButton},
    {"Savefileas1", "Save file as", "btnSaveAs", nullptr, "Save program as",
     QStyle::SP_DriveFDIcon},
    {"Close1", "Close", "tbnClose", "Close", "Close window", QStyle::SP_DialogCloseButton},
    {"Createprogramnumber1", "Create program number", "tbnCreateProgramNumber",
     "Create program number", "Create program numbers", QStyle::SP_ArrowRight},
    {"Clearprogramumber1", "Clear program umber", "tbnClearProgramNumbers", "Clear program number",
     "Clear program numbers", QStyle::SP_ArrowLeft},
    {"mnuReplaceDecimalSeparator", "Replace , decimal separator to .", "btnReplaceComma", nullptr,
     "Replace decimal separator in all lines  to .", QStyle::SP_BrowserReload},
    {"mnuStartViewer", "Plendor", "ToolButton1", "Plendor", "Plendor", QStyle::SP_ComputerIcon},
};

constexpr int cStatusPanelWidth = 50;

bool AskDesktop(QWidget* parent, const std::string& text, const std::string& caption) {
  return QMessageBox::question(parent, Q(caption), Q(text), QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

}  // namespace

TfrmShowCncFile::TfrmShowCncFile(FileChooser* chooser, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  if (chooser == nullptr) {
    auto own = std::make_unique<TQtFileChooser>(this);
    own->SetSaveDialog(Tr(kProgramSaveTitle), kProgramDefaultSuffix);
    chooser = own.get();
    // Ownership moves to mOwnChooser while mChooser keeps the plain pointer. A chooser passed in
    // by the caller is not owned and must outlive this window's use of it.
    mOwnChooser = std::move(own);
  }
  mChooser = chooser;
  if (gInstance == nullptr) {
    gInstance = this;
  }
  setObjectName("frmShowCncFile");
  SetQuestion({});

  QMenu* file = menuBar()->addMenu(Tr("File"));
  file->setObjectName("File1");
  QMenu* tools = menuBar()->addMenu(Tr("Tools"));
  tools->setObjectName("Tools1");
  for (int i = 0; i < cmCount; ++i) {
    mCommands.push_back(
        addCommand(i < cmNumber ? *file : *tools, cCommands[i].item, cCommands[i].caption));
  }
  // Must come before buildToolBar, which copies the visibility once; later changes of the action
  // pass on only its enabled state.
  mCommands[cmViewer]->setVisible(false);
  buildToolBar(mCommands);

  mMemo = NewMemo(this, "Memo1");
  setCentralWidget(mMemo);
  statusBar()->setObjectName("StatusBar1");
  statusBar()->setSizeGripEnabled(false);
  mStatus = new QLabel(this);
  mStatus->setObjectName("StatusPanel0");
  // The only panel: it starts at its width and takes the rest of the bar.
  mStatus->setMinimumWidth(cStatusPanelWidth);
  statusBar()->addWidget(mStatus, 1);

  // Binds a command to its handler inside Guarded, so the handlers themselves may throw, as
  // createProgramNumbers does after unlocking the window.
  auto on = [this](int command, auto handler) {
    connect(mCommands[command], &QAction::triggered, this, [handler] { Guarded(handler); });
  };
  on(cmOpen, [this] { run([this] { mModel.Open(*mChooser); }); });
  on(cmSave, [this] { run([this] { mModel.Save(); }); });
  on(cmSaveAs, [this] { run([this] { mModel.SaveAs(*mChooser); }); });
  on(cmClose, [this] { close(); });
  on(cmNumber, [this] { createProgramNumbers(); });
  on(cmClear, [this] { run([this] { mModel.ClearProgramNumbers(); }); });
  on(cmCommas, [this] { run([this] { mModel.ReplaceCommas(); }); });
  on(cmViewer, [this] { mModel.StartViewer(); });

  setFixedSize(820, 600);
  showModel();
}

TfrmShowCncFile::~TfrmShowCncFile() {
  if (gInstance == this) {
    gInstance = nullptr;
  }
}

TfrmShowCncFile* TfrmShowCncFile::Instance() {
  return gInstance;
}

QAction* TfrmShowCncFile::addCommand(QMenu& menu, const char* name, const char* caption) {
  QAction* action = menu.addAction(Tr(caption));
  action->setObjectName(name);
  return action;
}

void TfrmShowCncFile::buildToolBar(const std::vector<QAction*>& commands) {
  QToolBar* bar = addToolBar(Tr("ToolBar1"));
  bar->setObjectName("ToolBar1");
  bar->setMovable(false);
  for (int i = 0; i < cmCount; ++i) {
    const TCommand& command = cCommands[i];
    auto* button = new QToolButton(bar);
    button->setObjectName(command.button);
    button->setIcon(style()->standardIcon(command.picture));
    button->setToolTip(Tr(command.hint));
    if (command.buttonCaption != nullptr) {
      button->setText(Tr(command.buttonCaption));
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    QAction* action = commands[static_cast<size_t>(i)];
    // The action is the command's one state: the button follows it.
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, button,
            [button, action] { button->setEnabled(action->isEnabled()); });
    // In a toolbar the action returned by addWidget governs whether the widget is seen, so
    // visibility is set on it and not on the button.
    QAction* placed = bar->addWidget(button);
    placed->setVisible(action->isVisible());
  }
}

void TfrmShowCncFile::SetQuestion(TProgramTextModel::Question question) {
  // An empty function selects the desktop message box, so the model is always given a question it
  // can call.
  if (!question) {
    question = [this](const std::string& text, const std::string& caption) {
      return AskDesktop(this, text, caption);
    };
  }
  mModel.SetQuestion(std::move(question));
}

TProgramTextModel& TfrmShowCncFile::Model() {
  // Typed text is handed over first, so the caller does not see a model that lags behind the memo.
  // Changes made through the returned reference are not shown by this call.
  takeEdits();
  return mModel;
}

bool TfrmShowCncFile::OpenFile(const std::string& f) {
  bool opened = false;
  run([&] { opened = mModel.OpenFile(f); });
  return opened;
}

bool TfrmShowCncFile::SaveFile(const std::string& fileName) {
  bool saved = false;
  run([&] { saved = mModel.SaveFile(fileName); });
  return saved;
}

// Does nothing while the document is unmodified, which spares the conversion and keeps the model's
// text as it is.
void TfrmShowCncFile::takeEdits() {
  if (!mMemo->document()->isModified()) {
    return;
  }
  // The raw text keeps no-break spaces, which a saved program must keep.
  QString text = mMemo->document()->toRawText();
  // Raw text marks paragraph ends with U+2029 and soft breaks with U+2028; both become a plain
  // newline, so two paragraphs G0 and G1 arrive as "G0\nG1".
  text.replace(QChar::ParagraphSeparator, '\n');
  text.replace(QChar::LineSeparator, '\n');
  // If the model refuses the text the document stays modified, and the next takeEdits offers the
  // same edits again.
  if (mModel.SetText(text.toStdString())) {
    mMemo->document()->setModified(false);
  }
}

void TfrmShowCncFile::showModel() {
  mMemo->setPlainText(Q(mModel.Text()));
  // Filling the memo is not an edit; with the flag cleared, takeEdits does not send the model its
  // own text back.
  mMemo->document()->setModified(false);
  setWindowTitle(Q(mModel.Caption()));
  mStatus->setText(Q(mModel.Status()));
}

template <typename Command>
void TfrmShowCncFile::run(Command&& command) {
  takeEdits();
  // A copy, taken after the edits are in, so the comparison below sees only what the command
  // changed.
  const std::string before = mModel.Text();
  command();
  if (mModel.Text() != before) {
    showModel();
  } else {
    // With the text unchanged, as after a plain save, the memo is not refilled: setPlainText would
    // drop the cursor position and the undo history.
    setWindowTitle(Q(mModel.Caption()));
    mStatus->setText(Q(mModel.Status()));
  }
}

void TfrmShowCncFile::setBusy(bool busy) {
  mMemo->setReadOnly(busy);
  for (QAction* command : mCommands) {
    command->setEnabled(!busy);
  }
}

void TfrmShowCncFile::createProgramNumbers() {
  takeEdits();
  setBusy(true);
  mStatus->clear();
  try {
    // The callback shows progress and lets Qt handle waiting events, so repaints and a click on
    // the close box get through during the run. That is why setBusy comes first: an edit or a
    // second command could otherwise reach the model halfway through.
    mModel.CreateProgramNumbers([this] {
      mStatus->setText(Q(mModel.Status()));
      QApplication::processEvents();
    });
  } catch (...) {
    // Unlocks the window before the error travels on to Guarded; otherwise the memo would stay
    // read-only and the commands disabled.
    setBusy(false);
    throw;
  }
  setBusy(false);
  showModel();
  // A close asked for during the run is taken up here, once the result is shown, and passes
  // through closeEvent again.
  if (mModel.TakeClosePending()) {
    close();
  }
}

void TfrmShowCncFile::closeEvent(QCloseEvent* event) {
  // Stays false if taking the edits or the model's Close fails, so an error keeps the window and
  // its text open.
  bool mayClose = false;
  Guarded([&] {
    takeEdits();
    mayClose = mModel.Close();
  });
  if (mayClose) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace nelvo::import
