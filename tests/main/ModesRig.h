#pragma once

#include <string>
#include <vector>

#include "interpreter/CncProcessor.h"
#include "machine/settings/CncParams.h"
#include "main/ConnectionModes.h"
#include "platform/EventLoop.h"
#include "tests/main/MainFakes.h"

namespace nelvo::main::fakes {

// The window's mode logic on a manual clock, with the timers, commands and
// slots it drives; the calls it makes land in log.
struct ModesRig {
  explicit ModesRig(ModesPort& screen)
      : modes{{holder, params, proc, context, memo, panel, screen, commands, actions,
               {TMRAuto, TMRCor, TMRCursor, TMRFeedSpeed}, {}}} {
    params.SetToolList(&proc.ToolList());
  }

  platform::ManualClock clock{1000};
  platform::EventLoop loop{clock};
  MainContext context{clock, {}, {}, [](uint32_t) {}};
  std::vector<std::string> log;
  ControllerHolder holder;
  machine::TCncParams params;
  interp::TCncProcessor proc{"", params.ToolCount()};
  Lines memo;
  PanelPort panel;
  CommandStates commands;
  TMainActions actions;
  platform::Timer TMRAuto{loop, 50, false};
  platform::Timer TMRCor{loop, 500, false};
  platform::Timer TMRCursor{loop, 500, false};
  platform::Timer TMRFeedSpeed{loop, 1000, false};
  ConnectionModes modes;
};

}  // namespace nelvo::main::fakes
