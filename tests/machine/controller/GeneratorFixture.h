/*
 * Provides the fixture for tests of the output generator. A test builds an interpreter object
 * through Make, Rapid or Feed, the generator turns it into execution records, and these collect in
 * the queue of a driver that never sends them. The test then inspects the queue by position, by
 * kind or as a list of kinds. Controller settings, parameters and tools are members of the
 * fixture, so a test can change them before it generates anything.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CToolList.h"
#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "interpreter/CncProcessor.h"
#include "machine/controller/NelvoController.h"
#include "machine/controller/OutputGenerator.h"
#include "machine/exec/ExecMoves.h"
#include "machine/exec/ExecWords.h"
#include "machine/protocol/CmdGenerator.h"
#include "machine/settings/CncParams.h"
#include "platform/EventLoop.h"
#include "tests/machine/support/MemoLines.h"

namespace nelvo::test {

// A controller of no board: its queue keeps every record for the test.
class RecordingDriver : public machine::TNelvoController {
public:
  using TNelvoController::TNelvoController;
  // Shuts down here because virtual calls still reach this class's overrides; once this destructor
  // has ended they would resolve to the base.
  ~RecordingDriver() override { shutdown(); }
  int Connect() override { return 0; }
  using TNelvoController::ExecQueue;

protected:
  // Reports success without taking a record from the queue, so processing steps leave it
  // untouched.
  int process() override { return 0; }
};

// A four-tool interpreter; animation off, output on, feed moves last, G00Feed 3000, MaxFeed 1000,
// resolution 0.01 mm, every tool without height correction.
class GeneratorTest : public testing::Test {
protected:
  GeneratorTest() {
    generator.mSetOE(true);
    generator.SetAC(&driver);
    generator.SetmeInfo(&info);
    generator.SetEnableDebug(true);
    machine::TControllerInfo& ci = driver.ControllerInfo();
    ci.SetG00Feed(3000);
    ci.SetMaxFeed(1000);
    for (int axis = 0; axis < 4; ++axis) {
      ci.SetResolution(axis, 0.01);
    }
    for (int tool = 0; tool < tools.Count(); ++tool) {
      tools.Get(tool)->SetKorrZ(0);
    }
    params.mode = machine::G01_Mode;
  }

  // Hands one object to the generator, as the feeding timer does.
  int32_t Generate(const core::TCncBase& object, int32_t index = 0) {
    return generator.GenerateCNCCmd(&object, index);
  }
  template <class T, class... Args>
  int32_t Make(Args&&... args) {
    // The fixture keeps the object because the generator is given its address. Holding it by
    // unique_ptr means that growth of the vector does not move it.
    objects.push_back(std::make_unique<T>(std::forward<Args>(args)...));
    return Generate(*objects.back());
  }
  int32_t Rapid(const core::TCVector& p1, const core::TCVector& p2) {
    return Make<core::TCncExG00>(10, 0, p1, p2);
  }
  int32_t Feed(const core::TCVector& p1, const core::TCVector& p2) {
    return Make<core::TCncExG01>(10, 0, p1, p2);
  }

  const machine::TNelvoController::TExecQueue& Queue() { return driver.ExecQueue(); }
  std::vector<machine::TExecKind> Kinds() {
    std::vector<machine::TExecKind> kinds;
    for (const auto& record : Queue()) {
      kinds.push_back(record->kind());
    }
    return kinds;
  }
  template <class T>
  const T& Record(size_t i) {
    // A wrong type throws std::bad_cast and an index past the end throws std::out_of_range, so a
    // mistaken expectation fails the test instead of reading foreign memory.
    return dynamic_cast<const T&>(*Queue().at(i));
  }
  // The records of one exact kind, in queue order.
  template <class T>
  std::vector<const T*> All(machine::TExecKind kind) {
    std::vector<const T*> found;
    for (const auto& record : Queue()) {
      if (record->kind() == kind) {
        // The cast is not checked at run time: the caller must pass the kind that belongs to T.
        found.push_back(static_cast<const T*>(record.get()));
      }
    }
    return found;
  }

  // The order of these members matters. Each one is built from those above it, the loop from the
  // clock, the driver from the loop, and the generator from the memo, parameters, interpreter and
  // builder; destruction runs the other way.
  platform::ManualClock clock{0};
  platform::EventLoop loop{clock};
  RecordingDriver driver{loop};
  machine::TCncParams params;
  interp::TCncProcessor proc{"", 4};
  core::TCToolList& tools = proc.ToolList();
  machine::protocol::TCmdGenerator builder{111};
  MemoLines debug;
  MemoLines info;
  machine::TCOutputGenerator generator{&debug, params, proc, builder};
  std::vector<std::unique_ptr<core::TCncBase>> objects;
};

}  // namespace nelvo::test
