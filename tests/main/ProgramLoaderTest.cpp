/*
 * Loads programs through ProgramLoader with a fake controller and recording ports, and checks the
 * result code, the order of controller calls and what the window is told. A load runs on two
 * threads: the loader waits in rounds on the test's thread, where it sleeps, pumps events and
 * looks for Cancel, while a worker interprets the file. The fixture supplies both sleeps and the
 * pump, so a test can hold the worker with release, act from within a round and let the worker go
 * again. Controller calls and short sleeps go into the shared list calls, which shows their order.
 */
#include "main/ProgramLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/CToolList.h"
#include "core/WorkPieceGroup.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "machine/controller/OutputGenerator.h"
#include "machine/protocol/CmdGenerator.h"
#include "machine/settings/CncParams.h"
#include "main/parsercheck/InterpreterCheck.h"
#include "platform/EventLoop.h"
#include "tests/main/FakeController.h"
#include "tests/main/MainFakes.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace nelvo::main {
namespace {

using fakes::FakeController;
using fakes::Lines;
using namespace std::chrono_literals;

// Takes the window's place and keeps what the loader reports. The two hooks run inside the
// loader's own calls, which lets a test act at a known point of a load, before or after the worker
// has started.
class RecordingPort : public LoadPort {
public:
  void SetCaption(const std::string& text) override { caption = text; }
  void ShowProgress(bool) override {
    ++progressShown;
    Invoke(onShowProgress);
  }
  // With cancelAt at 0 Cancel is never pressed and the checks are not even counted. With cancelAt
  // at 1 the first check already answers true, as does every later one.
  bool ProgressCancelled() override { return cancelAt > 0 && ++cancelChecks >= cancelAt; }
  void CloseProgress() override { ++progressClosed; }
  void ShowResult(const std::vector<std::string>& lines) override { result = lines; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void ShowInformation(const std::vector<std::string>& lines) override { information = lines; }
  void ShowCncFile() override { ++drawn; }
  void MoveSpindleModel(const core::TCVector& p) override {
    // Throws before the position is stored, so that the loader meets an exception in the middle of
    // its set-up.
    if (throwOnSpindle) {
      throw std::runtime_error("set-up failed");
    }
    spindle = p;
    Invoke(onMoveSpindle);
  }

  std::string caption;
  int progressShown = 0;
  int progressClosed = 0;
  int cancelAt = 0;
  int cancelChecks = 0;
  int drawn = 0;
  bool throwOnSpindle = false;
  std::vector<std::string> result, messages, information;
  // Starts at a place no test uses, so a missing call cannot pass for a correct position.
  core::TCVector spindle{-1, -1, -1};
  std::function<void()> onShowProgress;
  std::function<void()> onMoveSpindle;
};

class RecordingPanel : public PanelPort {
public:
  void SetRestartEnabled(bool enabled) override { restart = enabled; }
  bool restart = false;
};

class ProgramLoaderTest : public testing::Test {
protected:
  ProgramLoaderTest() {
    // Parameters and processor work on the same tool list and the same C0Aux. Tests that change a
    // tool through the processor count on the loader finding it through the parameters.
    params.SetToolList(&processor.ToolList());
    processor.SetC0Aux(&params.C0Aux());
    // What the controller's wiring copies in the program.
    planner.SetaI(200);
    planner.SetaII(-200);
    planner.SetG00Feed(1000);
    // The interpreter's pauses go through workerSleep below, which is where a test can hold the
    // worker.
    processor.SetSleep(context.workerSleep);
    auto fake = std::make_unique<FakeController>(loop);
    fake->log = &calls;
    // The raw pointer is taken before the holder becomes the owner. It is only good as long as the
    // holder keeps this fake.
    controller = fake.get();
    holder.Replace(std::move(fake));
    actions.btnPauseClick = [this] { calls.push_back("btnPauseClick"); };
  }
  // Frees a worker that still waits in workerSleep. The body runs before any member is destroyed,
  // so release and the loader still exist at that moment.
  ~ProgramLoaderTest() override { release = true; }

