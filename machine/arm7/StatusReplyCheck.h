#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/CVector.h"

namespace nelvo::machine {

// The frame check lets about one damaged frame in 256 through, so on a noisy
// line a status reply can pass it and still not be the board's. A reply is
// taken only when its header is the status read's, its linear axes stand
// inside the machine space and its free buffer room fits the buffer; the
// rotary axis may turn without end and is not judged.
class TStatusReplyCheck {
public:
  // Machine zero may lie anywhere the operator sets it; ten travels leave
  // room for every such choice, while a damaged position lands almost always
  // far beyond (a step count spans some two million millimetres).
  static constexpr double kReachInTravels = 10.0;
  // A machine without a travel setting counts as the settings' default.
  static constexpr double kDefaultTravelMm = 300.0;

  TStatusReplyCheck() { SetMachineSpace(core::TCVector(), core::TCVector(0.001, 0.001, 0.001)); }

  // The travel of each axis (mm) and its resolution (mm per step).
  void SetMachineSpace(const core::TCVector& travelMm, const core::TCVector& resolutionMm);

  // The size of the board's sequence buffer (bytes); 0 while unknown. A
  // report of more free room than that cannot be.
  void SetBufferSize(uint32_t bytes) { mBufferSize = bytes; }

  // Empty when reply (code, length byte, record) can be the board's status,
  // otherwise why it cannot.
  std::string Fault(std::span<const uint8_t> reply) const;

private:
  static constexpr int kLinearAxes = 3;
  std::array<double, kLinearAxes> mReachMm{};
  std::array<double, kLinearAxes> mResolutionMm{};
  uint32_t mBufferSize = 0;
};

}  // namespace nelvo::machine
