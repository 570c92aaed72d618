/*
 * Finds, downloads and starts program updates, reporting each step to the sink. A check fetches
 * the list and its signature as parts, verifies them and keeps them in the data folder; the
 * download, the version lookup and the installation each load that kept list again instead of
 * passing it on in memory. A download moves the former update folder aside, then fetches each file
 * and compares it with the list. mAbortMode carries the outcome between the operations and the
 * abort button, while mCancled stops the transfer in progress through THttpProgress.
 */
#include "panels/update/UpdateCore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/AppDataDir.h"
#include "core/SizeName.h"
#include "core/VersionInfo.h"
#include "panels/update/UpdateCrypto.h"
#include "panels/update/UpdateSettings.h"
#include "panels/update/VersionNumber.h"
#include "platform/Exceptions.h"
#include "platform/Translate.h"

namespace nelvo::panels {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPart = ".part";
// 1 << 20 is 1,048,576 bytes, the limit for both the download and the later read of the list.
constexpr int64_t kMaxListBytes = 1 << 20;
constexpr int64_t kMaxSignatureBytes = 1024;

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts;
}

// A regular file, not a link to one.
bool IsPlainFile(const std::string& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() == fs::file_type::regular;
}

}  // namespace

// Ask, RequestTerminate and TickClock stay unset. Without an Ask, RunInstallation treats the
// question as declined, so the caller has to supply one.
TUpdateEnvironment TUpdateEnvironment::Program() {
  TUpdateEnvironment env;
  env.ProductName = core::GetVersion().DoGetString("ProductName");
  env.Version = core::GetVersion().DoGetString("FileVersion");
  env.AppDataDir = core::AppDataDir();
  env.PublicKeyHex = BuiltInUpdatePublicKey();
  env.Now = LocalNow;
  env.StartProcess = platform::StartProcess;
  return env;
}

// The sink is kept by reference and called from here on, so it must be ready for calls before the
// core is built and must outlive it. ReadIniFile comes last because it replaces the default file
// name and folder set above it.
TUpdateCore::TUpdateCore(TUpdateEnvironment environment, TUpdateSink& sink)
    : mEnv(std::move(environment)), mSink(sink), mHttp(std::make_unique<THttpClient>()) {
  if (!mEnv.Now) {
    mEnv.Now = LocalNow;
  }
  if (!mEnv.StartProcess) {
    mEnv.StartProcess = platform::StartProcess;
  }
  mUpdateFileName = kDefaultUpdateFilename;
  mAbsoluteUpdateDirectory = mEnv.AppDataDir;
  mRelativeUpdateDirectory = kDefaultUpdateDirectory;
  mSink.SetButtonEnabled(TUpdateButton::Install, false);
  ReadIniFile();
}

TUpdateCore::~TUpdateCore() = default;

void TUpdateCore::ReadIniFile() {
  const TUpdateSettings settings = ReadUpdateSettings(mEnv.AppDataDir, mSink);
  mDownloadLink = settings.DownloadLink;
  mUpdateFileName = settings.UpdateFilename;
  mRelativeUpdateDirectory = settings.RelativeUpdateDirectory;
}

void TUpdateCore::WriteIniFile() {
  WriteUpdateSettings(mEnv.AppDataDir, mSink);
}

// Relies on AppDataDir ending with "/": "/data/" and "Update" give "/data/Update/".
std::string TUpdateCore::UpdateDirectory() const {
  return mAbsoluteUpdateDirectory + mRelativeUpdateDirectory + "/";
}

uint64_t TUpdateCore::Ticks() const {
  return (mEnv.TickClock != nullptr ? *mEnv.TickClock : platform::CurrentClock()).TickCount();
}

// Sets the starting point for the first speed that Work calculates, so time spent before this
// transfer does not count.
void TUpdateCore::WorkBegin(int64_t maximum) {
  mSink.SetProgressRange(maximum);
  FTime = Ticks();
  FBytes = 0;
}

// count is the total so far, so the speed comes from the difference to the last report: going from
// 4096 to 12288 bytes in 4 ms shows 2048.00 KB/s. Two reports within the same tick would divide by
// zero; the size received is shown instead.
void TUpdateCore::Work(int64_t count) {
  mSink.SetProgress(count);
  std::string speed = core::GetSizeName(count);
  const uint64_t now = Ticks();
  if (now > FTime) {
    // Bytes per millisecond, near enough kilobytes per second.
    speed = platform::Format(
        "%.2f KB/s", {static_cast<double>(count - FBytes) / static_cast<double>(now - FTime)});
  }
  mSink.SetSpeedText(speed);
  FTime = now;
  FBytes = count;
}

