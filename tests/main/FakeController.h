/*
 * Replaces controller operations with overrides that write a line of text to a caller's log and
 * return 0 where a result is due, so a test can compare the order and arguments of the calls. Two
 * public flags answer the queries for connection and automatic mode.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "machine/controller/NelvoController.h"
#include "machine/exec/ExecWords.h"

namespace nelvo::main::fakes {

// A controller that records the operations the main window calls, in order,
// with their arguments where they matter.
class FakeController : public machine::TNelvoController {
public:
  using machine::TNelvoController::TNelvoController;
  // Called here, while the overrides still exist: once the base destructor runs, virtual calls no
  // longer reach this class.
  ~FakeController() override { shutdown(); }

  bool connected = true;
  bool automatic = false;
  // Not owned. While it is null, calls go unrecorded; once set, the vector must outlive every call
  // that reaches note().
  std::vector<std::string>* log = nullptr;

  void note(const std::string& call) {
    if (log != nullptr) {
      log->push_back(call);
    }
  }

  int Connect() override { return 0; }
  bool mGetConnected() const override { return connected; }
  bool mGetAuto() const override { return automatic; }
  int SetFeedRate(double value) override {
    // The cast cuts off the fraction, so 99.9 is logged as 99.
    note("SetFeedRate(" + std::to_string(static_cast<int>(value)) + ")");
    return 0;
  }
  int Pause() override {
    note("Pause");
    return 0;
  }
  int ClearSequenceBuf() override {
    note("ClearSequenceBuf");
    return 0;
  }
  int InitCoordSys() override {
    note("InitCoordSys");
    return 0;
  }
  int ResetExecBuf() override {
    note("ResetExecBuf");
    return 0;
  }
  int SetProcessingState(uint32_t value, uint32_t enable) override {
    char text[64];
    std::snprintf(text, sizeof text, "SetProcessingState(0x%x,%u)", value, enable);
    note(text);
    return 0;
  }
  int AddExecBuf(std::unique_ptr<machine::TExecCmdBase> cmd) override {
    // The command is owned by this call and destroyed with it, so its values are copied into the
    // text here. A null pointer or another command type is logged as AddExecBuf(?).
    const auto* s = dynamic_cast<const machine::TExecS*>(cmd.get());
    note(s != nullptr ? "AddExecBuf(TExecS " + std::to_string(s->Code()) + "," +
                            std::to_string(s->Value()) + ")"
                      : "AddExecBuf(?)");
    return 0;
  }
  int UpdateControllerInfo() override {
    note("UpdateControllerInfo");
    return 0;
  }
  void EnableCursor() override { note("EnableCursor"); }
  void DisableCursor() override { note("DisableCursor"); }
  int SetAutomaticMode() override {
    note("SetAutomaticMode");
    return 0;
  }

protected:
  int process() override { return 0; }
};

}  // namespace nelvo::main::fakes
