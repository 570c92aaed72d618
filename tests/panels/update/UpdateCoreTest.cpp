/*
 * Tests the update core without a window. Publish serves a signed list and its files, and Core
 * builds an updater with a fixed date, a hand-moved clock and prepared answers that reports into a
 * recording sink. CheckForUpdates keeps the list and its signature in the data folder,
 * DownloadUpdates reads that kept pair and fills _Updates, and RunInstallationClick starts the
 * installer found there. The steps depend on each other in this order, so tests change the server
 * or the folder between them to make a certain step fail.
 */
#include "panels/update/UpdateCore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "panels/update/UpdateJob.h"
#include "tests/panels/update/RecordingUpdateSink.h"
#include "tests/panels/update/UpdatePublisher.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TempDir.h"

namespace nelvo::panels {
namespace {

namespace fs = std::filesystem;
using test::TUpdatePublisher;
using Files = std::vector<std::pair<std::string, std::string>>;

// The contents are 17 and 10 bytes long, which gives the total of 27 checked after a download.
const Files kTwoFiles = {{"Release.txt", "Notes of 1.0.1.0\n"}, {"setup.run", "#!/bin/sh\n"}};

// A missing file gives an empty string, which lets a test poll for a file that is still to come.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  // Replaces former content; the temporary stream closes the file at the end of the statement.
  std::ofstream(path, std::ios::binary) << text;
}

// The data folder one level below a private one, so a file an update wrongly
// writes beside it ("../x") lands where only this test looks.
class DataDir {
public:
  DataDir() : path_(outer_.path() / "data") { fs::create_directory(path_); }
  const fs::path& path() const { return path_; }
  // Ends with a slash, so names can be appended directly.
  std::string str() const { return path_.string() + "/"; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

private:
  // Declared before path_, since members are built in order of declaration and path_ is derived
  // from this one.
  nelvo::test::TempDir outer_;
  fs::path path_;
};

// The members are public because the failure cases reach them through a reference to this base
// class, which protected access would not allow from a derived test.
class UpdateCoreTest : public testing::Test {
public:
  UpdateCoreTest() {
    WriteText(dir / "NelvoDesk.INI", "[Setup]\nDownloadLink=" + server.BaseUrl() + "\n");
  }

  // Each call replaces the former updater, so a reference from an earlier call must not be used
  // again. The data folder, the server and the sink carry over.
  TUpdateCore& Core(const std::string& version = "1.0.0.10") {
    TUpdateEnvironment env;
    env.ProductName = "NelvoDesk";
    env.Version = version;
    env.AppDataDir = dir.str();
    env.PublicKeyHex = publisher.PublicKeyHex();
    // A fixed 2024-01-31 09:45:12, since the log and the backup folder's name contain the date. In
    // std::tm years count from 1900 and months from 0, so January is 0.
    env.Now = [] {
      std::tm t{};
      t.tm_year = 2024 - 1900;
      t.tm_mon = 0;
      t.tm_mday = 31;
      t.tm_hour = 9;
      t.tm_min = 45;
      t.tm_sec = 12;
      return t;
    };
    // Reads answer at the moment of the question, so a test can change its reply after the updater
    // is built.
    env.Ask = [this](const std::string& question) {
      questions.push_back(question);
      return answer;
    };
    env.RequestTerminate = [this] { ++terminates; };
    // This clock moves only when a test advances it, so the speed shown does not depend on the
    // machine.
    env.TickClock = &clock;
    core = std::make_unique<TUpdateCore>(std::move(env), sink);
    core->SetOnUpdateEvent([this](TUpdateCore& sender, int state) {
      EXPECT_EQ(&sender, core.get());
      EXPECT_EQ(state, 1);
      ++events;
    });
    return *core;
  }

  // Puts a signed list and its files into the web folder.
  std::string Publish(const std::string& version, const Files& files,
                      const std::string& installer = "") {
    const std::string text = TUpdatePublisher::ListText(version, files, installer);
    server.Serve("/Updates.txt", text);
    server.Serve("/Updates.txt.sig", publisher.Sign(text));
    for (const auto& [name, content] : files) {
      server.Serve("/" + name, content);
    }
    return text;
  }

  // The pair as a check would have kept it.
  void Keep(const std::string& text, const std::string& signature) {
    // Overwrites what the check stored, so the next download meets a pair of the test's choosing.
    WriteText(dir / "Updates.txt", text);
    WriteText(dir / "Updates.txt.sig", signature);
  }

