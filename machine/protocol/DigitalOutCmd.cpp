/*
 * Converts the digital-output command to and from its 5 data bytes: two for Value, two for Mask,
 * one for Operation. unpack takes Operation as it comes, without comparing it with kClear and
 * kSet.
 */
#include "machine/protocol/DigitalOutCmd.h"

#include "machine/protocol/ByteReader.h"
#include "machine/protocol/ByteWriter.h"

namespace nelvo::machine::protocol {

std::array<std::uint8_t, TDigitalOutCmd::kSize> TDigitalOutCmd::pack() const {
  std::array<std::uint8_t, kSize> out{};
  TByteWriter(out).Word(Value).Word(Mask).Byte(Operation);
  return out;
}

TDigitalOutCmd TDigitalOutCmd::unpack(std::span<const std::uint8_t> bytes) {
  auto r = TByteReader::Exact(bytes, kSize, "Digital output command");
  TDigitalOutCmd rec;
  rec.Value = r.Word();
  rec.Mask = r.Word();
  rec.Operation = r.Byte();
  return rec;
}

}  // namespace nelvo::machine::protocol
