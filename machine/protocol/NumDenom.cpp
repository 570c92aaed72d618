/*
 * Converts the gear ratios to and from 33 bytes: the flag byte, four numerators, then four
 * denominators (1 + 16 + 16). Values pass through as they are, a zero denominator or another flag
 * included.
 */
#include "machine/protocol/NumDenom.h"

#include "machine/protocol/ByteReader.h"
#include "machine/protocol/ByteWriter.h"

namespace nelvo::machine::protocol {

std::array<std::uint8_t, TNumDenom::kSize> TNumDenom::pack() const {
  std::array<std::uint8_t, kSize> out{};
  TByteWriter(out).Byte(Flags).Values(Numerator).Values(Denominator);
  return out;
}

TNumDenom TNumDenom::unpack(std::span<const std::uint8_t> bytes) {
  auto r = TByteReader::Exact(bytes, kSize, "TNumDenom");
  TNumDenom rec;
  rec.Flags = r.Byte();
  rec.Numerator = r.Values<std::int32_t, 4>();
  rec.Denominator = r.Values<std::int32_t, 4>();
  return rec;
}

}  // namespace nelvo::machine::protocol
