/*
 * Converts the limit-switch record to and from 28 bytes: twelve single bytes, then four 32-bit
 * positions. The byte fields pass through untranslated, so they keep the board's bit order on both
 * sides.
 */
#include "machine/protocol/LimitSwitchParams.h"

#include "machine/protocol/ByteReader.h"
#include "machine/protocol/ByteWriter.h"

namespace nelvo::machine::protocol {

std::array<std::uint8_t, TLimitSwitchParams::kSize> TLimitSwitchParams::pack() const {
  std::array<std::uint8_t, kSize> out{};
  TByteWriter w(out);
  w.Byte(State).Byte(Invert).Byte(InputState).Byte(AxisLockPos).Byte(AxisLockNeg);
  w.Byte(AxisLockedPos).Byte(AxisLockedNeg).Byte(Capture).Byte(Captured).Byte(CaptureTrigEdge);
  // Dummy0 and Dummy1 are carried like the rest, so unpack followed by pack gives back the same
  // bytes.
  w.Byte(Dummy0).Byte(Dummy1).Values(CapturedPosition);
  return out;
}

TLimitSwitchParams TLimitSwitchParams::unpack(std::span<const std::uint8_t> bytes) {
  auto r = TByteReader::Exact(bytes, kSize, "TLimitSwitchParams");
  TLimitSwitchParams rec;
  // The list must keep pack's order, as position alone tells the fields apart.
  for (std::uint8_t* field :
       {&rec.State, &rec.Invert, &rec.InputState, &rec.AxisLockPos, &rec.AxisLockNeg,
        &rec.AxisLockedPos, &rec.AxisLockedNeg, &rec.Capture, &rec.Captured, &rec.CaptureTrigEdge,
        &rec.Dummy0, &rec.Dummy1}) {
    *field = r.Byte();
  }
  rec.CapturedPosition = r.Values<std::int32_t, 4>();
  return rec;
}

}  // namespace nelvo::machine::protocol
