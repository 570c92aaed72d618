#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "panels/update/HttpClient.h"
#include "panels/update/UpdateList.h"
#include "panels/update/UpdateSink.h"
#include "platform/Clock.h"
#include "platform/Process.h"

namespace nelvo::panels {

// What the updater is given from outside, so a test can put in its own.
struct TUpdateEnvironment {
  std::string ProductName;
  std::string Version;                                   // the running program's "FileVersion"
  std::string AppDataDir;                                // ends with "/"
  std::string PublicKeyHex;                              // the publisher's Ed25519 key
  std::function<std::tm()> Now;                          // local wall-clock time
  platform::Clock* TickClock = nullptr;                  // null: the process's current clock
  std::function<bool(const std::string& question)> Ask;  // Yes gives true
  std::function<void()> RequestTerminate;
  std::function<platform::ProcessResult(const platform::ProcessOptions&)> StartProcess;

  // The running program's values with the built-in key.
  static TUpdateEnvironment Program();
};

inline constexpr int kAbortRunning = 0;
inline constexpr int kAbortCancelled = 1;
inline constexpr int kAbortDone = 2;
inline constexpr int kAbortClosed = 3;

// The updater without its window: each button's operation, the state of
// the abort button and what the window shows, through the sink. A check or a
// download may run on a worker thread while the window's thread clicks
// Abort; AbortMode and the cancel request are the only fields they share.
//
// Nothing from the web folder is trusted until it verifies: the list by the
// publisher's signature, each file by the size and SHA-256 the list gives.
// Files arrive as name + ".part" and get their name only after both match.
class TUpdateCore : private THttpProgress {
public:
  using TUpdateEvent = std::function<void(TUpdateCore& Sender, int State)>;

  TUpdateCore(TUpdateEnvironment environment, TUpdateSink& sink);
  ~TUpdateCore() override;

  void ReadIniFile();
  void WriteIniFile();

  // Button "1. Check for updates".
  void CheckForUpdates();
  // Button "2. Download updates": the download and, when it succeeded, the
  // lines that say the setup is ready.
  void DownloadUpdates();
  int ProcessUpdateInfo(const std::string& AFileName);
  // Button "3. Show release notes": the notes file to show, or empty after
  // logging that there is none.
  std::string ReleaseNotesToShow();
  // Button "4. Install updates".
  void RunInstallationClick();
  void RunInstallation(const std::string& FileName);
  // Button "Abort": true when the window should close.
  bool AbortClick();
  // Closing the window cancels a running check or download as Abort would.
  void Cancel();

  int64_t GetFileSize(const std::string& AFileName);
  int CheckUpdateInfo(const std::string& Link);
  std::string GetUpdateVersion(const std::string& AFileName);
  int DownLoadFile(const std::string& Link, const std::string& AInstallationDirectory,
                   const TUpdateFile& File);

  int AbortMode() const { return mAbortMode; }
  bool Cancelled() const override { return mCancled; }
  const std::string& UpdateFileName() const { return mUpdateFileName; }
  const std::string& DownloadLink() const { return mDownloadLink; }
  void SetDownloadLink(const std::string& link) { mDownloadLink = link; }
  const std::string& AbsoluteUpdateDirectory() const { return mAbsoluteUpdateDirectory; }
  const std::string& RelativeUpdateDirectory() const { return mRelativeUpdateDirectory; }
  // The update folder with a trailing "/".
  std::string UpdateDirectory() const;
  void SetOnUpdateEvent(TUpdateEvent event) { mOnUpdateEvent = std::move(event); }
  int64_t TotalDownloadSize() const { return mTotalDownloadSize; }

private:
  void WorkBegin(int64_t maximum) override;
  void Work(int64_t count) override;
  uint64_t Ticks() const;
  bool DownloadFiles(const TUpdateList& list);
  bool PrepareUpdateDirectory();
  void FailDownload(bool logFailure);
  // Fetches url into dir + name + ".part" and renames it to name when its
  // size (and checksum, when given) match; false after removing the part.
  bool FetchChecked(const std::string& url, const std::string& dir, const std::string& name,
                    int64_t maxBytes, const std::string& sha256);

  TUpdateEnvironment mEnv;
  TUpdateSink& mSink;
  std::unique_ptr<THttpClient> mHttp;

  int64_t DownloadSize = 0;
  uint64_t FTime = 0;
  int64_t FBytes = 0;
  std::atomic<int> mAbortMode{kAbortRunning};
  std::string mUpdateFileName;
  std::string mDownloadLink;
  TUpdateEvent mOnUpdateEvent;
  int64_t mTotalDownloadSize = 0;
  std::string mAbsoluteUpdateDirectory;
  std::string mRelativeUpdateDirectory;
  std::atomic<bool> mCancled{false};
};

}  // namespace nelvo::panels
