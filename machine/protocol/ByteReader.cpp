/*
 * Every typed read, skip and text field funnels into one bounds-checked step that hands out a view
 * and then moves the position.
 */
#include "machine/protocol/ByteReader.h"

#include <algorithm>

#include "machine/protocol/CheckedSpan.h"
#include "platform/Exceptions.h"

namespace nelvo::machine::protocol {

TByteReader TByteReader::Exact(std::span<const std::uint8_t> in, std::size_t size,
                               const char* what) {
  if (in.size() != size) {
    throw platform::ERangeError(std::string(what) + " must be " + std::to_string(size) +
                                " bytes long, not " + std::to_string(in.size()));
  }
  return TByteReader(in);
}

std::span<const std::uint8_t> TByteReader::Take(std::size_t count, bool advance) {
  auto bytes = CheckedSubspan(mIn, mPos, count, "read");
  // Without advance this is only a check: Values tests the whole array first, so a short span
  // consumes no element.
  if (advance) {
    mPos += count;
  }
  return bytes;
}

std::string TByteReader::Text(std::size_t width) {
  auto field = Take(width);
  auto end = std::ranges::find(field, std::uint8_t{0});
  return std::string(field.begin(), end);
}

}  // namespace nelvo::machine::protocol
