#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CVector.h"
#include "main/ConfirmedPosition.h"
#include "main/ControllerHolder.h"
#include "main/LoadPort.h"
#include "main/MainActions.h"
#include "main/MainContext.h"
#include "main/PanelPort.h"
#include "platform/MemoSink.h"

namespace nelvo::core {
class TMessageLogger;
}
namespace nelvo::interp {
class TCncProcessor;
class TLAHBuffer;
class TCamProcessingThread;
}  // namespace nelvo::interp
namespace nelvo::machine {
class TCncParams;
class TCOutputGenerator;
}  // namespace nelvo::machine

namespace nelvo::main {

// Loading one G-code program (OpenCncFile): resets interpreter, output
// generator and a connected controller's queues, runs the passes and the
// planner on the processing thread while the progress window polls, ends
// on Cancel or after more than 20 errors, lists the messages, draws the
// preview and the listing and asks a connected controller for automatic
// mode.
//
// Results: 0 loaded, 1 cancelled (or stopLoad), 2 more than 20 errors,
// 3 an exception, a failed processing thread or no position report after
// connecting, 4 refused because a load is running, 5 the program has
// critical errors. Any result but 0 is a failure, and only a load that ends
// with 0 asks the board for automatic mode: nothing else is ever runnable.
// Results 2 and 5 leave the file's own text and path in the listing and the
// preview, its error lines marked.
//
// Threads: while the worker runs, the loop reads only its atomics and the
// log's counters; the command list only after the worker was joined. No
// load ever returns with its worker still running.
class ProgramLoader {
public:
  enum Result : int32_t {
    Loaded = 0,
    Cancelled = 1,
    TooManyErrors = 2,
    Failed = 3,
    Busy = 4,
    Rejected = 5
  };
  static constexpr int32_t kMaxErrors = 20;

  struct Links {
    MainContext& context;
    interp::TCncProcessor& processor;
    interp::TLAHBuffer& planner;
    machine::TCncParams& params;
    machine::TCOutputGenerator* outputGenerator;
    ControllerHolder& controller;
    platform::TMemoSink& memo;
    PanelPort& panel;
    LoadPort& port;
    TMainActions& actions;
    // cApplicationNameAndVersion, the caption's start.
    std::function<std::string()> captionBase;
  };

  // The preview's tool animation state (TSimInfo).
  struct TSimInfo {
    int32_t LastIndex = 0;
    int32_t LastN = 0;
    core::TCVector Current;
  };

  explicit ProgramLoader(Links links);
  ~ProgramLoader();
  ProgramLoader(const ProgramLoader&) = delete;
  ProgramLoader& operator=(const ProgramLoader&) = delete;

  int32_t OpenCncFile(const std::string& fileName, int32_t startIndex, bool debug);
  // mnuOpenCncFileClick after the dialog: the load, then the restart button
  // and the stopwatch on success.
  int32_t OpenChosenFile(const std::string& fileName, bool debug);
  bool isReadyForFileOpen();
  bool isLoading() const { return loading_ || held_; }
  // Ends a running load at once: planner finished, worker joined; the load
  // returns 1. Nothing without a load.
  void stopLoad();

  // frmDebug: it is made after the main window, so each load hands it to
  // the output generator afresh.
  void SetDebugWindow(platform::TMemoSink* debugWindow) { debugWindow_ = debugWindow; }
  // The parser check's load of one input: start values W0 10, C0 and C0Aux
  // 0, tool 1, the passes and the drawing as a program load makes them, but
  // no controller reset and no automatic mode. 0 done (also after an
  // exception, which showError is given), 1 cancelled, 2 more than 20
  // errors; the worker is joined before it returns.
  int32_t ProcessFile(const std::string& fileName,
                      const std::function<void(const std::string&)>& showError);

  // Holds loading for a parser check run: while one lives, the loader is
  // busy for everyone but ProcessFile, and the interpreter's C0Aux
  // and W0 are the check's own, so the run never changes the machine's.
  class THold {
  public:
    explicit THold(ProgramLoader& loader);
    ~THold();
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;

  private:
    ProgramLoader& loader_;
    core::TCVector* savedW0_;
    core::TCVector* savedC0Aux_;
  };

  // A connected load waits for the board's position and records whether it
  // planned from it; without one, every position counts as confirmed.
  void SetConfirmedPosition(ConfirmedPosition* position) { position_ = position; }

  // The 15 work-piece zero markers, moved by the window.
  void SetUpdateWorkPieces(std::function<void()> update) { updateWorkPieces_ = std::move(update); }

  const std::string& ProgramPath() const { return programPath_; }
  void SetProgramPath(std::string path) { programPath_ = std::move(path); }
  int32_t LineCount() const { return lineCount_; }
  int32_t CurrentAutoProgramNo() const { return currentAutoProgramNo_; }
  int32_t CurrentControllerProgramNo() const { return currentControllerProgramNo_; }
  // The status processing moves it as the listing follows the board.
  int32_t& CurrentControllerProgramNo() { return currentControllerProgramNo_; }
  const TSimInfo& SimInfo() const { return simInfo_; }
  // The program-open dialog is showing: the pendant's keys steer it.
  bool mOpenFileDialogActive = false;

  // The result window's lines for a log; tooManyErrors gives the line of a
  // load stopped after more than 20 errors.
  static std::vector<std::string> ResultLines(const core::TMessageLogger& log, bool tooManyErrors);

private:
  int32_t load(const std::string& fileName, int32_t startIndex);
  // The status panel, memo, folder and panel sliders of an opening.
  void openScreen(const std::string& fileName);
  int32_t processFile(const std::string& fileName);
  void setUpCheckInterpreter(const std::string& fileName);
  // Points the interpreter's W0 and C0Aux at the check's own 10 and 0.
  void useCheckZeros();
  // Starts the worker and the progress window and polls; a result when the
  // load ended early, else -1 with the worker ended and the progress
  // window at 96.
  int32_t runWorker(const std::string& fileName, int32_t startIndex, TLoadProgress& progress,
                    bool& failed);
  // Draws the preview and loads the listing, the progress window going on.
  void drawAndList(TLoadProgress& progress);
  void resetController(machine::TNelvoController& controller);
  void setUpInterpreter(const std::string& fileName);
  // The polling loop; a result when the load ended early.
  int32_t poll(const std::string& fileName);
  int32_t stopForErrors(const std::string& fileName);
  int32_t cancel();
  // Ends the worker and frees it; the planner is told to finish first.
  void endWorker();
  void showResult(bool tooManyErrors);
  void finish();
  // False when a connected board sent no position in time.
  bool awaitPosition();

  Links links_;
  std::unique_ptr<interp::TCamProcessingThread> worker_;
  bool loading_ = false;
  bool held_ = false;
  core::TCVector checkW0_{10.0};
  core::TCVector checkC0Aux_{0.0};
  bool stopRequested_ = false;
  bool progressShown_ = false;
  core::TCVector startPosition_;
  std::string programPath_;
  int32_t lineCount_ = 0;
  int32_t currentAutoProgramNo_ = -1;
  int32_t currentControllerProgramNo_ = -2;
  TSimInfo simInfo_;
  std::function<void()> updateWorkPieces_;
  platform::TMemoSink* debugWindow_ = nullptr;
  ConfirmedPosition* position_ = nullptr;
};

}  // namespace nelvo::main