  // The stream is a temporary and closes at the end of its statement, so the text is completely
  // written before the path is handed to a load.
  std::string file(const std::string& name, const std::string& text) const {
    const std::string path = (dir / name).string();
    std::ofstream(path) << text;
    return path;
  }
  std::string lines(const std::string& line, int count) const {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += line + "\n";
    }
    return text;
  }
  int count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }

  nelvo::test::TempDir dir;
  platform::ManualClock clock{1000};
  platform::EventLoop loop{clock};
  std::vector<std::string> calls;
  int rounds = 0;
  // Atomic because the worker reads it while the test's thread, or a helper thread, sets it. True
  // by default, so that the worker does not wait unless a test asks for it.
  std::atomic<bool> release{true};
  std::function<void()> pump;
  MainContext context{clock,
                      [this](uint32_t ms) {
                        // Sleeps of 500 ms are the loader's waiting rounds. Their number depends
                        // on how fast the worker is, so they are counted and kept out of the call
                        // list; other sleeps are logged, for example as "50 ms".
                        if (ms == 500) {
                          ++rounds;
                        } else {
                          calls.push_back(std::to_string(ms) + " ms");
                        }
                        // The manual clock moves by the full time while the thread really sleeps
                        // for 1 ms, which gives the worker a chance to run without making the test
                        // slow.
                        clock.Advance(ms);
                        std::this_thread::sleep_for(1ms);
                      },
                      [this] { Invoke(pump); },
                      [this](uint32_t) {
                        // Waits in steps of 1 ms until release is set, but for 5000 steps at most,
                        // so a forgotten release delays a test by some seconds and does not hang
                        // it.
                        for (int i = 0; i < 5000 && !release; ++i) {
                          std::this_thread::sleep_for(1ms);
                        }
                      }};
  machine::TCncParams params;
  interp::TCncProcessor processor{"", 10};
  interp::TLAHBuffer planner{50};
  ControllerHolder holder;
  FakeController* controller = nullptr;
  Lines memo;
  RecordingPanel panel;
  RecordingPort port;
  TMainActions actions;
  // The loader is built from the members above it and must stay below them. It also is destroyed
  // before them.
  ProgramLoader loader{{context, processor, planner, params, nullptr, holder, memo, panel, port,
                        actions, [] { return std::string("NELVO Zivo 1.0.0.0"); }}};
};

TEST_F(ProgramLoaderTest, AConnectedLoadResetsTheControllerAndEndsInAutomaticMode) {
  const std::string path = file("part.cnc", "G01 X10 Y5 F300\nG01 X20\n");
  // The last tool in the list gets a feed of its own, 777, which must come back as AutoFeed.
  // Without a valid tool, in the second load below, AutoFeed becomes 100.
  const int32_t tool = processor.ToolList().Count() - 1;
  params.SetCurrentTool(tool);
  processor.ToolList().Get(tool)->SetFeed(777);

  EXPECT_EQ(loader.OpenCncFile(path, 0, false), ProgramLoader::Loaded);
  const std::vector<std::string> reset{
      "SetFeedRate(0)",         "Pause",        "ClearSequenceBuf",
      "InitCoordSys",           "ResetExecBuf", "SetProcessingState(0x40000,0)",
      "AddExecBuf(TExecS 0,0)", "50 ms",        "SetProcessingState(0x100,0)"};
  // Nine reset calls at the start and two closing calls at the end are fixed. In between lie the
  // status updates of the rounds, whose number varies, so only both ends are compared.
  ASSERT_GE(calls.size(), reset.size() + 2);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 9), reset);
  // Each waiting round asks the controller for its state exactly once.
  EXPECT_EQ(count("UpdateControllerInfo"), rounds);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
            (std::vector<std::string>{"Pause", "SetAutomaticMode"}));
  EXPECT_EQ(port.caption, "NELVO Zivo 1.0.0.0          CNC-File: " + path);
  EXPECT_TRUE(params.StartAuto);
  EXPECT_EQ(loader.CurrentAutoProgramNo(), -1);
  EXPECT_EQ(loader.CurrentControllerProgramNo(), -2);
  EXPECT_DOUBLE_EQ(params.AutoFeed, 777.0);
  EXPECT_GT(loader.LineCount(), 0);
  EXPECT_EQ(loader.ProgramPath(), dir.str());
  EXPECT_EQ(port.drawn, 1);
  EXPECT_EQ(port.progressShown, 1);
  EXPECT_EQ(port.progressClosed, 1);
  EXPECT_EQ(memo.lines.back().rfind("Dauer Laden CNC-File: ", 0), 0u);

  params.SetCurrentTool(-1);
  EXPECT_EQ(loader.OpenCncFile(path, 0, false), ProgramLoader::Loaded);
  EXPECT_DOUBLE_EQ(params.AutoFeed, 100.0);
}

