/*
 * Shows the update steps and passes each click to a TUpdateCore, which reports back through the
 * sink methods implemented here. Checking and downloading run on a worker, one job at a time, so
 * those methods do not touch widgets directly: Post queues each change for the window's own
 * thread, in the order given. The worker is stopped when the window closes or is destroyed.
 */
#include "panels/ui/update/UpdateDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <climits>

#include "panels/ui/update/ReleaseInfoDialog.h"
#include "platform/Translate.h"

namespace nelvo::panels {

namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}
QString Tr(const char* text) {
  return Text(platform::tr(text));
}

}  // namespace

TFrmUpdate::TFrmUpdate(TUpdateEnvironment environment, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      Memo1_(new QPlainTextEdit(this)),
      SpeedStatus_(new QLabel(Tr("Download speed"), this)),
      ProgressBar1_(new QProgressBar(this)),
      btnCheckForUpdates_(new QPushButton(Tr("1. Check for updates"), this)),
      btnDownloadUpdates_(new QPushButton(Tr("2. Download updates"), this)),
      btnShowReleaseInfos_(new QPushButton(Tr("3. Show release notes"), this)),
      btnRunInstallation_(new QPushButton(Tr("4. Install updates"), this)),
      btnAbort_(new QPushButton(Tr("Abort"), this)) {
  setObjectName("FrmUpdate");
  setFixedSize(481, 344);
  Memo1_->setObjectName("Memo1");
  Memo1_->setReadOnly(true);
  Memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ProgressBar1_->setTextVisible(false);
  ProgressBar1_->setStyleSheet("QProgressBar::chunk { background-color: #00FF00; }");
  btnDownloadUpdates_->setEnabled(false);
  btnShowReleaseInfos_->setEnabled(false);
  btnRunInstallation_->setEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo1_, 1);
  layout->addWidget(SpeedStatus_);
  layout->addWidget(ProgressBar1_);
  auto* buttons = new QGridLayout;
  buttons->addWidget(btnCheckForUpdates_, 0, 0);
  buttons->addWidget(btnDownloadUpdates_, 0, 1);
  buttons->addWidget(btnShowReleaseInfos_, 0, 2);
  buttons->addWidget(btnRunInstallation_, 1, 0);
  buttons->addWidget(btnAbort_, 1, 2);
  layout->addLayout(buttons);

  // Callbacks the caller has already set are kept; only missing ones get these defaults.
  if (!environment.Ask) {
    environment.Ask = [this](const std::string& question) {
      QMessageBox box(QMessageBox::NoIcon, windowTitle(), Text(question),
                      QMessageBox::Yes | QMessageBox::No, this);
      return box.exec() == QMessageBox::Yes;
    };
  }
  if (!environment.RequestTerminate) {
    // Queued, so that the code asking for the end can return before the application quits.
    environment.RequestTerminate = [] {
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    };
  }
  // Copied first, because the environment is moved into the core below and the title still needs
  // the name.
  const std::string product = environment.ProductName;
  TUpdateSink& sink = *this;
  mCore = std::make_unique<TUpdateCore>(std::move(environment), sink);
  mCore->SetOnUpdateEvent([this](TUpdateCore&, int state) {
    // Events may come from the worker, so the handler is called later on the window's thread and
    // looked up only then.
    Post([this, state] {
      if (mOnUpdateEvent) {
        mOnUpdateEvent(*this, state);
      }
    });
  });
  setWindowTitle(Tr("Update ") + Text(product));

  connect(btnCheckForUpdates_, &QPushButton::clicked, this,
          [this] { StartJob([this] { mCore->CheckForUpdates(); }); });
  connect(btnDownloadUpdates_, &QPushButton::clicked, this, [this] {
    // Checked before the install button is touched; otherwise a click during a running job would
    // disable it without starting a download.
    if (Busy()) {
      return;
    }
    // At once, not through the worker's posted calls, so no click slips in.
    btnRunInstallation_->setEnabled(false);
    StartJob([this] { mCore->DownloadUpdates(); });
  });
  connect(btnShowReleaseInfos_, &QPushButton::clicked, this, [this] { ShowReleaseNotes(); });
  connect(btnRunInstallation_, &QPushButton::clicked, this, [this] {
    if (!Busy()) {
      mCore->RunInstallationClick();
    }
  });
  connect(btnAbort_, &QPushButton::clicked, this, [this] {
    if (mCore->AbortClick()) {
      close();
    }
  });
}

// Stopped in the body, while the core and the widgets the job reports to still exist.
TFrmUpdate::~TFrmUpdate() {
  StopWorker();
}

void TFrmUpdate::StopWorker() {
  if (mWorker) {
    // The job is told to give up before its worker is destroyed.
    mCore->Cancel();
    mWorker.reset();
  }
}