// A failed request gives 0, just like an unknown length, so one unreachable file does not stop the
// total from being added up.
int64_t TUpdateCore::GetFileSize(const std::string& AFileName) {
  try {
    return mHttp->Head(mDownloadLink + AFileName);
  } catch (const std::exception&) {
    return 0;
  }
}

namespace {

// Fetches url into a new file at path (never through a link, never over
// something already there); the file is gone again when this fails.
bool FetchNewFile(THttpClient& http, const std::string& url, const std::string& path,
                  int64_t maxBytes, int64_t expected, THttpProgress* progress) {
  // O_EXCL makes the open fail if the name exists in any form, links included, so callers must
  // clear leftovers first. On that failure the existing file is left alone, since the unlink below
  // is reached only for a file created here.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    return false;
  }
  bool ok = true;
  try {
    http.Get(url, fd, maxBytes, expected, progress);
  } catch (const std::exception&) {
    ok = false;
  }
  // Some file systems report a failed write only on close, so its result counts too.
  if (::close(fd) != 0) {
    ok = false;
  }
  if (!ok) {
    ::unlink(path.c_str());
  }
  return ok;
}

// The kept list and its signature are replaced, never written in place.
bool RenameOver(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

// Returns 0 once the new list is kept, -1 when it could not be fetched or stored, and -2 when the
// signature is missing or does not verify. For -2 the reason is already logged; for -1 the caller
// logs it.
int TUpdateCore::CheckUpdateInfo(const std::string& Link) {
  const std::string list = mEnv.AppDataDir + mUpdateFileName;
  const std::string signature = list + kSignatureSuffix;
  const std::string listPart = list + kPart;
  const std::string signaturePart = signature + kPart;
  // Left over from a run that ended midway; unlink never follows a link.
  ::unlink(listPart.c_str());
  ::unlink(signaturePart.c_str());
  try {
    DownloadSize = mHttp->Head(Link);
  } catch (const std::exception&) {
    return -1;
  }
  if (!FetchNewFile(*mHttp, Link, listPart, kMaxListBytes, DownloadSize, this)) {
    return -1;
  }
  // The signature is a second, tiny transfer; passing no progress keeps it from resetting the bar
  // and speed shown for the list.
  if (!FetchNewFile(*mHttp, Link + kSignatureSuffix, signaturePart, kMaxSignatureBytes, 0,
                    nullptr)) {
    ::unlink(listPart.c_str());
    mSink.AddLine(platform::tr(kSignatureFailed));
    return -2;
  }
  // Verification works on the parts, so a list that fails it never replaces the one kept from an
  // earlier check.
  try {
    VerifyUpdateList(ReadSmallFile(listPart, kMaxListBytes),
                     ReadSmallFile(signaturePart, kMaxSignatureBytes), mEnv.PublicKeyHex);
  } catch (const std::exception& error) {
    ::unlink(listPart.c_str());
    ::unlink(signaturePart.c_str());
    mSink.AddLine(error.what());
    return -2;
  }
  if (!RenameOver(signaturePart, signature) || !RenameOver(listPart, list)) {
    ::unlink(listPart.c_str());
    ::unlink(signaturePart.c_str());
    return -1;
  }
  return 0;
}

// Reads the list that CheckUpdateInfo has just kept. A load failure becomes a text, so no
// exception leaves the check through here.
std::string TUpdateCore::GetUpdateVersion(const std::string& AFileName) {
  try {
    return LoadKeptUpdateList(mEnv.AppDataDir, AFileName, mEnv.PublicKeyHex).Version;
  } catch (const std::exception&) {
    return "unknown";
  }
}

void TUpdateCore::CheckForUpdates() {
  // Install is left as it is: only a complete, verified download enables it.
  mSink.SetProgress(0);
  mSink.SetButtonEnabled(TUpdateButton::Download, false);
  mSink.SetButtonEnabled(TUpdateButton::Check, false);
  mSink.SetButtonEnabled(TUpdateButton::ShowReleaseNotes, false);
  // Both are reset for each run: a cancel request left over from the last one would abort the
  // first transfer at once.
  mAbortMode = kAbortRunning;
  mCancled = false;
  mSink.SetAbortCaption(platform::tr("Abort update"));
  mSink.ShowWindow();

  // Each way out of the check has to call this, or the Check button stays disabled. Download is
  // not restored here; only a check that read a release version enables it.
  auto endCheck = [this] {
    mSink.SetAbortCaption(platform::tr("Close"));
    mSink.SetButtonEnabled(TUpdateButton::Check, true);
  };
  // A version that does not convert ends the check here, not in an error
  // handler that a worker thread has not got.
  auto versionNumber = [this](const std::string& text, uint32_t& number) {
    try {
      number = GetVersionNumber(text);
      return true;
    } catch (const platform::Exception&) {
      mSink.AddLine(platform::tr("Invalid version information: ") + text);
      return false;
    }
  };

  mSink.AddLine(platform::tr("Current version of ") + mEnv.ProductName + " " + mEnv.Version);
  uint32_t current = 0;
  if (!versionNumber(mEnv.Version, current)) {
    endCheck();
    return;
  }
  const std::string link = mDownloadLink + mUpdateFileName;
  mSink.AddLine(platform::tr("Read update information on ") + link);
  const int result = CheckUpdateInfo(link);
  if (result != 0) {
    if (result == -1) {
      mSink.AddLine(platform::trFormat("No update information available on %s", {link}));
      mSink.AddLine(platform::tr(
          "Please check if connection to inernet is available and your firewall settings"));
    }
    endCheck();
    return;
  }
  mSink.AddLine(platform::tr("Found update information..."));
  const std::string release = GetUpdateVersion(mUpdateFileName);
  uint32_t releaseNumber = 0;
  if (!versionNumber(release, releaseNumber)) {
    endCheck();
    return;
  }
  mSink.AddLine(platform::tr("Version of release: ") + release);
  // Enabled before the comparison, so the current release can be downloaded again even when the
  // program is up to date.
  mSink.SetButtonEnabled(TUpdateButton::Download, true);
  mSink.AddLine("");
  // Compared as numbers because text order would put "1.10" before "1.9".
  if (current < releaseNumber) {
    mSink.AddLine(platform::trFormat("A newer version of %s is available", {mEnv.ProductName}));
  } else {
    mSink.AddLine(mEnv.ProductName + platform::tr(" already up to date"));
  }
  endCheck();
}

void TUpdateCore::DownloadUpdates() {
  mSink.AddLine(std::string(91, '-'));
  mSink.AddLine(platform::tr("Process update information..."));
  ProcessUpdateInfo(mUpdateFileName);
  // ProcessUpdateInfo returns 0 on success and on failure alike, so the outcome is read from the
  // mode that FailDownload sets.
  if (mAbortMode == kAbortCancelled) {
    return;
  }
  mSink.AddLine("");
  mSink.AddLine(platform::tr("Setup is ready for execution"));
  mSink.AddLine(platform::tr("Please close your program and run installation programs"));
  mSink.AddLine(platform::tr("Setup files are located under ") + mAbsoluteUpdateDirectory +
                mRelativeUpdateDirectory);
  // The only place that enables Install; it is reached after the whole list has been processed
  // without a failure.
  mSink.SetButtonEnabled(TUpdateButton::Install, true);
}

// Failure and user abort share the cancelled mode, so the next click on the abort button closes
// the window. logFailure is false when the abort has already been logged.
void TUpdateCore::FailDownload(bool logFailure) {
  mAbortMode = kAbortCancelled;
  mSink.SetButtonEnabled(TUpdateButton::Install, false);
  mSink.SetAbortCaption(platform::tr("Close"));
  if (logFailure) {
    mSink.AddLine(platform::tr("Download of updates failed"));
  }
}

int TUpdateCore::ProcessUpdateInfo(const std::string& AFileName) {
  // The former setup moves aside and the new one is incomplete until the
  // last file verified: a setup started meanwhile would end the program
  // with the rest of the files lost.
  mSink.SetButtonEnabled(TUpdateButton::Install, false);
  try {
    // Loaded from disk and verified again, so a download does not depend on a check made in the
    // same run.
    const TUpdateList list = LoadKeptUpdateList(mEnv.AppDataDir, AFileName, mEnv.PublicKeyHex);
    mSink.AddLine(std::to_string(list.Files) + platform::tr(" files to download "));
    mSink.AddLine(platform::tr("Last program update on: ") + list.Date);
    mAbortMode = kAbortRunning;
    mCancled = false;
    mSink.SetAbortCaption(platform::tr("Abort"));
    if (!DownloadFiles(list)) {
      return 0;
    }
  } catch (const std::exception& error) {
    mSink.AddLine(error.what());
    FailDownload(true);
    return 0;
  }
  // The mode is set before the event is raised, so a handler that asks for the release notes
  // already finds the download done.
  mAbortMode = kAbortDone;
  mSink.SetButtonEnabled(TUpdateButton::ShowReleaseNotes, true);
  if (mOnUpdateEvent) {
    mOnUpdateEvent(*this, 1);
  }
  return 0;
}

bool TUpdateCore::PrepareUpdateDirectory() {
  const std::string folder = mAbsoluteUpdateDirectory + mRelativeUpdateDirectory;
  std::error_code error;
  if (fs::symlink_status(folder, error).type() == fs::file_type::directory) {
    const std::tm now = mEnv.Now();
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &now);
    std::string version = mEnv.Version;
    std::ranges::replace(version, '.', '_');
    const std::string backup =
        mAbsoluteUpdateDirectory + "_" + mRelativeUpdateDirectory + "_" + stamp + "_" + version;
    fs::rename(folder, backup);  // raises, which ends the download with its message
    mSink.AddLine(platform::tr("Save former Version of NelvoDesk to ") + backup);
  }
  // mkdir also fails when a file or a link has the folder's name, since only a real directory was
  // moved away above.
  if (::mkdir(folder.c_str(), 0700) != 0) {
    mSink.AddLine(platform::tr("No access to create directory for installation path"));
    mSink.AddLine(platform::tr("Please execute program setup manually"));
    return false;
  }
  return true;
}

