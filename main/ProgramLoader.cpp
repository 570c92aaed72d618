/*
 * Runs one program through the interpreter and its worker thread, while the calling thread keeps
 * the window alive, shows progress and then draws the result. OpenCncFile and ProcessFile are the
 * two entries: both set loading_, prepare the interpreter and meet in runWorker and poll, but only
 * the first touches the controller's queues and can reach finish, which arms automatic mode.
 * Inside these steps -1 means "go on", and 0 or more is a final result passed straight up. Window
 * messages are handled during a load, so stopLoad can run in the middle of poll; loading_, held_
 * and stopRequested_ carry the state between such nested calls.
 */
#include "main/ProgramLoader.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/CTool.h"
#include "core/MessageLogger.h"
#include "interpreter/CamProcessingThread.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "machine/controller/OutputGenerator.h"
#include "machine/exec/ExecWords.h"
#include "machine/protocol/StateBits.h"
#include "machine/settings/CncParams.h"
#include "main/ConnectionModes.h"
#include "platform/Exceptions.h"
#include "platform/FormatFloat.h"
#include "platform/Rounding.h"
#include "platform/Translate.h"

namespace nelvo::main {

using platform::tr;

namespace {

// Also the rhythm at which poll looks at the progress window's Cancel, so a click can wait about
// half a second before it is noticed.
constexpr uint32_t kPollMs = 500;
constexpr uint64_t kStatusReadMs = 250;
constexpr uint32_t kCancelRoundMs = 100;
constexpr uint32_t kAfterSpindleRecordMs = 50;
constexpr int32_t kResultListLimit = 51;
constexpr int kAxisZ = 2;
constexpr double kFallbackZResolutionMm = 0.02;

// The divisor is count + 1, so a count of 0 does not divide by zero and an index up to count stays
// below 100: 50 of 99 gives 50, 99 of 99 gives 99. The product is formed in 64 bits, since index *
// 100 leaves the 32-bit range above about 21 million.
int32_t percent(int32_t index, int32_t count) {
  return static_cast<int32_t>(static_cast<int64_t>(index) * 100 /
                              (static_cast<int64_t>(count) + 1));
}

// The folder keeps a trailing slash so that a file name can be appended: "jobs/a.nc" gives
// "jobs/", while a bare "a.nc" gives an empty string rather than "/", which would mean the root.
std::string folderOf(const std::string& fileName) {
  const std::string parent = std::filesystem::path(fileName).parent_path().string();
  return parent.empty() ? parent : parent + "/";
}

}  // namespace

ProgramLoader::ProgramLoader(Links links) : links_(std::move(links)) {}

// The worker must be joined here, in the body. Members are destroyed in reverse order of
// declaration, so startPosition_ and the check's zeros, to which the interpreter holds pointers,
// would otherwise go before worker_ does.
ProgramLoader::~ProgramLoader() {
  endWorker();
}

// Builds the text from the log alone. Three entries with one error among them give "3 malformed
// commands found", "With 1 critical errors in program" and then the three texts; without errors
// the second line is left out, unless tooManyErrors asks for its own.
std::vector<std::string> ProgramLoader::ResultLines(const core::TMessageLogger& log,
                                                    bool tooManyErrors) {
  std::vector<std::string> lines;
  const int32_t count = log.Count();
  const int32_t errors = log.ErrorCount();
  lines.push_back(platform::trFormat("%s malformed commands found", {std::to_string(count)}));
  if (tooManyErrors) {
    lines.push_back("Width " + std::to_string(errors) + " critical errors in program");
  } else if (errors > 0) {
    lines.push_back(
        platform::trFormat("With %s critical errors in program", {std::to_string(errors)}));
  }
  for (int32_t i = 0; i < count; ++i) {
    lines.push_back(log.GetItemText(i));
    if (i + 1 == kResultListLimit + 1) {
      lines.push_back("------ cut error message list, only first 50 items are shown ------");
      break;
    }
  }
  return lines;
}

void ProgramLoader::showResult(bool tooManyErrors) {
  const core::TMessageLogger& log = links_.processor.LogStack();
  links_.memo.addLine(tr("CAM processor result by processing file ") +
                      links_.processor.ProgramFileName());
  if (log.ErrorCount() > 49) {
    links_.memo.addLine("Print only first 50 message lines...");
  }
  links_.port.ShowResult(ResultLines(log, tooManyErrors));
}

// Has a side effect: when the controller is in automatic mode, the pause action is invoked before
// the operator is told, so a refusal leaves the run paused until START is clicked. A running load
// or a parser check refuses silently.
bool ProgramLoader::isReadyForFileOpen() {
  if (isLoading()) {
    return false;
  }
  if (!links_.controller.Automatic()) {
    return true;
  }
  Invoke(links_.actions.btnPauseClick);
  links_.port.ShowInformation({"", tr("Controller is running in automatic mode"),
                               tr("Please stop running program first,"),
                               tr("and then load new program"), tr("or disconnect from controller"),
                               "", tr("Click START-Button to continue program execution")});
  return false;
}

int32_t ProgramLoader::OpenChosenFile(const std::string& fileName, bool debug) {
  const int32_t result = OpenCncFile(fileName, 0, debug);
  if (result == Loaded) {
    links_.panel.SetRestartEnabled(true);
    links_.port.SetStatusPanel(5, tr(" Execution time: ") + links_.port.ResetStopwatch() + "s");
  }
  return result;
}

// Meant to be called from a window message while the load is still on the stack. The flag is set
// before the worker is freed, because poll tells by it that worker_ must not be used again.
void ProgramLoader::stopLoad() {
  if (!loading_) {
    return;
  }
  stopRequested_ = true;
  endWorker();
}

// Does nothing without a worker, so the early exits and the callers' final clean-up can both call
// it. It blocks until the thread has ended.
void ProgramLoader::endWorker() {
  if (!worker_) {
    return;
  }
  links_.planner.Setfinished(true);
  worker_->Terminate();
  // Destroying the worker waits for it.
  worker_.reset();
}

int32_t ProgramLoader::OpenCncFile(const std::string& fileName, int32_t startIndex,
                                   bool /*debug*/) {
  // isLoading also covers held_, so a program load is refused between two inputs of a parser
  // check, not just during one.
  if (isLoading()) {
    links_.memo.addLine(tr("A program is being loaded, request ignored"));
    return Busy;
  }
  const uint64_t started = links_.context.clock.PerformanceCounter();
  // Set before the wait for the position, so that a second open request arriving meanwhile gets
  // Busy. Each way out below has to clear it again.
  loading_ = true;
  if (!awaitPosition()) {
    links_.memo.addLine(tr("No position report from the controller yet, program not loaded"));
    loading_ = false;
    return Failed;
  }
  stopRequested_ = false;
  progressShown_ = false;
  int32_t result = Failed;
  try {
    result = load(fileName, startIndex);
  } catch (const std::exception& e) {
    links_.port.ShowMessage(tr("Exception message = ") + e.what());
    result = Failed;
  }
  // Whatever ended the load, no worker outlives it.
  endWorker();
  if (progressShown_) {
    links_.port.CloseProgress();
    progressShown_ = false;
  }
  loading_ = false;
  // Counter ticks to milliseconds: 3,000,000 ticks at 10,000,000 ticks a second give 300 ms. The
  // time includes the wait for the position and the drawing.
  const double ms = static_cast<double>(links_.context.clock.PerformanceCounter() - started) *
                    1000.0 / static_cast<double>(links_.context.clock.PerformanceFrequency());
  links_.memo.addLine("Dauer Laden CNC-File: " + platform::FormatFloat("#.0", ms, '.'));
  return result;
}

// True at once without a position source or a connection. Otherwise Await gets the connection test
// along, so that it can notice a board that goes away during the wait.
bool ProgramLoader::awaitPosition() {
  return position_ == nullptr || !links_.controller.Connected() ||
         position_->Await(links_.context, [this] { return links_.controller.Connected(); });
}

// The controller is paused before its buffers are emptied, and only then is the TExecS record
// queued, as ResetExecBuf would otherwise drop it. The V0 bits are written to 0 last, 50 ms after
// that record.
void ProgramLoader::resetController(machine::TNelvoController& controller) {
  const machine::TControllerInfo& info = controller.ControllerInfo();
  const double maxFeed = info.MaxFeed();
  // Scales the slider by G00Feed / MaxFeed: slider 50 with 3000 and 6000 gives 25. A MaxFeed of 0
  // gives feed 0 instead of a division by zero.
  const double feed =
      maxFeed > 0 ? links_.panel.FeedSliderPosition() * info.G00Feed() / maxFeed : 0.0;
  controller.SetFeedRate(platform::roundEven(feed));
  controller.Pause();
  controller.ClearSequenceBuf();
  controller.InitCoordSys();
  controller.ResetExecBuf();
  controller.SetProcessingState(machine::protocol::mbCNC_M30_Mask, 0);
  controller.AddExecBuf(std::make_unique<machine::TExecS>(nullptr, 0, 0));
  links_.context.Sleep(kAfterSpindleRecordMs);
  controller.SetProcessingState(machine::protocol::mbCNC_V0_REACHD_Mask, 0);
}

void ProgramLoader::setUpInterpreter(const std::string& fileName) {
  interp::TCncProcessor& proc = links_.processor;
  machine::TCncParams& params = links_.params;
  platform::TMemoSink& memo = links_.memo;
  proc.meInfo = [&memo](const std::string& line) { memo.addLine(line); };
  proc.mSetCurrentTool(params.CurrentTool());
  startPosition_ = params.C0();
  // The start height is lowered by the tool's KorrZ: z 50 with KorrZ 12 starts at 38. Without a
  // current tool C0 is taken as it is.
  if (const std::shared_ptr<core::TCTool> tool = CurrentToolOf(params)) {
    startPosition_.z() -= tool->KorrZ();
  }
  // The interpreter gets the address, not a value, so the position has to be a member that
  // outlives this call and the worker.
  proc.SetC0Position(&startPosition_);
  if (position_ != nullptr) {
    position_->PlannedFrom(links_.controller.Connected() && position_->Confirmed());
  }
  if (links_.controller) {
    proc.mSetWPG(&links_.controller->ControllerInfo().WPG());
  }
  // Emptied before LoadFile, so that the counts which later decide between Loaded, Rejected and
  // TooManyErrors belong to this file only.
  proc.LogStack().clear();
  if (proc.LoadFile(fileName) != 0) {
    throw platform::EStreamError("Can not read file " + fileName);
  }
}

void ProgramLoader::openScreen(const std::string& fileName) {
  LoadPort& port = links_.port;
  PanelPort& panel = links_.panel;
  port.SetStatusPanel(5, tr(" Execution time: ") + port.ResetStopwatch() + "s");
  links_.memo.addLine(tr("Open CNC file ") + fileName);
  programPath_ = folderOf(fileName);

  panel.SetSpeedBarPosition(panel.SpeedSliderPosition());
  panel.SetFeedSliderPosition(0);
  panel.SetFeedBarPosition(panel.FeedSliderPosition());
  links_.params.mode = 1;
}

int32_t ProgramLoader::load(const std::string& fileName, int32_t startIndex) {
  LoadPort& port = links_.port;
  machine::TCncParams& params = links_.params;
  interp::TCncProcessor& proc = links_.processor;

  port.SetStatusPanel(6, "s: 0 mm");
  port.SetCaption((links_.captionBase ? links_.captionBase() : std::string()) +
                  "          CNC-File: " + fileName);
  openScreen(fileName);

  // The start index and the program-number setting follow Reset, and setUpInterpreter comes later
  // still, so that the reset cannot undo them.
  proc.Reset();
  proc.mSetStartIndex(startIndex);
  proc.SetGenerateProgramNo(params.Animation());
  machine::TCOutputGenerator* og = links_.outputGenerator;
  if (og != nullptr) {
    og->Reset();
  }
  if (links_.controller.Connected()) {
    resetController(*links_.controller.Get());
  }
  if (og != nullptr) {
    // Clears bit 0 and keeps the other flags: 7 becomes 6.
    og->SetFlags(og->Flags() & ~uint16_t{1});
    og->SetOutPut(debugWindow_);
  }

  if (!links_.controller.Connected()) {
    port.MoveSpindleModel(params.C0());
  }
  params.C0Current() = params.C0();
  if (og != nullptr) {
    if (links_.controller) {
      og->P1() = links_.controller->ControllerInfo().M0();
    }
    og->SetAC(links_.controller.Get());
  }
  setUpInterpreter(fileName);

  TLoadProgress progress;
  bool failed = false;
  // An early result has already closed the progress window, or leaves that to OpenCncFile through
  // progressShown_, so nothing below may run for it.
  if (const int32_t early = runWorker(fileName, startIndex, progress, failed); early >= 0) {
    return early;
  }
  drawAndList(progress);

  // Closed before the result window opens; clearing progressShown_ keeps OpenCncFile from closing
  // it a second time.
  port.CloseProgress();
  progressShown_ = false;
  if (proc.LogStack().Count() > 0) {
    showResult(false);
  }
  if (failed) {
    return Failed;
  }
  // A program the interpreter found wrong is shown, never run: an arc that
  // misses its circle would cut the work piece where no one planned it.
  if (proc.LogStack().ErrorCount() > 0) {
    params.StartAuto = false;
    return Rejected;
  }
  finish();
  return Loaded;
}

// Leaves the worker joined when it returns -1, which is what allows the caller to draw from the
// command list. The thread's own failure goes out through failed, read before the worker is freed,
// and not through the return value.
int32_t ProgramLoader::runWorker(const std::string& fileName, int32_t startIndex,
                                 TLoadProgress& progress, bool& failed) {
  LoadPort& port = links_.port;
  machine::TCncParams& params = links_.params;
  interp::TCncProcessor& proc = links_.processor;
  // The planner has its list before the worker may reach it.
  const bool lookAhead = params.WithLAHB();
  if (lookAhead) {
    links_.planner.SetCmdList(&proc.CommandList());
    links_.planner.ResetBuffer();
  }
  worker_ = std::make_unique<interp::TCamProcessingThread>(
      &proc, lookAhead ? &links_.planner : nullptr, links_.context.workerSleep);
  worker_->SetStartIndex(startIndex);

  port.ShowProgress(params.CloseAfterCompilation());
  progressShown_ = true;
  progress.Warnings = proc.LogStack().WarningCount();
  progress.Errors = proc.LogStack().ErrorCount();
  port.UpdateProgress(progress);

  if (const int32_t early = poll(fileName); early >= 0) {
    return early;
  }
  // The worker may have logged its last errors after the final round.
  if (proc.LogStack().ErrorCount() > kMaxErrors) {
    return stopForErrors(fileName);
  }

  const interp::TLineProcessingSnapshot info = proc.LineProcessingInfo().Snapshot();
  progress.LineBar = percent(info.Index, info.MaxItems);
  params.SetCloseAfterCompilation(port.ProgressCloseAfter());
  progress.PathBar = 95;
  port.UpdateProgress(progress);
  links_.context.Pump();
  failed = worker_->Failed();
  endWorker();
  progress.PathBar = 96;
  port.UpdateProgress(progress);
  return -1;
}

void ProgramLoader::drawAndList(TLoadProgress& progress) {
  LoadPort& port = links_.port;
  port.ShowCncFile();
  progress.PathBar = 97;
  port.UpdateProgress(progress);
  links_.context.Pump();
  port.LoadListing();
  progress.PathBar = 98;
  port.UpdateProgress(progress);
}

// The initialisers save the interpreter's pointers before useCheckZeros replaces them. held_ is a
// plain flag, not a counter, so holds must not be nested: the end of the inner one would release
// the outer. The loader must outlive the hold.
ProgramLoader::THold::THold(ProgramLoader& loader)
    : loader_(loader),
      savedW0_(loader.links_.processor.W0()),
      savedC0Aux_(loader.links_.processor.C0Aux()) {
  loader_.held_ = true;
  loader_.useCheckZeros();
}

ProgramLoader::THold::~THold() {
  interp::TCncProcessor& proc = loader_.links_.processor;
  // A W0 that was null is not put back; the interpreter then keeps pointing at checkW0_, which
  // lives as long as the loader. C0Aux is restored even when null.
  if (savedW0_ != nullptr) {
    proc.SetW0Position(savedW0_);
  }
  proc.SetC0Aux(savedC0Aux_);
  loader_.held_ = false;
}

// The values are written anew for each input, so that none starts from what an earlier one may
// have left in them.
void ProgramLoader::useCheckZeros() {
  checkW0_ = core::TCVector(10.0);
  checkC0Aux_ = core::TCVector(0.0);
  links_.processor.SetW0Position(&checkW0_);
  links_.processor.SetC0Aux(&checkC0Aux_);
}

int32_t ProgramLoader::ProcessFile(const std::string& fileName,
                                   const std::function<void(const std::string&)>& showError) {
  // Tests loading_ and not isLoading, because a check run that holds the loader itself must still
  // get through.
  if (loading_) {
    links_.memo.addLine(tr("A program is being loaded, request ignored"));
    return Cancelled;
  }
  std::optional<THold> hold;
  // A single check without an outer hold makes its own, which restores the interpreter's pointers
  // on return, also after an exception.
  if (!held_) {
    hold.emplace(*this);
  }
  loading_ = true;
  stopRequested_ = false;
  progressShown_ = false;
  int32_t result = Loaded;
  bool raised = false;
  try {
    result = processFile(fileName);
  } catch (const std::exception&) {
    raised = true;
  }
  endWorker();
  if (progressShown_) {
    links_.port.CloseProgress();
    progressShown_ = false;
  }
  loading_ = false;
  // Reported only after the worker and the progress window are gone and loading_ is cleared. An
  // exception still counts as done, so the caller learns of it through showError alone.
  if (raised) {
    result = Loaded;
    if (showError) {
      showError(tr("Error on opening CNC-File"));
    }
  }
  return result;
}

int32_t ProgramLoader::processFile(const std::string& fileName) {
  interp::TCncProcessor& proc = links_.processor;
  openScreen(fileName);
  proc.Reset();
  setUpCheckInterpreter(fileName);
  TLoadProgress progress;
  bool failed = false;
  if (const int32_t early = runWorker(fileName, 0, progress, failed); early >= 0) {
    return early;
  }
  drawAndList(progress);
  links_.port.CloseProgress();
  progressShown_ = false;
  if (proc.LogStack().Count() > 0) {
    showResult(false);
  }
  return Loaded;
}

void ProgramLoader::setUpCheckInterpreter(const std::string& fileName) {
  interp::TCncProcessor& proc = links_.processor;
  machine::TCncParams& params = links_.params;
  platform::TMemoSink& memo = links_.memo;
  if (!links_.controller.Connected()) {
    links_.port.MoveSpindleModel(params.C0());
  }
  params.C0Current() = params.C0();
  if (links_.controller) {
    // The interpreter works on a copy of the group; a check never commits
    // it, and its W0 is the check's own.
    proc.mSetWPG(&links_.controller->ControllerInfo().WPG());
  }
  proc.meInfo = [&memo](const std::string& line) { memo.addLine(line); };
  // Comes after mSetWPG, so that the check's own W0 is the last one the interpreter is given.
  useCheckZeros();
  proc.C0() = core::TCVector(0.0);
  // The check's list starts from its own zeros, never the machine's.
  if (position_ != nullptr) {
    position_->PlannedFrom(false);
  }
  proc.mSetCurrentTool(1);
  proc.LogStack().clear();
  if (proc.LoadFile(fileName) != 0) {
    throw platform::EStreamError("Can not read file " + fileName);
  }
}

// Returns -1 once the worker has stopped by itself, which may be before the first round. Errors,
// Cancel and stopLoad end it early.
int32_t ProgramLoader::poll(const std::string& fileName) {
  interp::TCncProcessor& proc = links_.processor;
  LoadPort& port = links_.port;
  platform::Clock& clock = links_.context.clock;
  std::optional<uint64_t> lastStatus;
  while (worker_->Running()) {
    links_.context.Pump();
    // stopLoad may have run inside Pump and freed worker_, so the loop must leave before the
    // worker is used again, including by its own condition.
    if (stopRequested_) {
      return Cancelled;
    }
    // An empty lastStatus makes the first round read the controller at once; later rounds read
    // when more than 250 ms have passed, which a full 500 ms wait covers.
    if (!lastStatus || clock.TickCount() - *lastStatus > kStatusReadMs) {
      // Taken afresh each round: a choice may have replaced it.
      if (links_.controller.Connected()) {
        links_.controller->UpdateControllerInfo();
      }
      lastStatus = clock.TickCount();
    }
    if (proc.LogStack().ErrorCount() > kMaxErrors) {
      return stopForErrors(fileName);
    }
    links_.context.Sleep(kPollMs);
    // Asked again after the wait, since the progress below reads worker_->State().
    if (stopRequested_) {
      return Cancelled;
    }
    if (port.ProgressCancelled()) {
      return cancel();
    }
    TLoadProgress progress;
    // Past state 1 both interpreter bars are shown full and only the planner's progress still
    // moves.
    if (worker_->State() > 1) {
      progress.LineBar = 100;
      progress.PathBar = 100;
      progress.State = 3;
      progress.LookAheadBar = links_.planner.Progress();
    } else {
      const interp::TLineProcessingSnapshot info = proc.LineProcessingInfo().Snapshot();
      progress.State = info.State;
      progress.PathBar = percent(info.IndexStep2, info.MaxItemsStep2);
      progress.LineBar = percent(info.Index, info.MaxItems);
    }
    progress.Warnings = proc.LogStack().WarningCount();
    progress.Errors = proc.LogStack().ErrorCount();
    port.UpdateProgress(progress);
  }
  return -1;
}

int32_t ProgramLoader::stopForErrors(const std::string& /*fileName*/) {
  // The worker is joined first: ResetBuffer and the drawing below touch the planner and the
  // command list it works on.
  endWorker();
  links_.planner.ResetBuffer();
  links_.port.CloseProgress();
  progressShown_ = false;
  // The caption already names this file: the listing and the preview show
  // it too, with its error lines marked, or no error named in the result
  // could be found. It is never run.
  links_.port.ShowCncFile();
  links_.port.LoadListing();
  links_.params.StartAuto = false;
  showResult(true);
  return TooManyErrors;
}

// Asks the worker to stop without joining it yet, because a join would freeze the window.
// endWorker repeats the two requests and then has little left to wait for.
int32_t ProgramLoader::cancel() {
  links_.planner.Setfinished(true);
  worker_->Terminate();
  // The window stays live while the worker reaches its next stop.
  while (worker_->Running()) {
    links_.context.Pump();
    links_.context.Sleep(kCancelRoundMs);
  }
  endWorker();
  links_.planner.ResetBuffer();
  // The check box has to be read while the progress window still exists.
  links_.params.SetCloseAfterCompilation(links_.port.ProgressCloseAfter());
  links_.port.CloseProgress();
  progressShown_ = false;
  return Cancelled;
}

void ProgramLoader::finish() {
  interp::TCncProcessor& proc = links_.processor;
  machine::TCncParams& params = links_.params;
  lineCount_ = proc.mGetCommandItemCount();
  // A program without commands still ends as Loaded, but gets no automatic mode, no StartAuto and
  // no commit of zero points.
  if (lineCount_ <= 0) {
    return;
  }
  params.CurrentProgramLine = 0;
  if (links_.controller.Connected()) {
    links_.controller->Pause();
    links_.controller->SetAutomaticMode();
  }
  // Two different start values, so the two numbers do not match before either has been set.
  currentAutoProgramNo_ = -1;
  currentControllerProgramNo_ = -2;
  machine::TNelvoController* controller = links_.controller.Get();
  if (const std::shared_ptr<core::TCTool> tool = CurrentToolOf(params)) {
    // A z resolution of 0 counts as unset: it takes the usual 0.02 mm per step.
    if (controller != nullptr && controller->ControllerInfo().mGetResolution(kAxisZ) == 0.0) {
      controller->ControllerInfo().SetResolution(kAxisZ, kFallbackZResolutionMm);
    }
    params.AutoFeed = platform::roundEven(tool->Feed());
  } else {
    params.AutoFeed = 100.0;
  }
  params.StartAuto = true;
  simInfo_.LastN = -1;
  simInfo_.LastIndex = 0;
  simInfo_.Current = core::TCVector(params.C0().x(), params.C0().y(), params.C0().z());
  // The program's G10 L2 and G54.. changes reach the shared zero points only
  // after a load that ended normally.
  proc.CommitWorkPieceChanges();
  Invoke(updateWorkPieces_);
  links_.port.RepaintView();
}

}  // namespace nelvo::main
