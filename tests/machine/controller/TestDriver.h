#pragma once

#include <memory>
#include <string>
#include <vector>

#include "machine/controller/NelvoController.h"
#include "machine/exec/ExecWords.h"

namespace nelvo::test {

// A record that counts its own destruction.
class CountedRecord : public machine::TExecN {
public:
  CountedRecord(int& freed, int32_t value) : TExecN(nullptr, 0, value), mFreed(freed) {}
  ~CountedRecord() override { ++mFreed; }

private:
  int& mFreed;
};

// A driver of no board: its process drains while FreeBuf is above 200, one
// record a step, and stops the queue at a record it cannot encode (a
// TExecG10, which no board takes). It counts what the base calls.
class TestDriver : public machine::TNelvoController {
public:
  using TNelvoController::TNelvoController;
  ~TestDriver() override { shutdown(); }

  int Connect() override {
    SetConnected(true);
    return 0;
  }
  int ResetExecBuf() override {
    ++resets;
    return TNelvoController::ResetExecBuf();
  }
  int Pause() override {
    ++pauses;
    return 0;
  }
  void EnableCursor() override { ++cursorOn; }
  void DisableCursor() override { ++cursorOff; }
  int UpdateJogParams() override {
    ++jogUpdates;
    return 0;
  }

  using TNelvoController::ExecQueue;
  using TNelvoController::RaiseError;
  using TNelvoController::stopQueue;

  int processCalls = 0;
  int resets = 0;
  int pauses = 0;
  int cursorOn = 0;
  int cursorOff = 0;
  int jogUpdates = 0;
  std::vector<int32_t> sent;  // values of the TExecN records taken

protected:
  int process() override {
    ++processCalls;
    auto& queue = ExecQueue();
    if (queue.empty() || ControllerInfo().FreeBuf() <= 200) {
      return 0;
    }
    if (queue.front()->kind() == machine::TExecKind::G10) {
      stopQueue(7, "Unknown code");
      return -1;
    }
    if (const auto* n = dynamic_cast<const machine::TExecN*>(queue.front().get())) {
      sent.push_back(static_cast<int32_t>(n->Value()));
    }
    queue.pop_front();
    return 0;
  }
};

}  // namespace nelvo::test