TEST_F(ProgramLoaderTest, ADisconnectedLoadMovesTheSpindleModelAndLeavesTheController) {
  controller->connected = false;
  params.C0() = core::TCVector(1, 2, 3);
  EXPECT_EQ(loader.OpenCncFile(file("p.cnc", "G01 X1\n"), 0, false), ProgramLoader::Loaded);
  // The message is evaluated only when the check fails, and then calls is not empty, so front()
  // has an element to give.
  EXPECT_TRUE(calls.empty()) << calls.front();
  // Without a connection the spindle model is set to C0, here (1, 2, 3).
  EXPECT_DOUBLE_EQ(port.spindle.z(), 3);
}

TEST_F(ProgramLoaderTest, AStartLineReachesTheInterpreterBeforeTheWorkerStarts) {
  controller->connected = false;
  // The spindle model moves before the worker is made.
  int32_t startIndex = -1;
  port.onMoveSpindle = [&] { startIndex = processor.StartIndex(); };
  EXPECT_EQ(loader.OpenCncFile(file("p.cnc", lines("G01 X1", 130)), 120, false),
            ProgramLoader::Loaded);
  EXPECT_EQ(startIndex, 120);
}

TEST_F(ProgramLoaderTest, NothingLoadsWhileTheControllerRunsAutomatically) {
  // The refusal also presses Pause through the actions and explains itself in the information
  // window; the caller only gets false.
  controller->automatic = true;
  EXPECT_FALSE(loader.isReadyForFileOpen());
  EXPECT_EQ(calls, std::vector<std::string>{"btnPauseClick"});
  EXPECT_EQ(port.information,
            (std::vector<std::string>{"", "Controller is running in automatic mode",
                                      "Please stop running program first,",
                                      "and then load new program", "or disconnect from controller",
                                      "", "Click START-Button to continue program execution"}));
}

TEST_F(ProgramLoaderTest, MoreThanTwentyErrorsStopTheLoadAlsoWhenTheWorkerIsAlreadyDone) {
  for (bool workerDoneFirst : {false, true}) {
    SCOPED_TRACE(workerDoneFirst);
    // The two runs differ in this setting as well as in timing: the first leaves the worker to run
    // beside the rounds, the second waits for it in ShowProgress.
    params.SetWithLAHB(!workerDoneFirst);
    port.onShowProgress = {};
    if (workerDoneFirst) {
      // The worker finishes before the loop's first look at it.
      port.onShowProgress = [this] {
        // Waits until the worker's State reaches 3, again with a limit of 5000 steps. The 50 ms
        // after it leave the worker time to get from that state to its end.
        for (int i = 0; i < 5000 && processor.LineProcessingInfo().State.load() < 3; ++i) {
          std::this_thread::sleep_for(1ms);
        }
        std::this_thread::sleep_for(50ms);
      };
    }
    port.result.clear();
    params.StartAuto = false;
    // Each of these lines counts as one critical error, so 21 lines are the smallest file that
    // goes beyond twenty.
    const std::string path = file("bad.cnc", lines("X10 Y5", 21));
    EXPECT_EQ(loader.OpenCncFile(path, 0, false), ProgramLoader::TooManyErrors);
    ASSERT_GE(port.result.size(), 2u);
    EXPECT_EQ(port.result[1], "Width 21 critical errors in program");
    EXPECT_LE(port.result.size(), 2u + 51u + 1u);
    EXPECT_FALSE(params.StartAuto);
    EXPECT_FALSE(loader.isLoading());
  }
}

