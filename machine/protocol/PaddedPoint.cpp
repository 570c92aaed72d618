/*
 * Converts a head byte and four 32-bit values to and from 20 bytes, with zeros written at bytes 1
 * to 3.
 */
#include "machine/protocol/PaddedPoint.h"

#include "machine/protocol/ByteReader.h"
#include "machine/protocol/ByteWriter.h"

namespace nelvo::machine::protocol {

std::array<std::uint8_t, TPaddedPoint::kSize> TPaddedPoint::pack() const {
  std::array<std::uint8_t, kSize> out{};
  TByteWriter(out).Byte(Head).Zeros(3).Values(Point);
  return out;
}

TPaddedPoint TPaddedPoint::unpack(std::span<const std::uint8_t> bytes, const char* what) {
  auto r = TByteReader::Exact(bytes, kSize, what);
  TPaddedPoint rec;
  rec.Head = r.Byte();
  // The filler is passed over unread, so its content does not matter.
  r.Skip(3);
  rec.Point = r.Values<std::int32_t, 4>();
  return rec;
}

}  // namespace nelvo::machine::protocol
