/*
 * Converts the pendant's records to and from their wire bytes. Each pack writes the fields in wire
 * order into an array of the record's size, and the matching unpack reads them back in the same
 * order. Nothing on the wire marks a field, so an order or width changed on one side only would
 * shift everything after it; the two must change together, along with kSize.
 */
#include "machine/pendant/PendantRecords.h"

#include "machine/protocol/ByteReader.h"
#include "machine/protocol/ByteWriter.h"

namespace nelvo::machine {

using protocol::TByteReader;
using protocol::TByteWriter;

std::array<uint8_t, TNHWparams::kSize> TNHWparams::pack() const {
  std::array<uint8_t, kSize> out{};
  // 4 + 4 × 2 + 1 = 13 bytes, matching kSize.
  TByteWriter(out).DWord(Keys).Word(Feed).Word(Speed).Word(State).Word(LedState).Byte(
      KeyEventCount);
  return out;
}

TNHWparams TNHWparams::unpack(std::span<const uint8_t> bytes) {
  // The size is checked here once, before any field is read.
  auto r = TByteReader::Exact(bytes, kSize, "TNHWparams");
  TNHWparams p;
  p.Keys = r.DWord();
  p.Feed = r.Word();
  p.Speed = r.Word();
  p.State = r.Word();
  p.LedState = r.Word();
  p.KeyEventCount = r.Byte();
  return p;
}

std::array<uint8_t, TNHWKeyEvent::kSize> TNHWKeyEvent::pack() const {
  std::array<uint8_t, kSize> out{};
  // Four bytes of keys and one of type make the 5 bytes per event that KeyBufReplyLength counts
  // with.
  TByteWriter(out).DWord(Keys).Byte(EventType);
  return out;
}

TNHWKeyEvent TNHWKeyEvent::unpack(std::span<const uint8_t> bytes) {
  auto r = TByteReader::Exact(bytes, kSize, "TNHWKeyEvent");
  TNHWKeyEvent e;
  e.Keys = r.DWord();
  e.EventType = r.Byte();
  return e;
}

std::array<uint8_t, TNHWAxisDescriptor::kSize> TNHWAxisDescriptor::pack() const {
  std::array<uint8_t, kSize> out{};
  TByteWriter w(out);
  // Four multipliers and the current one take 10 bytes, the seven longs 28 and the resolution 2,
  // together 40.
  w.Values(JoggMultiplyer).Word(CurrentMultiplyer).Long(aI).Long(aII);
  w.Long(dvUpMax).Long(dvDownMax).Long(vI).Long(vII).Long(vIII).Word(Resolution);
  return out;
}

TNHWAxisDescriptor TNHWAxisDescriptor::unpack(std::span<const uint8_t> bytes) {
  auto r = TByteReader::Exact(bytes, kSize, "TNHWAxisDescriptor");
  TNHWAxisDescriptor d;
  d.JoggMultiplyer = r.Values<uint16_t, 4>();
  d.CurrentMultiplyer = r.Word();
  d.aI = r.Long();
  d.aII = r.Long();
  d.dvUpMax = r.Long();
  d.dvDownMax = r.Long();
  d.vI = r.Long();
  d.vII = r.Long();
  d.vIII = r.Long();
  d.Resolution = r.Word();
  return d;
}

std::array<uint8_t, TNHWWheelDescriptor::kSize> TNHWWheelDescriptor::pack() const {
  std::array<uint8_t, kSize> out{};
  // Right limits go before left ones; all four are words, so a swapped pair would still have the
  // right size and pass unnoticed.
  TByteWriter(out).Word(ValMinRight).Word(ValMaxRight).Word(ValMinLeft).Word(ValMaxLeft);
  return out;
}

TNHWWheelDescriptor TNHWWheelDescriptor::unpack(std::span<const uint8_t> bytes) {
  auto r = TByteReader::Exact(bytes, kSize, "TNHWWheelDescriptor");
  TNHWWheelDescriptor d;
  d.ValMinRight = r.Word();
  d.ValMaxRight = r.Word();
  d.ValMinLeft = r.Word();
  d.ValMaxLeft = r.Word();
  return d;
}

std::array<uint8_t, TWheelParams::kSize> TWheelParams::pack() const {
  std::array<uint8_t, kSize> out{};
  TByteWriter(out).Long(Position);
  return out;
}

TWheelParams TWheelParams::unpack(std::span<const uint8_t> bytes) {
  auto r = TByteReader::Exact(bytes, kSize, "TWheelParams");
  // Position is signed, hence Long instead of DWord.
  return TWheelParams{r.Long()};
}

}  // namespace nelvo::machine