TEST_F(ProgramLoaderTest, CancelAtTheFirstRoundEndsAndJoinsTheWorker) {
  release = false;
  port.cancelAt = 1;
  port.onShowProgress = [] {};
  const std::string path = file("long.cnc", lines("G01 X1 Y1 F100\nG01 X2 Y2", 200));
  // Once the loader has asked for Cancel, the worker is let go. Without this the load would have
  // to wait for a worker that is still held in its pause.
  pump = [this] {
    if (port.cancelChecks >= 1) {
      release = true;
    }
  };
  // The worker waits at its first pause until Cancel was seen.
  port.onShowProgress = [this] { release = false; };
  auto checks = [this] { return port.cancelChecks; };
  EXPECT_EQ(loader.OpenCncFile(path, 0, false), ProgramLoader::Cancelled);
  // One check is enough: after the first yes the loader does not ask again.
  EXPECT_EQ(checks(), 1);
  EXPECT_FALSE(loader.isLoading());
  EXPECT_FALSE(params.StartAuto);
  EXPECT_EQ(count("SetAutomaticMode"), 0);
}

TEST_F(ProgramLoaderTest, UnreadableFilesAndSetUpFailuresGiveThree) {
  const std::string missing = (dir / "missing.cnc").string();
  EXPECT_EQ(loader.OpenCncFile(missing, 0, false), ProgramLoader::Failed);
  EXPECT_EQ(port.messages,
            std::vector<std::string>{"Exception message = Can not read file " + missing});

  // The spindle model is moved in a load without a connection, so this brings the loader to the
  // call that throws.
  controller->connected = false;
  port.throwOnSpindle = true;
  EXPECT_EQ(loader.OpenChosenFile(file("p.cnc", "G01 X1\n"), false), ProgramLoader::Failed);
  EXPECT_EQ(port.messages.back(), "Exception message = set-up failed");
  EXPECT_FALSE(panel.restart);
  // The loading flag must be cleared on the way out of an exception as well, or every later load
  // would be refused as busy.
  EXPECT_FALSE(loader.isLoading());
}

TEST_F(ProgramLoaderTest, AFailedWorkerGivesThreeAfterTheResultWindow) {
  // No controller: no zero points, so the passes raise at their start.
  holder.Reset();
  EXPECT_EQ(loader.OpenCncFile(file("p.cnc", "G01 X1\n"), 0, false), ProgramLoader::Failed);
  ASSERT_FALSE(port.result.empty());
  const bool has900 = std::any_of(port.result.begin(), port.result.end(), [](const std::string& l) {
    return l.find("900") != std::string::npos;
  });
  EXPECT_TRUE(has900) << port.result.back();
  EXPECT_FALSE(params.StartAuto);
}

