/*
 * Lays out the G92 offsets reply and the two commands that change offsets or flags. The reply goes
 * through TPaddedPoint, while the commands are packed tight. In both commands the first byte tells
 * the board what to change, though TG92SetCmd calls it Operation and TG92FlagCmd calls it
 * OperationCode.
 */
#include "machine/protocol/G92Records.h"

#include "machine/protocol/ByteReader.h"
#include "machine/protocol/ByteWriter.h"
#include "machine/protocol/PaddedPoint.h"

namespace nelvo::machine::protocol {

// pack returns the padded point's array as its own, so the two sizes must agree.
static_assert(TG92OfsInfo::kSize == TPaddedPoint::kSize);

std::array<std::uint8_t, TG92OfsInfo::kSize> TG92OfsInfo::pack() const {
  return TPaddedPoint{Flags, Ofs}.pack();
}

TG92OfsInfo TG92OfsInfo::unpack(std::span<const std::uint8_t> bytes) {
  const auto rec = TPaddedPoint::unpack(bytes, "TG92OfsInfo");
  return {rec.Head, rec.Point};
}

std::array<std::uint8_t, TG92SetCmd::kSize> TG92SetCmd::pack() const {
  std::array<std::uint8_t, kSize> out{};
  // 1 + 1 + 16 = 18 bytes: the offsets start at byte 2, not at byte 4 as in the reply.
  TByteWriter(out).Byte(Operation).Byte(OperationCode).Values(Ofs);
  return out;
}

TG92SetCmd TG92SetCmd::unpack(std::span<const std::uint8_t> bytes) {
  auto r = TByteReader::Exact(bytes, kSize, "G92 set command");
  TG92SetCmd rec;
  rec.Operation = r.Byte();
  rec.OperationCode = r.Byte();
  rec.Ofs = r.Values<std::int32_t, 4>();
  return rec;
}

std::array<std::uint8_t, TG92FlagCmd::kSize> TG92FlagCmd::pack() const {
  return {OperationCode, Value, Mask, BitOperation};
}

TG92FlagCmd TG92FlagCmd::unpack(std::span<const std::uint8_t> bytes) {
  auto r = TByteReader::Exact(bytes, kSize, "G92 flag command");
  TG92FlagCmd rec;
  rec.OperationCode = r.Byte();
  rec.Value = r.Byte();
  rec.Mask = r.Byte();
  rec.BitOperation = r.Byte();
  return rec;
}

}  // namespace nelvo::machine::protocol
