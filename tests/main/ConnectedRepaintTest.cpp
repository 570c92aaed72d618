/*
 * Checks that the first report after a connect repaints the lamps even when no output changed. The
 * status processing paints only differences from the previous report, and the wiring's connect
 * handler upsets that comparison. A first report sets the state, an identical second one must
 * paint nothing, and a third after the handler must paint the full list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main/ControllerWiring.h"
#include "main/StatusProcessor.h"
#include "tests/main/FakeController.h"
#include "tests/main/ModesRig.h"

namespace nelvo::main {
namespace {

class LampScreen : public ModesPort {
public:
  void SetLamp(const std::string& lamp, int state) override {
    if (lamp != "R0") {  // the R0 button is shown on every report
      lamps.push_back(lamp + "=" + std::to_string(state));
    }
  }
  std::vector<std::string> lamps;
};

struct ScreenHolder {
  LampScreen screen;
};

// Connecting, then the status processing: the first report after it shows
// every lamp afresh, though nothing changed on the board.
class ConnectedRepaintTest : public testing::Test, protected ScreenHolder, protected fakes::ModesRig {
protected:
  ConnectedRepaintTest() : ModesRig(screen) {
    auto fake = std::make_unique<fakes::FakeController>(loop);
    ac = fake.get();
    holder.Replace(std::move(fake));
    status.Bind(actions);
  }

  void report(uint32_t out) {
    machine::TControllerStatus s = ac->ControllerInfo().Status();
    s.DigitalOut[0] = out;
    ac->ControllerInfo().updateStatus(s, machine::csAllStatus);
    Invoke(actions.ControllerInfoEvent, ac->ControllerInfo());
  }

  fakes::FakeController* ac = nullptr;
  StatusProcessor status{{holder, params, memo, panel, screen, modes, TMRCor}};
  ControllerWiring wiring{{loop, memo, panel, commands, actions, params}};
};

TEST_F(ConnectedRepaintTest, TheNextReportRepaintsEveryLamp) {
  const uint32_t spindleAndCoolant = 0x200 | 0x20;
  report(spindleAndCoolant);
  // The first report may paint, so its lamps are dropped and the next check sees only what the
  // equal report adds.
  screen.lamps.clear();
  report(spindleAndCoolant);
  EXPECT_TRUE(screen.lamps.empty());
  // The handler is called directly, so the repaint comes from it alone and not from other steps of
  // connecting.
  wiring.ControllerCOnnected(*ac);
  report(spindleAndCoolant);
  EXPECT_EQ(screen.lamps, (std::vector<std::string>{"M03=1", "M04=2", "M08=1", "M10=2", "M68=1"}));
}

}  // namespace
}  // namespace nelvo::main