TEST_F(ProgramLoaderTest, AToolChangeThatCallsItselfFailsTheLoadWithEntry900) {
  params.SetCurrentTool(1);
  std::vector<std::string> get{"T1"};
  // The program asks for T2, and sequence 3 of that tool asks for T1 in its turn, so one change
  // leads into the next. The load has to end with an error entry and not run on.
  processor.ToolList().Get(2)->SetSequenceCommands(3, &get);
  EXPECT_EQ(loader.OpenCncFile(file("t2.cnc", "T2\n"), 0, false), ProgramLoader::Failed);
  const bool has900 = std::any_of(port.result.begin(), port.result.end(), [](const std::string& l) {
    return l.find("00900") != std::string::npos;
  });
  // The window may have stayed empty when this check fails, so back() is called only after a test
  // for that.
  EXPECT_TRUE(has900) << (port.result.empty() ? "no result window" : port.result.back());
  EXPECT_FALSE(params.StartAuto);
}

TEST_F(ProgramLoaderTest, ALoadAskedForFromThePumpIsRefused) {
  const std::string path = file("p.cnc", "G01 X1\n");
  int32_t nested = -1;
  pump = [&] {
    // The pump runs in every round, inside the outer load. Only its first call starts the nested
    // one, because nested is no longer negative afterwards.
    if (nested < 0) {
      nested = loader.OpenCncFile(path, 0, false);
      EXPECT_FALSE(loader.isReadyForFileOpen());
    }
  };
  release = false;
  port.onShowProgress = [this] { release = false; };
  // The worker is held for about 20 ms, long enough for the loader to go through a round and pump
  // while the load is still running. The helper thread must be joined before the test ends, since
  // it uses the fixture.
  std::thread releaser([this] {
    std::this_thread::sleep_for(20ms);
    release = true;
  });
  EXPECT_EQ(loader.OpenCncFile(path, 0, false), ProgramLoader::Loaded);
  releaser.join();
  EXPECT_EQ(nested, ProgramLoader::Busy);
  EXPECT_NE(
      std::find(memo.lines.begin(), memo.lines.end(), "A program is being loaded, request ignored"),
      memo.lines.end());
}

TEST_F(ProgramLoaderTest, StopLoadFromThePumpEndsTheLoadWithOne) {
  release = false;
  // Stopping from an event handler ends in the same result as Cancel in the progress window, which
  // is not used here because cancelAt stays 0.
  pump = [this] { loader.stopLoad(); };
  std::thread releaser([this] {
    std::this_thread::sleep_for(20ms);
    release = true;
  });
  EXPECT_EQ(loader.OpenCncFile(file("p.cnc", lines("G01 X1 Y1 F100", 50)), 0, false),
            ProgramLoader::Cancelled);
  releaser.join();
  EXPECT_FALSE(loader.isLoading());
}

TEST_F(ProgramLoaderTest, ZeroPointsChangeOnlyAfterANormalEnd) {
  // The G10 line sets X of zero point 3 to 5. The controller's group may take this over only when
  // the load ends normally, so the same file is first cancelled and then loaded.
  const std::string path = file("g10.cnc", "G10 L2 P3 X5\nG01 X1 F100\n");
  core::TWorkPieceGroup& group = controller->ControllerInfo().WPG();
  const double before = group.WPx(3).x();

  port.cancelAt = 1;
  release = false;
  pump = [this] { release = true; };
  EXPECT_EQ(loader.OpenCncFile(path, 0, false), ProgramLoader::Cancelled);
  EXPECT_DOUBLE_EQ(group.WPx(3).x(), before);

  // Switches Cancel off for the second load. The pump still sets release, so the worker is not
  // held either.
  port.cancelAt = 0;
  int updates = 0;
  loader.SetUpdateWorkPieces([&] { ++updates; });
  EXPECT_EQ(loader.OpenCncFile(path, 0, false), ProgramLoader::Loaded);
  EXPECT_DOUBLE_EQ(group.WPx(3).x(), 5);
  EXPECT_EQ(updates, 1);
}

