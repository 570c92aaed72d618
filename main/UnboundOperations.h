#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/VectorRecords.h"
#include "view/Vector.h"

namespace nelvo::platform {
class Clock;
class TMemoSink;
}  // namespace nelvo::platform

namespace nelvo::main {

class ControllerHolder;
class PanelPort;

// The window's operations that no menu, control or event calls: kept with
// their effect for the callers that may come.
class UnboundOperations {
public:
  struct Links {
    ControllerHolder& holder;
    platform::Clock& clock;
    platform::TMemoSink& memo;
    PanelPort& panel;
    // The debug window's memo.
    std::function<void(const std::string&)> debugText;
  };

  explicit UnboundOperations(Links links) : links_(std::move(links)) {}

  // Outside automatic mode: keyboard jog on.
  void OnEntermeInfo();
  // The feed slider and bar follow the board's maximum feed; a connected
  // board outside automatic mode is set up again, its failure ignored.
  void myConfigDataChangedEvent();
  // Jogs with direction code 17, at most once per 31 ms.
  void EButton30Click();
  // Marks now as the last trigger of the window's timing record.
  void Button1Click();
  const core::TTimingDebug& TimingDebug() const { return mTD; }
  void EnableJogMode();
  void EnableAxes();
  void LimitSwitchCaptureAll();
  void SetSpeedProfile(const std::string& fileName);
  int32_t WriteBufExtIo();
  int32_t ReadBufExtIo();
  int32_t SendReceiveExtIoCmd();
  // P moved by the active work-piece zero (x, y, z and a added); P itself
  // without a controller.
  view::TVector CV(const view::TVector& P) const;

private:
  bool automatic() const;
  void notImplemented();

  Links links_;
  // The tick of the last jog; 64 bits, so no wrap ever stalls it.
  std::optional<uint64_t> OldT;
  // The window's status-polling timing record; its times are clock ticks.
  core::TTimingDebug mTD;
};

}  // namespace nelvo::main