bool TUpdateCore::DownloadFiles(const TUpdateList& list) {
  if (list.Files == 0) {
    return true;
  }
  mTotalDownloadSize = 0;
  // Asks for every size up front, one HEAD request per file. The sum is only shown; a file whose
  // size is not reported adds 0 and is still downloaded.
  for (const TUpdateFile& file : list.Entries) {
    mTotalDownloadSize += GetFileSize(file.Name);
  }
  mSink.AddLine(platform::tr("Total download size ") + core::GetSizeName(mTotalDownloadSize));
  if (!PrepareUpdateDirectory()) {
    FailDownload(true);
    return false;
  }
  // A failed file does not end the loop: the rest are still tried, so the log shows a result for
  // each, but a single failure fails the whole download.
  bool allOk = true;
  for (int i = 0; i < list.Files; ++i) {
    const TUpdateFile& file = list.Entries[static_cast<size_t>(i)];
    const std::string line = platform::tr("Download file ") + std::to_string(i) +
                             platform::tr(" of ") + std::to_string(list.Files) + "  " + file.Name;
    const int index = mSink.AddLine(line + ".....");
    const int result = DownLoadFile(mDownloadLink + file.Name, UpdateDirectory(), file);
    mSink.ReplaceLine(index, line + (result == 0 ? ", OK" : ", ERROR"));
    allOk = allOk && result == 0;
    // A cancel first makes the running transfer fail, so that file's line ends in ERROR before the
    // loop stops here.
    if (mAbortMode > kAbortRunning) {
      mSink.AddLine(platform::tr("Update abborted by user"));
      FailDownload(false);
      return false;
    }
  }
  if (!allOk) {
    FailDownload(true);
  }
  return allOk;
}

