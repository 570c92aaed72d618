/*
 * Converts the manual-feed profile in two forms with the same first 32 bytes: the full record,
 * which ends with v (40 bytes), and the sent form without it. WriteTables and ReadTables handle
 * the shared part and must keep the same table order.
 */
#include "machine/protocol/LpcManualFeed.h"

#include <cmath>
#include <limits>

#include "machine/protocol/ByteReader.h"
#include "machine/protocol/ByteWriter.h"
#include "platform/Exceptions.h"
#include "platform/FloatText.h"
#include "platform/Rounding.h"

namespace nelvo::machine::protocol {
namespace {

void WriteTables(TByteWriter& w, const TLpcManualFeed& feed) {
  w.Values(feed.vMax).Values(feed.a1).Values(feed.a2).Values(feed.vMin);
}

void ReadTables(TByteReader& r, TLpcManualFeed& feed) {
  for (auto* table : {&feed.vMax, &feed.a1, &feed.a2, &feed.vMin}) {
    *table = r.Values<std::int16_t, 4>();
  }
}

}  // namespace

std::int16_t TLpcManualFeed::Value(double setting) {
  const double rounded = platform::roundEven(setting);
  // Written as a negated in-range test so that a NaN, which fails both comparisons, is refused
  // too. The rounded value is what counts: 32767.4 passes as 32767, but 32767.5 rounds to 32768
  // and throws.
  if (!(rounded >= std::numeric_limits<std::int16_t>::min() &&
        rounded <= std::numeric_limits<std::int16_t>::max())) {
    throw platform::ERangeError("Manual feed value " + platform::FloatToStr(setting) +
                                " is outside -32768..32767");
  }
  return static_cast<std::int16_t>(rounded);
}

std::array<std::uint8_t, TLpcManualFeed::kSize> TLpcManualFeed::pack() const {
  std::array<std::uint8_t, kSize> out{};
  TByteWriter w(out);
  WriteTables(w, *this);
  w.Values(v);
  return out;
}

TLpcManualFeed TLpcManualFeed::unpack(std::span<const std::uint8_t> bytes) {
  auto r = TByteReader::Exact(bytes, kSize, "TLpcManualFeed");
  TLpcManualFeed feed;
  ReadTables(r, feed);
  feed.v = r.Values<std::int16_t, 4>();
  return feed;
}

std::array<std::uint8_t, TLpcManualFeed::kSentSize> TLpcManualFeed::packSent() const {
  std::array<std::uint8_t, kSentSize> out{};
  TByteWriter w(out);
  WriteTables(w, *this);
  return out;
}

TLpcManualFeed TLpcManualFeed::unpackSent(std::span<const std::uint8_t> bytes) {
  auto r = TByteReader::Exact(bytes, kSentSize, "Manual feed tables");
  TLpcManualFeed feed;
  // v is not in these bytes and stays at zero, so a feed with a nonzero v does not compare equal
  // after this round trip.
  ReadTables(r, feed);
  return feed;
}

}  // namespace nelvo::machine::protocol
