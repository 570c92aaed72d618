/*
 * Judges a raw status reply before its values are used, returning the first reason to drop it.
 * Limits come from the setters, and the check itself changes nothing.
 */
#include "machine/arm7/StatusReplyCheck.h"

#include <cmath>

#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/ControllerDataRec.h"
#include "platform/FormatFloat.h"

namespace nelvo::machine {

namespace {

namespace wire = protocol;

constexpr std::array<const char*, 3> kAxisNames = {"X", "Y", "Z"};

}  // namespace

void TStatusReplyCheck::SetMachineSpace(const core::TCVector& travelMm,
                                        const core::TCVector& resolutionMm) {
  for (int axis = 0; axis < kLinearAxes; ++axis) {
    // Travel counts by size, whatever its sign; 0 takes the default, giving a reach of 3000 mm.
    const double travel = std::fabs(travelMm.GetItem(axis));
    const auto i = static_cast<size_t>(axis);
    mReachMm[i] = kReachInTravels * (travel > 0 ? travel : kDefaultTravelMm);
    mResolutionMm[i] = resolutionMm.GetItem(axis);
  }
}

std::string TStatusReplyCheck::Fault(std::span<const uint8_t> reply) const {
  // The length is compared first, so a short or empty reply is refused before its bytes are read.
  if (reply.size() != 2 + wire::TControllerDataRec::kSize ||
      reply[0] != wire::CNC_GET_TOTAL_STATER || reply[1] != wire::TControllerDataRec::kSize) {
    return "Status reply dropped: wrong header";
  }
  const auto rec = wire::TControllerDataRec::unpack(reply.subspan(2));
  for (size_t i = 0; i < kAxisNames.size(); ++i) {
    const double mm = mResolutionMm[i] * rec.M0[i];
    // Written as a negated comparison so that a NaN is refused too. At 0.001 mm per step and a
    // reach of 3000 mm, 4000000 steps give 4000 mm and fail.
    if (!(std::fabs(mm) <= mReachMm[i])) {
      return std::string("Status reply dropped: ") + kAxisNames[i] + " " +
             platform::FormatFloat("0.000", mm) + " mm lies beyond the machine space";
    }
  }
  // Free room equal to the buffer size passes, as an empty buffer reports just that.
  if (mBufferSize != 0 && rec.BufCount > mBufferSize) {
    return "Status reply dropped: " + std::to_string(rec.BufCount) +
           " bytes free exceed the sequence buffer";
  }
  return {};
}

}  // namespace nelvo::machine
