/*
 * Converts the two work-piece zero records to and from their wire bytes; the reply record borrows
 * the padded-point layout, the command is packed tight.
 */
#include "machine/protocol/WorkPieceRecords.h"

#include "machine/protocol/ByteReader.h"
#include "machine/protocol/ByteWriter.h"
#include "machine/protocol/PaddedPoint.h"

namespace nelvo::machine::protocol {

// pack returns the padded point's array as its own, so the two sizes must agree.
static_assert(TWorkPiece::kSize == TPaddedPoint::kSize);

std::array<std::uint8_t, TWorkPiece::kSize> TWorkPiece::pack() const {
  return TPaddedPoint{ActWorkPieceNumber, W0}.pack();
}

TWorkPiece TWorkPiece::unpack(std::span<const std::uint8_t> bytes) {
  const auto rec = TPaddedPoint::unpack(bytes, "TWorkPiece");
  return {rec.Head, rec.Point};
}

std::array<std::uint8_t, TG54Cmd::kSize> TG54Cmd::pack() const {
  std::array<std::uint8_t, kSize> out{};
  // One byte and four 32-bit values, 1 + 4 x 4 = 17, fill kSize without padding.
  TByteWriter(out).Byte(ActWorkpieceNo).Values(iW0);
  return out;
}

TG54Cmd TG54Cmd::unpack(std::span<const std::uint8_t> bytes) {
  auto r = TByteReader::Exact(bytes, kSize, "TG54Cmd");
  TG54Cmd rec;
  rec.ActWorkpieceNo = r.Byte();
  rec.iW0 = r.Values<std::int32_t, 4>();
  return rec;
}

}  // namespace nelvo::machine::protocol
