/*
 * Shows debug text in a stay-on-top window and lets its menu switch the sources of that text on
 * and off. A menu click changes mSources, and the resulting switch goes through Raise, which
 * redraws the check marks and then calls the owner's handler for that source. Text comes in
 * through addLine and appendToLastLine, which may be called from other threads: they move the work
 * to the window's own thread before touching the text box.
 */
#include "panels/ui/FrmDebug.h"

#include <QEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QThread>
#include <QVBoxLayout>

#include "panels/ui/WindowPlacement.h"

namespace nelvo::panels {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TfrmDebug::TfrmDebug(QWidget* parent) : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("frmDebug");
  setWindowTitle(Tr("Debug"));
  resize(443, 809);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MainMenu1 = new QMenuBar(this);
  layout->setMenuBar(MainMenu1);
  meDebug = new QPlainTextEdit(this);
  meDebug->setLineWrapMode(QPlainTextEdit::NoWrap);
  meDebug->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  meDebug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(meDebug);

  QMenu* file = MainMenu1->addMenu(Tr("File"));
  Close = file->addAction(Tr("Close"), this, [this] { CloseClick(); });
  ClearWindow1 = MainMenu1->addAction(Tr("Clear Window"), this, [this] { ClearWindow1Click(); });
  QMenu* sources = MainMenu1->addMenu(Tr("Debug sources"));
  mnuMainDebugMessages = sources->addAction(Tr("Enable main debug messages"), this,
                                            [this] { mnuMainDebugMessagesClick(); });
  mnuOutputGenDebug =
      sources->addAction(Tr("Output generator"), this, [this] { mnuOutputGenDebugClick(); });
  mnuControllerDriver =
      sources->addAction(Tr("Controller driver"), this, [this] { mnuControllerDriverClick(); });
  mnuAllDebugSources =
      sources->addAction(Tr("All debug sources"), this, [this] { mnuAllDebugSourcesClick(); });
  for (QAction* item :
       {mnuMainDebugMessages, mnuOutputGenDebug, mnuControllerDriver, mnuAllDebugSources}) {
    item->setCheckable(true);
  }
  mnuEnableDebug =
      MainMenu1->addAction(Tr("Enable debug"), this, [this] { mnuEnableDebugClick(); });
  // Needs the four checkable items above to exist, and gives them their first marks from mSources.
  ShowChecks();
}

void TfrmDebug::ShowChecks() {
  // The items show the sources' state; a click's own toggle is undone here.
  mnuMainDebugMessages->setChecked(mSources.Checked(TDebugSource::Main));
  mnuOutputGenDebug->setChecked(mSources.Checked(TDebugSource::OutputGen));
  mnuControllerDriver->setChecked(mSources.Checked(TDebugSource::Driver));
  mnuAllDebugSources->setChecked(mSources.AllChecked());
}

// The marks are redrawn before the handler runs, so the handler already finds a menu that matches
// mSources. A source other than Main and OutputGen goes to OnMnuDriverDebug. Without a handler the
// change in mSources still stands.
void TfrmDebug::Raise(const TDebugSwitch& change, QObject* sender) {
  ShowChecks();
  const TfrmDebugMnuDebugEvent& handler = change.first == TDebugSource::Main ? OnMnuMainDebug
                                          : change.first == TDebugSource::OutputGen
                                              ? OnMnuOutputGenDebug
                                              : OnMnuDriverDebug;
  if (handler) {
    handler(sender != nullptr ? sender : this, change.second);
  }
}

// Runs on each activation of the window, through event(), and reports the switches that
// Activation() returns in their order, with the window as sender.
void TfrmDebug::FormActivate() {
  for (const TDebugSwitch& change : mSources.Activation()) {
    Raise(change, this);
  }
}

void TfrmDebug::mnuAllDebugSourcesClick() {
  for (const TDebugSwitch& change : mSources.ToggleAll()) {
    Raise(change);
  }
}

void TfrmDebug::mnuEnableDebugClick() {
  // The toggle comes first because the caption and the line are both read from the new state. The
  // line goes straight to meDebug, not through AddLineHere, so it also appears when this click has
  // just switched debugging off.
  mSources.ToggleDebugEnabled();
  mnuEnableDebug->setText(Q(mSources.EnableItemCaption()));
  meDebug->appendPlainText(Q(mSources.EnableLine()));
}

void TfrmDebug::ClearWindow1Click() { meDebug->clear(); }

bool TfrmDebug::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    FormActivate();
  }
  return QDialog::event(event);
}

void TfrmDebug::addLine(const std::string& line) {
  if (QThread::currentThread() != thread()) {
    // The lambda holds its own copy of the line, since the caller's string may be gone when the
    // queued call runs. With this window as the context, Qt drops calls still waiting when it is
    // destroyed.
    QMetaObject::invokeMethod(this, [this, line] { AddLineHere(line); }, Qt::QueuedConnection);
    return;
  }
  AddLineHere(line);
}

void TfrmDebug::appendToLastLine(const std::string& text) {
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(this, [this, text] { ContinueLineHere(text); },
                              Qt::QueuedConnection);
    return;
  }
  ContinueLineHere(text);
}

void TfrmDebug::AddLineHere(const std::string& line) {
  if (isVisible() && mSources.DebugEnabled()) {
    meDebug->appendPlainText(Q(line));
  }
}

void TfrmDebug::ContinueLineHere(const std::string& text) {
  if (!isVisible() || !mSources.DebugEnabled()) {
    return;
  }
  // An empty log has no last line to continue, so the text becomes its first line.
  if (meDebug->document()->isEmpty()) {
    meDebug->appendPlainText(Q(text));
    return;
  }
  // A cursor of its own writes at the end without replacing what the user has selected, and starts
  // no new paragraph: "abc" followed by "def" reads "abcdef" on one line.
  QTextCursor cursor(meDebug->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(Q(text));
}

}  // namespace nelvo::panels
