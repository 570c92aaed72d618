/*
 * Translates the board's two fixed-size replies, status and device information, between bytes and
 * structs. Reading and writing go field by field in the same order, so the layout depends neither
 * on struct padding nor on member order. A change to a field must be made in both directions and
 * in kSize.
 */
#include "machine/vesko/VeskoRecords.h"

#include <algorithm>

#include "machine/protocol/ByteReader.h"
#include "machine/protocol/ByteWriter.h"

namespace nelvo::machine {

TVeskoControllerDataRec TVeskoControllerDataRec::FromBytes(std::span<const uint8_t> bytes) {
  // The length is checked once here, before the first field is read.
  auto r = protocol::TByteReader::Exact(bytes, kSize, "TVeskoControllerDataRec");
  TVeskoControllerDataRec rec;
  rec.Cmd = r.Byte();
  rec.DataLen = r.Byte();
  rec.DigitalIn = r.DWord();
  rec.DigitalOut = r.DWord();
  rec.SpindleSpeedFactor = r.Word();
  rec.SpindleSpeedValue = r.Word();
  rec.ProcessingState = r.Word();
  rec.ProgramNo = r.Long();
  rec.BufCount = r.DWord();
  rec.ToolNo = r.Word();
  rec.Feed = r.Word();
  // Each axis takes 13 bytes, 8 for the position and the rest for the packed velocity, which is
  // copied without decoding.
  for (TMotionInfoPkt& axis : rec.Axis) {
    axis.Position = r.Value<int64_t>();
    const auto v = r.Bytes(axis.Velocity.size());
    std::copy(v.begin(), v.end(), axis.Velocity.begin());
  }
  return rec;
}

std::array<uint8_t, TVeskoControllerDataRec::kSize> TVeskoControllerDataRec::Bytes() const {
  std::array<uint8_t, kSize> out{};
  protocol::TByteWriter w(out);
  w.Byte(Cmd).Byte(DataLen).DWord(DigitalIn).DWord(DigitalOut);
  w.Word(SpindleSpeedFactor).Word(SpindleSpeedValue).Word(ProcessingState);
  w.Long(ProgramNo).DWord(BufCount).Word(ToolNo).Word(Feed);
  for (const TMotionInfoPkt& axis : Axis) {
    w.Value(axis.Position).Bytes(axis.Velocity);
  }
  return out;
}

TVeskoDeviceContextInfo TVeskoDeviceContextInfo::FromBytes(std::span<const uint8_t> bytes) {
  auto r = protocol::TByteReader::Exact(bytes, kSize, "TVeskoDeviceContextInfo");
  TVeskoDeviceContextInfo info;
  info.Cmd = r.Byte();
  // Braces evaluate their elements from left to right, so the two reads keep the byte order;
  // function arguments would not promise that.
  info.ID = {static_cast<char>(r.Byte()), static_cast<char>(r.Byte())};
  info.Version = {r.Byte(), r.Byte()};
  info.AxesCount = r.Byte();
  info.WidthAcceleration = r.Byte();
  info.WidthSpeed = r.Byte();
  info.WidthPosition = r.Byte();
  info.TicksPerStepNumerator = r.Byte();
  info.MainClockRate = r.DWord();
  info.SQFifoBufSize = r.DWord();
  return info;
}

std::array<uint8_t, TVeskoDeviceContextInfo::kSize> TVeskoDeviceContextInfo::Bytes() const {
  // Ten single bytes and two double words fill the 18 bytes exactly.
  std::array<uint8_t, kSize> out{};
  protocol::TByteWriter w(out);
  w.Byte(Cmd).Byte(static_cast<uint8_t>(ID[0])).Byte(static_cast<uint8_t>(ID[1]));
  w.Byte(Version[0]).Byte(Version[1]).Byte(AxesCount).Byte(WidthAcceleration);
  w.Byte(WidthSpeed).Byte(WidthPosition).Byte(TicksPerStepNumerator);
  w.DWord(MainClockRate).DWord(SQFifoBufSize);
  return out;
}

}  // namespace nelvo::machine
