/*
 * Converts the board's two status records between their packed bytes and plain structs. The order
 * of the calls is the wire layout, so pack and unpack have to change together, along with kSize.
 * The raw values are kept as received, and the joined state and the input word are worked out on
 * demand.
 */
#include "machine/protocol/ControllerDataRec.h"

#include "machine/protocol/ByteReader.h"
#include "machine/protocol/ByteWriter.h"
#include "machine/protocol/StateBits.h"

namespace nelvo::machine::protocol {

std::uint32_t TControllerDataRec::JoinedState() const {
  return JoinProcessingState(ProcessingState, ProcessingState1, ProcessingState2);
}

std::uint32_t TControllerDataRec::DigitalInputs() const {
  // Swaps the 16-bit halves: 0x12345678 becomes 0x56781234. Applying it twice gives the first
  // value back.
  return DInPort << 16 | DInPort >> 16;
}

std::array<std::uint8_t, TControllerDataRec::kSize> TControllerDataRec::pack() const {
  std::array<std::uint8_t, kSize> out{};
  TByteWriter w(out);
  w.Byte(ProcessingState).Byte(ProcessingState1).Byte(ProcessingState2).Byte(CurrentTool);
  w.Values(M0).Word(Feed).Word(SpindleSpeed).Long(CurrentProgramNo);
  // DInPort lands at offset 34, which is not a multiple of four, so the fields are written singly
  // and the struct is not copied as memory.
  w.Word(FeedFactor).Word(SpeedFactor).Word(DOutPort).DWord(DInPort).Word(BufCount);
  return out;
}

TControllerDataRec TControllerDataRec::unpack(std::span<const std::uint8_t> bytes) {
  // Refuses longer records as well as shorter ones, so the reads below use up exactly 40 bytes.
  auto r = TByteReader::Exact(bytes, kSize, "TControllerDataRec");
  TControllerDataRec rec;
  rec.ProcessingState = r.Byte();
  rec.ProcessingState1 = r.Byte();
  rec.ProcessingState2 = r.Byte();
  rec.CurrentTool = r.Byte();
  rec.M0 = r.Values<std::int32_t, 4>();
  rec.Feed = r.Word();
  rec.SpindleSpeed = r.Word();
  rec.CurrentProgramNo = r.Long();
  rec.FeedFactor = r.Word();
  rec.SpeedFactor = r.Word();
  rec.DOutPort = r.Word();
  rec.DInPort = r.DWord();
  rec.BufCount = r.Word();
  return rec;
}

std::uint32_t TFastControllerDataRec::JoinedState() const {
  return JoinProcessingState(ProcessingState, ProcessingState1, ProcessingState2);
}

std::array<std::uint8_t, TFastControllerDataRec::kSize> TFastControllerDataRec::pack() const {
  std::array<std::uint8_t, kSize> out{};
  // Three state bytes and one word fill the 5 bytes, with BufCount at offset 3.
  TByteWriter(out)
      .Byte(ProcessingState)
      .Byte(ProcessingState1)
      .Byte(ProcessingState2)
      .Word(BufCount);
  return out;
}

TFastControllerDataRec TFastControllerDataRec::unpack(std::span<const std::uint8_t> bytes) {
  auto r = TByteReader::Exact(bytes, kSize, "TFastControllerDataRec");
  TFastControllerDataRec rec;
  rec.ProcessingState = r.Byte();
  rec.ProcessingState1 = r.Byte();
  rec.ProcessingState2 = r.Byte();
  rec.BufCount = r.Word();
  return rec;
}

}  // namespace nelvo::machine::protocol