TEST_F(ProgramLoaderTest, ALoadHandsOverTheDebugWindowAndFillsAnUnsetZResolution) {
  machine::protocol::TCmdGenerator cmdGen(111);
  machine::TCOutputGenerator og(nullptr, params, processor, cmdGen);
  // A second loader on the same processor, planner and parameters, this time with an output
  // generator. Its empty last entry leaves out the function that gives the program's name.
  ProgramLoader withOutput{
      {context, processor, planner, params, &og, holder, memo, panel, port, actions, {}}};
  Lines debugWindow;
  withOutput.SetDebugWindow(&debugWindow);
  machine::TControllerInfo& info = controller->ControllerInfo();
  const std::string path = file("p.cnc", "G01 X1 F100\n");

  // Only a valid current tool repairs the resolution; a set one stays.
  const struct {
    int32_t tool;
    double before, after;
  } cases[] = {{0, 0.0, 0.02}, {0, 0.005, 0.005}, {-1, 0.0, 0.0}};
  for (const auto& c : cases) {
    params.SetCurrentTool(c.tool);
    // Axis index 2 is Z. With tool 0 a resolution of 0 becomes 0.02, while 0.005 stays as it is;
    // with tool -1 even the 0 stays.
    info.SetResolution(2, c.before);
    EXPECT_EQ(withOutput.OpenCncFile(path, 0, false), ProgramLoader::Loaded);
    EXPECT_DOUBLE_EQ(info.mGetResolution(2), c.after) << c.tool << " " << c.before;
    EXPECT_EQ(og.OutPut(), &debugWindow);
  }
  // A null window is handed over too, so the generator does not keep pointing to a window that was
  // taken away.
  withOutput.SetDebugWindow(nullptr);
  EXPECT_EQ(withOutput.OpenCncFile(path, 0, false), ProgramLoader::Loaded);
  EXPECT_EQ(og.OutPut(), nullptr);
}

// The parser check's host: every input through the loader's ProcessFile.
struct LoaderCheckHost : ParserCheckHost {
  explicit LoaderCheckHost(ProgramLoader& aLoader) : loader(aLoader) {}
  // Passes the loader's result on unchanged and collects the error texts, which would otherwise
  // appear in a window.
  int32_t ProcessFile(const std::string& file) override {
    return loader.ProcessFile(file, [this](const std::string& text) { errors.push_back(text); });
  }
  void ProcessEvents() override {}
  void ShowErrorStop(const std::string& file) override { errorStops.push_back(file); }
  ProgramLoader& loader;
  std::vector<std::string> errors, errorStops;
};

// The window's run: each reviewed example loads, draws and dumps exactly as
// reviewed, the program once, and the machine's own settings stay.
TEST_F(ProgramLoaderTest, ProcessFileDumpsTheExamplesAsReviewedAndLeavesTheMachine) {
  namespace fs = std::filesystem;
  // A value that no load sets by itself: the end of the test checks that it is still there and
  // that the processor points to the parameters' C0Aux again.
  params.C0Aux() = core::TCVector(7.0);
  const fs::path work = dir / "work";
  fs::create_directories(work / "IstOutput");
  LoaderCheckHost host(loader);
  TInterpreterCheck check(processor, planner, host, {});
  int inputs = 0;
  {
    // While the hold exists the loader counts as loading, and OpenCncFile answers Busy.
    // ProcessFile still works under it. The block ends the hold before isLoading is checked.
    ProgramLoader::THold hold(loader);
    for (const auto& entry : fs::directory_iterator(NELVO_VERIFICATION_DIR)) {
      // The directory also contains the SollOutput folder with the expected dumps, which is not an
      // input.
      if (!entry.is_regular_file()) {
        continue;
      }
      ++inputs;
      const std::string name = entry.path().filename().string();
      // The check runs on a copy, so its dump goes to IstOutput in the temporary directory and the
      // examples stay untouched.
      fs::copy_file(entry.path(), work / name);
      check.ProcessInput((work / name).string());
      EXPECT_EQ(
          test::FileBytes(work / "IstOutput" / ("ParserCmd_" + name)),
          test::FileBytes(fs::path(NELVO_VERIFICATION_DIR) / "SollOutput" / ("ParserCmd_" + name)))
          << name;
      // A run holds loading: nothing else may reset the interpreter meanwhile.
      EXPECT_EQ(loader.OpenCncFile((work / name).string(), 0, false), ProgramLoader::Busy);
    }
  }
  // An empty directory would let the loop pass without a single comparison.
  EXPECT_GT(inputs, 0);
  EXPECT_EQ(port.drawn, inputs);
  EXPECT_TRUE(host.errors.empty());
  EXPECT_TRUE(host.errorStops.empty());
  // The controller is only read, as in every load's rounds.
  EXPECT_EQ(count("UpdateControllerInfo"), static_cast<int>(calls.size()));
  EXPECT_FALSE(params.StartAuto);
  EXPECT_DOUBLE_EQ(params.C0Aux().x(), 7.0);
  EXPECT_EQ(processor.C0Aux(), &params.C0Aux());
  EXPECT_FALSE(loader.isLoading());
}