int TUpdateCore::DownLoadFile(const std::string& Link, const std::string& AInstallationDirectory,
                              const TUpdateFile& File) {
  const bool ok = FetchChecked(Link, AInstallationDirectory, File.Name, File.Size, File.Sha256);
  if (!ok) {
    mSink.AddLine(platform::tr("Download aborted.."));
  }
  mSink.AddLine(platform::tr("Delete download.."));
  return ok ? 0 : -1;
}

// maxBytes is both the limit and the exact size required. For 1000 bytes, a longer body is stopped
// while it is being written, and one of 999 is rejected by the comparison below.
bool TUpdateCore::FetchChecked(const std::string& url, const std::string& dir,
                               const std::string& name, int64_t maxBytes,
                               const std::string& sha256) {
  try {
    DownloadSize = mHttp->Head(url);
  } catch (const std::exception&) {
    return false;
  }
  const std::string part = dir + name + kPart;
  const std::string target = dir + name;
  if (!FetchNewFile(*mHttp, url, part, maxBytes, DownloadSize, this)) {
    return false;
  }
  std::error_code error;
  // On failure file_size returns the largest value, which a size of -1 would equal after the cast,
  // hence the test of error. The hash is calculated only when the size fits.
  const bool matches = fs::file_size(part, error) == static_cast<uintmax_t>(maxBytes) && !error &&
                       FileSha256(part) == sha256;
  // Never over a name that is already there: the folder was made empty.
  if (!matches ||
      ::renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    ::unlink(part.c_str());
    return false;
  }
  return true;
}

