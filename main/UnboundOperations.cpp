/*
 * Operations that need a controller ask the holder for it on each call and do nothing, or hand
 * back their input, when there is none. Two of them also hold back board commands while automatic
 * mode is reported. The unimplemented ones only leave a notice in the memo. The tick of the last
 * jog and the timing record are what is kept between calls.
 */
#include "main/UnboundOperations.h"

#include "machine/protocol/StateBits.h"
#include "main/ControllerHolder.h"
#include "main/MainActions.h"
#include "main/PanelPort.h"
#include "platform/Clock.h"
#include "platform/MemoSink.h"
#include "platform/Translate.h"

namespace nelvo::main {

namespace {
constexpr uint16_t kJogDirection = 17;
constexpr uint64_t kJogPauseMs = 31;
}  // namespace

// Also false without a controller, so callers have to test for one separately.
bool UnboundOperations::automatic() const {
  const machine::TNelvoController* ac = links_.holder.Get();
  return ac != nullptr &&
         (ac->ControllerInfo().ProcessingState() & machine::protocol::mbCNC_AUTOMATIC) != 0;
}

void UnboundOperations::notImplemented() {
  links_.memo.addLine(platform::tr("function not implemented"));
}

void UnboundOperations::OnEntermeInfo() {
  if (!links_.holder || automatic()) {
    return;
  }
  links_.holder->EnableCursor();
  links_.memo.addLine(platform::tr("Enable Cursor"));
}

void UnboundOperations::myConfigDataChangedEvent() {
  machine::TNelvoController* ac = links_.holder.Get();
  if (ac == nullptr) {
    return;
  }
  const auto maxFeed = static_cast<int32_t>(ac->ControllerInfo().MaxFeed());
  links_.panel.SetFeedSliderMax(maxFeed);
  links_.panel.SetFeedBarMax(maxFeed);
  // The panel limits above are set even while a program runs; only the setup is held back.
  if (ac->Connected() && !automatic()) {
    ac->SetupController();
  }
}

void UnboundOperations::Button1Click() {
  mTD.LastTrigger = static_cast<double>(links_.clock.TickCount());
}

void UnboundOperations::EButton30Click() {
  const uint64_t now = links_.clock.TickCount();
  // OldT is empty before the first jog, so that one passes at once. After a jog at tick 1000, a
  // click at 1030 is dropped and one at 1031 jogs.
  if (!links_.holder || (OldT && now - *OldT < kJogPauseMs)) {
    return;
  }
  // Stored only for accepted clicks, so rejected ones do not push the next jog further back.
  OldT = now;
  links_.holder->Jog(kJogDirection);
}

void UnboundOperations::EnableJogMode() {
  if (links_.holder) {
    links_.holder->EnableJogMode();
  }
}

void UnboundOperations::EnableAxes() {
  Invoke(links_.debugText, std::string("Enable axes..."));
  notImplemented();
}

void UnboundOperations::LimitSwitchCaptureAll() {
  notImplemented();
}

void UnboundOperations::SetSpeedProfile(const std::string&) {
  notImplemented();
}

int32_t UnboundOperations::WriteBufExtIo() {
  notImplemented();
  return 0;
}

int32_t UnboundOperations::ReadBufExtIo() {
  notImplemented();
  return 0;
}

int32_t UnboundOperations::SendReceiveExtIoCmd() {
  notImplemented();
  return 0;
}

view::TVector UnboundOperations::CV(const view::TVector& P) const {
  const machine::TNelvoController* ac = links_.holder.Get();
  if (ac == nullptr) {
    return P;
  }
  const core::TCVector& w = ac->ControllerInfo().WPG().WP();
  return view::TVector(P.x() + w.x(), P.y() + w.y(), P.z() + w.z(), P.a() + w.a());
}

}  // namespace nelvo::main