TEST_F(ProgramLoaderTest, ProcessFileReportsItsFailuresAndEndsItsWorker) {
  std::vector<std::string> errors;
  const auto showError = [&errors](const std::string& text) { errors.push_back(text); };
  // A file that cannot be opened is told through the callback only; the result is still Loaded,
  // and nothing is drawn.
  EXPECT_EQ(loader.ProcessFile((dir / "missing.cnc").string(), showError), ProgramLoader::Loaded);
  EXPECT_EQ(errors, std::vector<std::string>{"Error on opening CNC-File"});
  EXPECT_EQ(port.drawn, 0);

  port.result.clear();
  EXPECT_EQ(loader.ProcessFile(file("bad.cnc", lines("X10 Y5", 25)), showError),
            ProgramLoader::TooManyErrors);
  ASSERT_GE(port.result.size(), 2u);
  // The worker may log a few more before the next round sees the limit.
  int counted = 0;
  // The number is read back from the text because it depends on timing: with 25 bad lines it may
  // be anything from 21 to 25.
  ASSERT_EQ(std::sscanf(port.result[1].c_str(), "Width %d critical errors in program", &counted), 1)
      << port.result[1];
  EXPECT_GT(counted, ProgramLoader::kMaxErrors);
  EXPECT_LE(counted, 25);

  // The earlier runs had cancelAt at 0 and counted no checks, so the first check of this run is
  // the one that cancels.
  port.cancelAt = 1;
  release = false;
  pump = [this] { release = true; };
  EXPECT_EQ(loader.ProcessFile(file("long.cnc", lines("G01 X1 Y1 F100", 200)), showError),
            ProgramLoader::Cancelled);
  // Still only the text about the missing file: too many errors and Cancel are told by the result
  // code, not through the callback.
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(loader.isLoading());
  EXPECT_EQ(processor.C0Aux(), &params.C0Aux());
}

TEST(ProgramLoaderResultTest, TheListStopsAfterFiftyOneEntries) {
  core::TMessageLogger log;
  // The logger's own limit is raised above the 60 entries, so that the cut seen below comes from
  // ResultLines.
  log.SetMaxMessageCount(100);
  for (int i = 0; i < 60; ++i) {
    log.Add(600, i, i, "bad");
  }
  const auto lines = ProgramLoader::ResultLines(log, false);
  EXPECT_EQ(lines[0], std::to_string(log.Count()) + " malformed commands found");
  EXPECT_EQ(lines[1], "With " + std::to_string(log.ErrorCount()) + " critical errors in program");
  EXPECT_EQ(lines.back(), "------ cut error message list, only first 50 items are shown ------");
  // 55 lines in all: two headings, 52 lines of list and the note about the cut, which comes last.
  EXPECT_EQ(lines.size(), 2u + 52u + 1u);
}

}  // namespace
}  // namespace nelvo::main
