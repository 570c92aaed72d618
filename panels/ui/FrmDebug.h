#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "panels/DebugSources.h"
#include "platform/MemoSink.h"

class QAction;
class QMenuBar;
class QPlainTextEdit;

namespace nelvo::panels {

using TfrmDebugMnuDebugEvent = std::function<void(QObject* sender, bool debug)>;

// The debug monitor. Drivers, the output generator and the main window
// write their lines into it as into any memo sink; it keeps them only while
// it is shown and debugging is on. A line written from another thread is
// posted to the window's thread, where that is judged.
class TfrmDebug : public QDialog, public platform::TMemoSink {
  Q_OBJECT

public:
  explicit TfrmDebug(QWidget* parent = nullptr);

  TfrmDebugMnuDebugEvent OnMnuOutputGenDebug;
  TfrmDebugMnuDebugEvent OnMnuDriverDebug;
  TfrmDebugMnuDebugEvent OnMnuMainDebug;

  void AddDebug(const std::string& s) { addLine(s); }
  void addLine(const std::string& line) override;
  void appendToLastLine(const std::string& text) override;

  bool mDebugEnabled() const { return mSources.DebugEnabled(); }
  const TDebugSources& Sources() const { return mSources; }

  QPlainTextEdit* meDebug = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QAction* Close = nullptr;
  QAction* ClearWindow1 = nullptr;
  QAction* mnuMainDebugMessages = nullptr;
  QAction* mnuOutputGenDebug = nullptr;
  QAction* mnuControllerDriver = nullptr;
  QAction* mnuAllDebugSources = nullptr;
  QAction* mnuEnableDebug = nullptr;

  void FormActivate();
  void mnuControllerDriverClick() { Raise(mSources.Toggle(TDebugSource::Driver)); }
  void mnuOutputGenDebugClick() { Raise(mSources.Toggle(TDebugSource::OutputGen)); }
  void mnuMainDebugMessagesClick() { Raise(mSources.Toggle(TDebugSource::Main)); }
  void mnuAllDebugSourcesClick();
  void mnuEnableDebugClick();
  void ClearWindow1Click();
  // Ends a modal showing; on the modeless window this also hides it.
  void CloseClick() { done(QDialog::Rejected); }

protected:
  bool event(QEvent* event) override;

private:
  void Raise(const TDebugSwitch& change, QObject* sender = nullptr);
  void ShowChecks();
  void AddLineHere(const std::string& line);
  void ContinueLineHere(const std::string& text);

  TDebugSources mSources;
};

}  // namespace nelvo::panels