// Returns the path of the notes, not their text, and only while the mode says that a download
// completed. A link in place of the file is not accepted.
std::string TUpdateCore::ReleaseNotesToShow() {
  if (mAbortMode == kAbortDone) {
    mSink.SetButtonEnabled(TUpdateButton::ShowReleaseNotes, true);
    const std::string notes = UpdateDirectory() + "Release.txt";
    if (IsPlainFile(notes)) {
      return notes;
    }
  }
  mSink.AddLine(platform::tr("no release information available"));
  return {};
}

void TUpdateCore::RunInstallationClick() {
  mSink.AddLine(platform::tr("Execute installation file..."));
  RunInstallation("");
}

// The argument is ignored: the installer is the one named by the kept list, which is loaded and
// verified anew.
void TUpdateCore::RunInstallation(const std::string&) {
  TUpdateList list;
  try {
    list = LoadKeptUpdateList(mEnv.AppDataDir, mUpdateFileName, mEnv.PublicKeyHex);
  } catch (const std::exception& error) {
    mSink.AddLine(error.what());
    return;
  }
  const TUpdateFile* installer = list.Find(list.Installer);
  const std::string path = UpdateDirectory() + list.Installer;
  const bool present = installer != nullptr && IsPlainFile(path);
  const std::string name = present ? list.Installer : "";
  const std::string question = platform::trFormat(
      "Nelvo found installation file %s click yes if NELVO should terminate yet and install new "
      "version. click no to abort update",
      {name});
  // The question is asked even when the installer is absent; the missing file is reported only
  // after a Yes.
  if (!mEnv.Ask || !mEnv.Ask(question)) {
    return;
  }
  if (!present) {
    mSink.ShowWindow();
    mSink.AddLine(platform::tr("Can not find executable setup file"));
    mSink.SetButtonEnabled(TUpdateButton::Install, false);
    return;
  }
  std::error_code error;
  // Compared with the list again because the file may have changed on disk since the download.
  // installer cannot be null here, as present was tested above.
  if (fs::file_size(path, error) != static_cast<uintmax_t>(installer->Size) || error ||
      FileSha256(path) != installer->Sha256) {
    mSink.AddLine(platform::tr("Setup file failed the signature check"));
    return;
  }
  // The download created the file with mode 0600, so it cannot be executed until the owner's
  // execute bit is set.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
  platform::ProcessOptions options;
  options.Program = path;
  options.WorkingDir = UpdateDirectory();
  // The installer has to carry on while this program ends, so its exit is not awaited.
  options.Wait = false;
  const platform::ProcessResult started = mEnv.StartProcess(options);
  // Termination is requested only after the installer has started; otherwise the program stays
  // open and shows the error.
  if (!started.Started()) {
    mSink.AddLine(started.ErrorText);
    return;
  }
  if (mEnv.RequestTerminate) {
    mEnv.RequestTerminate();
  }
}

void TUpdateCore::Cancel() {
  int running = kAbortRunning;
  // Only a running mode changes, so closing the window does not turn a finished download into a
  // cancelled one. The mode is set before mCancled: a worker whose transfer stops must already
  // find it changed, or DownloadFiles would go on to the next file.
  mAbortMode.compare_exchange_strong(running, kAbortCancelled);
  mCancled = true;
}

bool TUpdateCore::AbortClick() {
  switch (mAbortMode.load()) {
    case kAbortRunning:
      // Same order as in Cancel, for the same reason. The window stays open so the worker's last
      // lines can still be read.
      mAbortMode = kAbortCancelled;
      mCancled = true;
      return false;
    case kAbortDone:
      mSink.SetAbortCaption(platform::tr("Close"));
      mAbortMode = kAbortClosed;
      return false;
    // Reached after a first click during a run, and after any download that FailDownload ended.
    case kAbortCancelled:
      return true;
    default:
      return false;
  }
}

}  // namespace nelvo::panels
