#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "machine/controller/KeyStateTable.h"
#include "machine/settings/CncParams.h"
#include "main/ControllerChoice.h"
#include "platform/EventLoop.h"
#include "tests/main/MainFakes.h"

namespace nelvo::main::fakes {

// A panel that keeps the feed maxima and the position read-outs.
class RecordingPanel : public PanelPort {
public:
  void SetFeedSliderMax(int32_t max) override { sliderMax = max; }
  int32_t FeedSliderMax() const override { return sliderMax; }
  void SetFeedBarMax(int32_t max) override { barMax = max; }
  void SetAxis(int index, const std::string& text) override {
    axes.at(static_cast<size_t>(index)) = text;
  }
  int32_t sliderMax = 0;
  int32_t barMax = 0;
  std::array<std::string, 4> axes{};
};

// The communication choice and the controller wiring on a manual clock,
// with the planner and interpreter they keep in step; the window's slots
// they call land in calls.
struct ChoiceRig {
  ChoiceRig() {
    wiring.SetProcessor(&processor);
    wiring.SetPlanner(&planner);
  }

  // The choice's controllers, made by factory.
  ControllerChoice makeChoice(TControllerFactory factory,
                              std::function<void(machine::TNelvoController&)> readSettings = {}) {
    return ControllerChoice{{holder, wiring, commands, actions, memo, std::move(factory),
                             [] { return std::string("COM5"); }, std::move(readSettings)}};
  }

  platform::ManualClock clock{1000};
  platform::EventLoop loop{clock};
  machine::TKeyStateTable keys;
  Lines memo;
  RecordingPanel panel;
  CommandStates commands;
  TMainActions actions;
  machine::TCncParams params;
  interp::TCncProcessor processor{"", 10};
  interp::TLAHBuffer planner{50};
  // Before the holder: a fake controller notes its last calls as it goes.
  std::vector<std::string> log;
  ControllerHolder holder;
  ControllerWiring wiring{{loop, memo, panel, commands, actions, params}};
  std::vector<std::string> calls;
};

}  // namespace nelvo::main::fakes