void TFrmUpdate::closeEvent(QCloseEvent* event) {
  StopWorker();
  QDialog::closeEvent(event);
}

void TFrmUpdate::showEvent(QShowEvent* event) {
  if (QScreen* screen = this->screen()) {
    // Centres the window without its frame. In a free area of 1920 x 1040 at the origin, the
    // centres are (959, 519) and (240, 171), so it moves to (719, 348).
    move(screen->availableGeometry().center() - rect().center());
  }
  QDialog::showEvent(event);
}

// A finished worker is still held until the next job or StopWorker, so the pointer alone does not
// mean busy.
bool TFrmUpdate::Busy() const {
  return mWorker && !mWorker->Finished();
}

// Calls posted by the job are not run by this wait when it blocks the window's thread; they follow
// once the event loop turns again.
void TFrmUpdate::WaitForWorker() {
  if (mWorker) {
    mWorker->WaitFor();
  }
}

void TFrmUpdate::StartJob(std::function<void()> job) {
  if (Busy()) {
    return;
  }
  mWorker.reset();
  mWorker = platform::NewThread<TUpdateJob>(std::move(job));
}

void TFrmUpdate::ShowReleaseNotes() {
  const std::string notes = mCore->ReleaseNotesToShow();
  if (notes.empty()) {
    return;
  }
  TfrmReleaseInfo window(this);
  // The window already holds the program folder's notes from its constructor, so it is opened only
  // if this file replaced them.
  if (window.LoadFromFile(notes)) {
    window.exec();
  }
}

// The window is the receiver, so Qt drops calls still queued when it is destroyed.
void TFrmUpdate::Post(std::function<void()> call) {
  QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

QPushButton* TFrmUpdate::ButtonOf(TUpdateButton button) const {
  switch (button) {
    case TUpdateButton::Check:
      return btnCheckForUpdates_;
    case TUpdateButton::Download:
      return btnDownloadUpdates_;
    case TUpdateButton::ShowReleaseNotes:
      return btnShowReleaseInfos_;
    case TUpdateButton::Install:
      return btnRunInstallation_;
    // Abort leaves the switch and shares the final return, which gives every path a button.
    case TUpdateButton::Abort:
      break;
  }
  return btnAbort_;
}

// The number is handed out at once, before the line is in the memo. It serves as the block number
// in ReplaceLine, so a line must not contain a line break, which would shift all later numbers.
int TFrmUpdate::AddLine(const std::string& line) {
  int index = 0;
  {
    std::lock_guard lock(mLinesMutex);
    index = mLineCount++;
  }
  Post([this, text = Text(line)] { Memo1_->appendPlainText(text); });
  return index;
}

void TFrmUpdate::ReplaceLine(int index, const std::string& line) {
  Post([this, index, text = Text(line)] {
    QTextBlock block = Memo1_->document()->findBlockByNumber(index);
    if (!block.isValid()) {
      return;
    }
    QTextCursor cursor(block);
    // Selects the text but not the block's end, so the replacement keeps the number of lines.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text);
  });
}

// QProgressBar takes int only, so the maximum is halved until it fits. For 5000000000 one shift
// gives 2500000000, still above INT_MAX, and the second 1250000000, so the shift is 2. It must be
// called before SetProgress, which scales by the same shift: 3000000000 becomes 750000000.
void TFrmUpdate::SetProgressRange(int64_t maximum) {
  int shift = 0;
  while ((maximum >> shift) > INT_MAX) {
    ++shift;
  }
  mProgressShift = shift;
  Post([this, maximum = static_cast<int>(maximum >> shift)] {
    ProgressBar1_->setRange(0, maximum);
  });
}

void TFrmUpdate::SetProgress(int64_t position) {
  Post([this, position = static_cast<int>(position >> mProgressShift.load())] {
    // QProgressBar ignores a value beyond its range, so an overshoot is cut to the maximum and the
    // bar still fills.
    ProgressBar1_->setValue(std::min(position, ProgressBar1_->maximum()));
  });
}

void TFrmUpdate::SetSpeedText(const std::string& text) {
  Post([this, text = Text(text)] { SpeedStatus_->setText(text); });
}

void TFrmUpdate::SetButtonEnabled(TUpdateButton button, bool enabled) {
  Post([this, button, enabled] { ButtonOf(button)->setEnabled(enabled); });
}

void TFrmUpdate::SetAbortCaption(const std::string& caption) {
  Post([this, text = Text(caption)] { btnAbort_->setText(text); });
}

void TFrmUpdate::ShowWindow() {
  Post([this] {
    show();
    raise();
  });
}

}  // namespace nelvo::panels
