#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace nelvo::platform {
class Clock;
}

namespace nelvo::machine {

class VeskoController;

// The Vesko monitor's actions, apart from its widgets. Each calls the driver
// directly; the driver reports its own failures, so the monitor shows no
// results except the firmware text.

using TVeskoMemo = std::function<void(const std::string&)>;

// What a button's action may use besides the driver: the clock for its
// pauses, the time origin of the plots (ms) and the memo.
struct TVeskoMonitorContext {
  VeskoController& driver;
  platform::Clock& clock;
  uint64_t& tStart;
  TVeskoMemo memo;
};

// A push button of the monitor: its control name, its caption, its action.
struct TVeskoMonitorButton {
  const char* name;
  const char* caption;
  void (*action)(TVeskoMonitorContext&);
};
extern const std::array<TVeskoMonitorButton, 19> kVeskoMonitorButtons;
// The button of that control name; nullptr for none.
const TVeskoMonitorButton* FindVeskoMonitorButton(std::string_view name);

// A check box of the monitor: checked runs on, cleared runs off.
struct TVeskoMonitorSwitch {
  const char* name;
  const char* caption;
  bool checked;  // at creation
  int (*on)(VeskoController&);
  int (*off)(VeskoController&);
};
extern const std::array<TVeskoMonitorSwitch, 3> kVeskoMonitorSwitches;

// The integer edits: their text as an integer (a conversion error raises
// and sends nothing).
void VeskoSetDigitalOut(VeskoController& driver, std::string_view text);
void VeskoSetProgramNumber(VeskoController& driver, std::string_view text);

// The window's reports of the driver's events.
std::string VeskoConnectedLine();
std::string VeskoErrorLine(int code, const std::string& text);
std::string VeskoConnectErrorLine();

// A test packet sent at once, outside the queue: the feed rate to 80, then
// time t (s) with acceleration a (mm/s2) at StepResolution (mm/step) on all
// four axes from standstill. An acceleration outside 16 bits or a time of
// 2^32 ticks or more raises ERangeError and sends nothing. The result of the
// send.
int VeskoMotion(VeskoController& driver, double a, double t, double StepResolution);

}  // namespace nelvo::machine
