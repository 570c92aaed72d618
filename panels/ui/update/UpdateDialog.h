#pragma once

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "panels/update/UpdateCore.h"
#include "panels/update/UpdateJob.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace nelvo::panels {

// The updater's window. It wires its buttons to TUpdateCore, runs checks and
// downloads on a worker thread and shows what the core reports; everything
// the core reports is queued onto the window's thread, in order.
class TFrmUpdate : public QDialog, private TUpdateSink {
public:
  using TUpdateEvent = std::function<void(TFrmUpdate& Sender, int State)>;

  // An environment without a question asks with a Yes/No box; one without
  // a terminate request quits the application.
  explicit TFrmUpdate(TUpdateEnvironment environment, QWidget* parent = nullptr);
  ~TFrmUpdate() override;

  TUpdateCore& Core() { return *mCore; }
  // Raised on the window's thread when a download has completed.
  void SetOnUpdateEvent(TUpdateEvent event) { mOnUpdateEvent = std::move(event); }
  void RunInstallation(const std::string& FileName) { mCore->RunInstallation(FileName); }
  // Waits until a running check or download has ended (its reports may
  // still be queued).
  void WaitForWorker();
  bool Busy() const;

  QPlainTextEdit* Memo1() const { return Memo1_; }
  QLabel* SpeedStatus() const { return SpeedStatus_; }
  QProgressBar* ProgressBar1() const { return ProgressBar1_; }
  QPushButton* btnCheckForUpdates() const { return btnCheckForUpdates_; }
  QPushButton* btnDownloadUpdates() const { return btnDownloadUpdates_; }
  QPushButton* btnShowReleaseInfos() const { return btnShowReleaseInfos_; }
  QPushButton* btnRunInstallation() const { return btnRunInstallation_; }
  QPushButton* btnAbort() const { return btnAbort_; }

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  int AddLine(const std::string& line) override;
  void ReplaceLine(int index, const std::string& line) override;
  void SetProgressRange(int64_t maximum) override;
  void SetProgress(int64_t position) override;
  void SetSpeedText(const std::string& text) override;
  void SetButtonEnabled(TUpdateButton button, bool enabled) override;
  void SetAbortCaption(const std::string& caption) override;
  void ShowWindow() override;

  void Post(std::function<void()> call);
  QPushButton* ButtonOf(TUpdateButton button) const;
  void StartJob(std::function<void()> job);
  void StopWorker();
  void ShowReleaseNotes();

  QPlainTextEdit* Memo1_;
  QLabel* SpeedStatus_;
  QProgressBar* ProgressBar1_;
  QPushButton* btnCheckForUpdates_;
  QPushButton* btnDownloadUpdates_;
  QPushButton* btnShowReleaseInfos_;
  QPushButton* btnRunInstallation_;
  QPushButton* btnAbort_;

  std::mutex mLinesMutex;
  int mLineCount = 0;
  std::atomic<int> mProgressShift{0};  // bits dropped so a large size fits the bar
  TUpdateEvent mOnUpdateEvent;
  std::unique_ptr<TUpdateCore> mCore;
  platform::ThreadPtr<TUpdateJob> mWorker;
};

}  // namespace nelvo::panels
