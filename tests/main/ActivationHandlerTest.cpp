/*
 * Checks that gaining and losing the application's focus switches the controller's jog on and off,
 * using one ordered log shared by the fake controller and the key-release callback.
 */
#include "main/ActivationHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/settings/CncParams.h"
#include "platform/EventLoop.h"
#include "tests/main/FakeController.h"

namespace nelvo::main {
namespace {

TEST(ActivationHandlerTest, TheKeyboardJogFollowsTheProgramsFocus) {
  platform::ManualClock clock;
  platform::EventLoop loop(clock);
  std::vector<std::string> calls;
  ControllerHolder holder;
  auto fake = std::make_unique<fakes::FakeController>(loop);
  fake->log = &calls;
  // Taken before the move, so the test can still set automatic once the holder owns the fake.
  fakes::FakeController& controller = *fake;
  holder.Replace(std::move(fake));
  machine::TCncParams params;
  ActivationHandler handler(holder, params,
                            [&](uint16_t key) { calls.push_back("KeyUp " + std::to_string(key)); });

  handler.AppOnActivate();
  controller.automatic = true;
  // Adds no entry: in automatic mode activation leaves the jog off.
  handler.AppOnActivate();
  // A nonzero entry makes deactivation release key 39 before disabling the cursor; with zero only
  // the disable follows.
  params.Cursor[0] = 1;
  handler.Deaktivieren();
  params.Cursor[0] = 0;
  handler.Deaktivieren();
  EXPECT_EQ(calls, (std::vector<std::string>{"EnableCursor", "KeyUp 39", "DisableCursor",
                                             "DisableCursor"}));
}

}  // namespace
}  // namespace nelvo::main
