/*
 * Each write claims its bytes through one bounds check before filling them, so the position moves
 * only for bytes that fit.
 */
#include "machine/protocol/ByteWriter.h"

#include <algorithm>
#include <string>

#include "machine/protocol/CheckedSpan.h"
#include "platform/Exceptions.h"

namespace nelvo::machine::protocol {

std::span<std::uint8_t> TByteWriter::Take(std::size_t count, bool advance) {
  auto bytes = CheckedSubspan(mOut, mPos, count, "write");
  if (advance) {
    mPos += count;
  }
  return bytes;
}

TByteWriter& TByteWriter::Bytes(std::span<const std::uint8_t> data) {
  std::ranges::copy(data, Take(data.size()).begin());
  return *this;
}

TByteWriter& TByteWriter::Zeros(std::size_t count) {
  std::ranges::fill(Take(count), std::uint8_t{0});
  return *this;
}

TByteWriter& TByteWriter::Text(std::string_view text, std::size_t width) {
  // Tested before Take, so an overlong text leaves both position and field untouched.
  if (text.size() > width) {
    throw platform::ERangeError("Text \"" + std::string(text) + "\" is longer than its field of " +
                                std::to_string(width) + " bytes");
  }
  auto field = Take(width);
  // The copy covers only the text, so the rest must be zeroed first: "AB" in width 4 becomes 41 42
  // 00 00.
  std::ranges::fill(field, std::uint8_t{0});
  std::ranges::transform(text, field.begin(), [](char c) { return static_cast<std::uint8_t>(c); });
  return *this;
}

}  // namespace nelvo::machine::protocol