  void CheckAndDownload(const std::string& version = "1.0.0.10") {
    TUpdateCore& updater = Core(version);
    updater.CheckForUpdates();
    // A failed ASSERT leaves only this helper, so the download is skipped but the calling test
    // goes on.
    ASSERT_TRUE(sink.Enabled(TUpdateButton::Download)) << Log();
    updater.DownloadUpdates();
  }

  // Reads the lines without the lock, so no worker may be adding lines meanwhile.
  std::string Log() const {
    std::string all;
    for (const auto& line : sink.lines) {
      all += line + "\n";
    }
    return all;
  }

  // Gives the first match, or -1, which is below every real index. A comparison of positions
  // therefore proves order only if the lines are known to exist.
  int IndexOf(const std::string& line) const {
    for (size_t i = 0; i < sink.lines.size(); ++i) {
      if (sink.lines[i] == line) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

  bool AnyPartFile() const {
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      if (entry.path().extension() == ".part") {
        return true;
      }
    }
    return false;
  }

  // Names of the top level only; comparing the whole set also catches a file nobody expected.
  std::set<std::string> TopEntries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  DataDir dir;
  nelvo::test::THttpTestServer server;
  TUpdatePublisher publisher;
  test::TRecordingUpdateSink sink;
  platform::ManualClock clock;
  // Declared after the sink and the clock, so it is destroyed while both still exist.
  std::unique_ptr<TUpdateCore> core;
  std::vector<std::string> questions;
  bool answer = true;
  int terminates = 0;
  int events = 0;
};

TEST_F(UpdateCoreTest, ACheckComparesTheReleaseWithTheProgram) {
  struct Case {
    const char* release;
    std::string verdict;
  };
  for (const Case& c : {Case{"1.0.0.9", "NelvoDesk already up to date"},
                        Case{"1.0.1.0", "A newer version of NelvoDesk is available"}}) {
    sink.Reset();
    Publish(c.release, kTwoFiles);
    TUpdateCore& updater = Core();
    updater.CheckForUpdates();
    const std::string link = server.BaseUrl() + "Updates.txt";
    const std::vector<std::string> expected = {"Current version of NelvoDesk 1.0.0.10",
                                               "Read update information on " + link,
                                               "Found update information...",
                                               std::string("Version of release: ") + c.release,
                                               "",
                                               c.verdict};
    EXPECT_EQ(sink.lines, expected);
    // The download is offered in both cases, even when the program is up to date.
    EXPECT_TRUE(sink.Enabled(TUpdateButton::Download));
    EXPECT_TRUE(sink.Enabled(TUpdateButton::Check));
    EXPECT_FALSE(sink.Enabled(TUpdateButton::ShowReleaseNotes));
    EXPECT_EQ(sink.abortCaption, "Close");
    EXPECT_EQ(updater.AbortMode(), kAbortRunning);
  }
}

TEST_F(UpdateCoreTest, ACheckWithoutServerSaysSo) {
  // Built before the stop, while the server still runs.
  const std::string link = server.BaseUrl() + "Updates.txt";
  server.Stop();
  Core().CheckForUpdates();
  EXPECT_TRUE(sink.Has("No update information available on " + link)) << Log();
  EXPECT_TRUE(
      sink.Has("Please check if connection to inernet is available and your firewall settings"));
  EXPECT_FALSE(sink.Enabled(TUpdateButton::Download));
  EXPECT_TRUE(sink.Enabled(TUpdateButton::Check));
  EXPECT_EQ(sink.abortCaption, "Close");
}

TEST_F(UpdateCoreTest, AnInvalidVersionEndsTheCheckLikeAFailure) {
  // The list is correctly signed, so only its version can end this check.
  Publish("unknown", kTwoFiles);
  Core().CheckForUpdates();
  EXPECT_EQ(sink.lines.back(), "Invalid version information: unknown") << Log();
  EXPECT_FALSE(sink.Enabled(TUpdateButton::Download));
  EXPECT_TRUE(sink.Enabled(TUpdateButton::Check));
  EXPECT_EQ(sink.abortCaption, "Close");

  sink.Reset();
  Publish("1.0.1.0", kTwoFiles);
  // The program's own version is refused before the network is used: the number of list requests
  // stays the same.
  const int requests = server.RequestCount("GET /Updates.txt");
  Core("5.0.0.0").CheckForUpdates();
  EXPECT_EQ(sink.lines.back(), "Invalid version information: 5.0.0.0") << Log();
  EXPECT_TRUE(sink.Enabled(TUpdateButton::Check));
  EXPECT_EQ(server.RequestCount("GET /Updates.txt"), requests);
}

TEST_F(UpdateCoreTest, AListThatDoesNotVerifyIsNotKept) {
  // Has its own key, so its signatures are well formed but do not match the key given to the
  // updater.
  TUpdatePublisher other;
  const std::string text = TUpdatePublisher::ListText("1.0.1.0", kTwoFiles);
  struct Case {
    std::string text, signature;
  };
  std::string changed = text;
  // Keeps the length and changes only the last character after the text was signed.
  changed.back() = ' ';
  for (const Case& c : {Case{text, other.Sign(text)}, Case{changed, publisher.Sign(text)},
                        Case{text, "not a signature"}}) {
    sink.Reset();
    server.Serve("/Updates.txt", c.text);
    server.Serve("/Updates.txt.sig", c.signature);
    Core().CheckForUpdates();
    EXPECT_TRUE(sink.Has("Update information failed the signature check")) << Log();
    EXPECT_FALSE(sink.Enabled(TUpdateButton::Download));
    // Neither the list nor its signature may stay behind, because a later download works from the
    // kept pair.
    EXPECT_EQ(TopEntries(), std::set<std::string>{"NelvoDesk.INI"});
  }
  sink.Reset();
  server.Serve("/Updates.txt", text);
  // A list that arrives without its signature counts as one that failed the check.
  server.Remove("/Updates.txt.sig");
  Core().CheckForUpdates();
  EXPECT_TRUE(sink.Has("Update information failed the signature check")) << Log();
  EXPECT_EQ(TopEntries(), std::set<std::string>{"NelvoDesk.INI"});
}

TEST_F(UpdateCoreTest, ADownloadFetchesEveryListedFile) {
  Publish("1.0.1.0", kTwoFiles);
  CheckAndDownload();
  EXPECT_TRUE(sink.Has("2 files to download ")) << Log();
  EXPECT_TRUE(sink.Has("Last program update on: 2024-01-31"));
  EXPECT_TRUE(sink.Has("Download file 0 of 2  Release.txt, OK"));
  EXPECT_TRUE(sink.Has("Download file 1 of 2  setup.run, OK"));
  for (const auto& [name, content] : kTwoFiles) {
    EXPECT_EQ(ReadText(dir / "_Updates" / name), content);
  }
  // Files carry the ending .part while they are being fetched; after success none may be left.
  EXPECT_FALSE(AnyPartFile());
  EXPECT_EQ(core->AbortMode(), kAbortDone);
  EXPECT_EQ(events, 1);
  // Success may be announced only after the last file; the OK line was already shown to exist
  // above.
  EXPECT_GT(IndexOf("Setup is ready for execution"),
            IndexOf("Download file 1 of 2  setup.run, OK"));
  EXPECT_TRUE(sink.Has("Setup files are located under " + dir.str() + "_Updates"));
  EXPECT_TRUE(sink.Enabled(TUpdateButton::Install));
  EXPECT_TRUE(sink.Enabled(TUpdateButton::ShowReleaseNotes));
  EXPECT_EQ(core->TotalDownloadSize(), 27);
  EXPECT_EQ(core->ReleaseNotesToShow(), dir.str() + "_Updates/Release.txt");
  // False means the window stays open. The first click moves kAbortDone to kAbortClosed, and a
  // further click changes nothing.
  EXPECT_FALSE(core->AbortClick());
  EXPECT_EQ(sink.abortCaption, "Close");
  EXPECT_EQ(core->AbortMode(), kAbortClosed);
  EXPECT_FALSE(core->AbortClick());
}

TEST_F(UpdateCoreTest, InstallIsOffFromTheStartOfADownloadUntilItCompletes) {
  Publish("1.0.1.0", kTwoFiles);
  TUpdateCore& updater = Core();
  updater.CheckForUpdates();
  EXPECT_FALSE(sink.Enabled(TUpdateButton::Install)) << "a check downloads no setup";
  // The second round starts with Install switched on by the first, so it shows that a download
  // switches it off itself.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first download" : "a download after a complete one");
    // Without this the second round would find a former folder and save it as a backup.
    fs::remove_all(dir / "_Updates");
    std::vector<bool> whileDownloading;
    // Samples the button at each progress report, on the downloading thread and with the sink's
    // lock already held.
    sink.onProgress = [&] { whileDownloading.push_back(sink.Enabled(TUpdateButton::Install)); };
    updater.DownloadUpdates();
    sink.onProgress = nullptr;
    // Without any sample the next comparison would match two empty lists and prove nothing.
    ASSERT_FALSE(whileDownloading.empty());
    EXPECT_EQ(whileDownloading, std::vector<bool>(whileDownloading.size(), false));
    EXPECT_TRUE(sink.Enabled(TUpdateButton::Install)) << Log();
  }
}

TEST_F(UpdateCoreTest, ProgressShowsTheSizeOrTheSpeed) {
  const std::string list = Publish("1.0.1.0", {{"big.bin", std::string(300000, 'b')}});
  TUpdateCore& updater = Core();
  updater.CheckForUpdates();
  // The list, with no time passing: its size.
  EXPECT_EQ(sink.speed, std::to_string(list.size()) + " Byte");
  // Each report now moves the clock, so time passes during the download and a speed can be worked
  // out.
  sink.onProgress = [this] { clock.Advance(10); };
  updater.DownloadUpdates();
  EXPECT_EQ(sink.progressMax, 300000);
  EXPECT_EQ(sink.progress, 300000);
  // The value depends on how many reports the transfer makes, so only its form is checked: digits,
  // a point and two decimals.
  EXPECT_TRUE(std::regex_match(sink.speed, std::regex(R"(\d+\.\d\d KB/s)"))) << sink.speed;
}

TEST_F(UpdateCoreTest, AnEmptyListStillCompletes) {
  // With nothing to fetch, the download still has to reach its success steps, including the event.
  Publish("1.0.1.0", {});
  CheckAndDownload();
  EXPECT_TRUE(sink.Has("0 files to download ")) << Log();
  EXPECT_EQ(core->AbortMode(), kAbortDone);
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(sink.Has("Setup is ready for execution"));
}

TEST_F(UpdateCoreTest, AFormerUpdateFolderIsSavedFirst) {
  fs::create_directory(dir / "_Updates");
  WriteText(dir / "_Updates" / "old.txt", "old");
  Publish("1.2.4.0", kTwoFiles);
  CheckAndDownload("1.2.3.4");
  const std::string backup = dir.str() + "__Updates_20240131_094512_1_2_3_4";
  EXPECT_EQ(ReadText(fs::path(backup) / "old.txt"), "old");
  EXPECT_TRUE(sink.Has("Save former Version of NelvoDesk to " + backup)) << Log();
  // The old folder is moved away, so the new one holds no file of the former update.
  EXPECT_FALSE(fs::exists(dir / "_Updates" / "old.txt"));
  EXPECT_EQ(events, 1);
}

TEST_F(UpdateCoreTest, EveryFailureEndsTheDownloadWithoutSuccess) {
  struct Case {
    std::string name;
    std::function<void(UpdateCoreTest&)> arrange;  // after a good check
  };
  // Has the length of a SHA-256 in hex, so a case fails for its file name and not for a malformed
  // hash.
  const std::string hash(64, 'a');
  // Makes a step that keeps a correctly signed list with the given file entry, so the signature
  // cannot be what fails. The inner function copies the text because it runs after this call has
  // returned.
  auto keepSigned = [](const std::string& files) {
    return [files](UpdateCoreTest& t) {
      const std::string text =
          "[UpdateInfo]\nFiles=1\nVersion=1.0.1.0\n[InstallationFiles]\n" + files;
      t.Keep(text, t.publisher.Sign(text));
    };
  };
  // Each case spoils one thing. The changed byte turns the final line feed into a carriage return,
  // so the length stays 10 and only the hash differs; the longer file has 11 bytes.
  const std::vector<Case> cases = {
      {"404 on File1", [](UpdateCoreTest& t) { t.server.Remove("/setup.run"); }},
      {"a changed byte",
       [](UpdateCoreTest& t) { t.server.Serve("/setup.run", std::string("#!/bin/sh\r")); }},
      {"longer than its size",
       [](UpdateCoreTest& t) { t.server.Serve("/setup.run", std::string("#!/bin/sh\n\n")); }},
      {"another key",
       [](UpdateCoreTest& t) {
         TUpdatePublisher other;
         const std::string text = TUpdatePublisher::ListText("1.0.1.0", kTwoFiles);
         t.Keep(text, other.Sign(text));
       }},
      {"kept list changed",
       [](UpdateCoreTest& t) {
         // The appended line breaks the signature of the kept list, which shows that a download
         // verifies it again.
         std::ofstream(t.dir / "Updates.txt", std::ios::app) << "File9=x\n";
       }},
      {"../x", keepSigned("File0=../x\nSize0=1\nSha2560=" + hash + "\n")},
      {"/etc/x", keepSigned("File0=/etc/x\nSize0=1\nSha2560=" + hash + "\n")},
      {"sub/x", keepSigned("File0=sub/x\nSize0=1\nSha2560=" + hash + "\n")},
      {"a plain file as folder", [](UpdateCoreTest& t) { WriteText(t.dir / "_Updates", "x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also removes the plain file that the last case puts in the folder's place.
    fs::remove_all(dir / "_Updates");
    sink.Reset();
    events = 0;
    // Publishing anew restores replies that an earlier case removed or changed.
    Publish("1.0.1.0", kTwoFiles);
    TUpdateCore& updater = Core();
    updater.CheckForUpdates();
    // Has to follow the check, which would otherwise overwrite the kept pair.
    c.arrange(*this);
    updater.DownloadUpdates();
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(sink.Has("Setup is ready for execution")) << Log();
    EXPECT_TRUE(sink.Has("Download of updates failed")) << Log();
    EXPECT_FALSE(sink.Enabled(TUpdateButton::Install));
    // A failure ends in the same mode as a cancel, so the next click on the abort button closes
    // the window.
    EXPECT_EQ(updater.AbortMode(), kAbortCancelled);
    EXPECT_EQ(sink.abortCaption, "Close");
    EXPECT_FALSE(AnyPartFile());
    const std::set<std::string> allowed = {"NelvoDesk.INI", "Updates.txt", "Updates.txt.sig",
                                           "_Updates"};
    for (const std::string& name : TopEntries()) {
      EXPECT_TRUE(allowed.contains(name)) << name;
    }
    // This is where "../x" would land if the name were simply joined to the data folder.
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "x"));
    // The bad name is refused before a request is sent: "../x" behind the server's address would
    // reduce to /x.
    EXPECT_EQ(server.RequestCount("GET /x"), 0);
    EXPECT_TRUE(updater.ReleaseNotesToShow().empty());
  }
}

TEST_F(UpdateCoreTest, AFailedFileKeepsItsLineAndTheOthersStillCome) {
  Publish("1.0.1.0", kTwoFiles);
  // One missing file fails the update but does not stop the loop, so the second file still
  // arrives.
  server.Remove("/Release.txt");
  CheckAndDownload();
  EXPECT_TRUE(sink.Has("Download file 0 of 2  Release.txt, ERROR")) << Log();
  EXPECT_TRUE(sink.Has("Download aborted.."));
  EXPECT_TRUE(sink.Has("Download file 1 of 2  setup.run, OK"));
  EXPECT_EQ(ReadText(dir / "_Updates" / "setup.run"), "#!/bin/sh\n");
  EXPECT_FALSE(fs::exists(dir / "_Updates" / "Release.txt"));
}

TEST_F(UpdateCoreTest, ACancelStopsTheDownloadAndOnlyIt) {
  Publish("1.0.1.0", kTwoFiles);
  server.Serve("/Release.txt", {200, "Notes of 1.0.1.0\n", 200});
  TUpdateCore& updater = Core();
  updater.CheckForUpdates();
  sink.onProgress = [&] {
    // The dotted line is there only while the file is on its way, so the cancel falls within its
    // transfer.
    if (sink.Has("Download file 0 of 2  Release.txt.....")) {
      sink.onProgress = nullptr;
      EXPECT_FALSE(updater.AbortClick());
    }
  };
  updater.DownloadUpdates();
  EXPECT_TRUE(sink.Has("Download file 0 of 2  Release.txt, ERROR")) << Log();
  EXPECT_EQ(sink.lines.back(), "Update abborted by user");
  // A cancel is reported as the user's choice and not as a failure.
  EXPECT_FALSE(sink.Has("Download of updates failed"));
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(AnyPartFile());
  EXPECT_EQ(updater.AbortMode(), kAbortCancelled);
  // Unlike a failed file, a cancel stops the loop, so the second file is never requested.
  EXPECT_EQ(server.RequestCount("GET /setup.run"), 0);
  // In kAbortCancelled the click returns true, which lets the window close.
  EXPECT_TRUE(updater.AbortClick());

  sink.lines.clear();
  fs::remove_all(dir / "_Updates");
  // The same updater runs again: a new download must clear the earlier cancel.
  updater.DownloadUpdates();
  EXPECT_TRUE(sink.Has("Download file 0 of 2  Release.txt, OK")) << Log();
  EXPECT_EQ(events, 1);
}

TEST_F(UpdateCoreTest, AWorkerDownloadIsCancelledFromTheWindowsThread) {
  Publish("1.0.1.0", kTwoFiles);
  server.Serve("/Release.txt", {200, "Notes of 1.0.1.0\n", 2000});
  TUpdateCore& updater = Core();
  updater.CheckForUpdates();
  // The worker uses the updater by reference, so it has to be joined before the test ends.
  auto worker = platform::NewThread<TUpdateJob>([&] { updater.DownloadUpdates(); });
  // Waits up to about 5 seconds for the transfer to begin; Has takes the lock, so it may run
  // beside the worker.
  for (int i = 0; i < 500 && !sink.Has("Download file 0 of 2  Release.txt....."); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(updater.AbortClick());
  // Must precede the reads below, since Log and events are not guarded.
  worker->WaitFor();
  EXPECT_TRUE(sink.Has("Download file 0 of 2  Release.txt, ERROR")) << Log();
  EXPECT_TRUE(sink.Has("Update abborted by user"));
  EXPECT_FALSE(AnyPartFile());
  EXPECT_EQ(events, 0);
}

TEST_F(UpdateCoreTest, TheVerifiedInstallerStartsAndTheProgramEnds) {
  // Writes its number of arguments to marker in its working folder. A "0" in _Updates/marker thus
  // shows a start without arguments and from that folder.
  const std::string script = "#!/bin/sh\necho \"$#\" > marker\n";
  Publish("1.0.1.0", {{"Release.txt", "notes"}, {"setup.run", script}}, "setup.run");
  CheckAndDownload();
  // The first click is answered with no: the question is asked, but nothing starts and the program
  // goes on.
  answer = false;
  core->RunInstallationClick();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0],
            "Nelvo found installation file setup.run click yes if NELVO should terminate yet and "
            "install new version. click no to abort update");
  EXPECT_EQ(terminates, 0);
  EXPECT_FALSE(fs::exists(dir / "_Updates" / "marker"));

  answer = true;
  core->RunInstallationClick();
  EXPECT_EQ(terminates, 1) << Log();
  const fs::path marker = dir / "_Updates" / "marker";
  // Waits for the content and not just for the file, because the shell creates marker before echo
  // writes to it.
  for (int i = 0; i < 500 && ReadText(marker) != "0\n"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(ReadText(marker), "0\n");
}

TEST_F(UpdateCoreTest, AChangedInstallerIsNotStarted) {
  Publish("1.0.1.0", {{"setup.run", "#!/bin/sh\ntouch marker\n"}}, "setup.run");
  CheckAndDownload();
  // Has the same length as the published script, so only its hash gives the change away.
  WriteText(dir / "_Updates" / "setup.run", "#!/bin/sh\ntouch markex\n");
  core->RunInstallationClick();
  EXPECT_TRUE(sink.Has("Setup file failed the signature check")) << Log();
  EXPECT_EQ(terminates, 0);
  // Gives a script started by mistake time to create its file before the test looks for it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(dir / "_Updates" / "markex"));

  sink.Reset();
  // This list names no installer, so the question shows an empty name between two blanks.
  Publish("1.0.1.0", {{"Release.txt", "notes"}});
  CheckAndDownload();
  core->RunInstallationClick();
  EXPECT_EQ(questions.back(),
            "Nelvo found installation file  click yes if NELVO should terminate yet and "
            "install new version. click no to abort update");
  // The answer is yes here, so it is the missing installer that keeps the program running.
  EXPECT_TRUE(sink.Has("Can not find executable setup file")) << Log();
  EXPECT_FALSE(sink.Enabled(TUpdateButton::Install));
  EXPECT_EQ(terminates, 0);
}

}  // namespace
}  // namespace nelvo::panels
