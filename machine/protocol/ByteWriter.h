#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace nelvo::machine::protocol {

// Writes little-endian fields one after another into a span it does not own.
// A field that would not fit raises platform::ERangeError and writes nothing,
// so a record is never left half written past its end.
class TByteWriter {
public:
  explicit TByteWriter(std::span<std::uint8_t> out) : mOut(out) {}

  template <std::integral T>
  TByteWriter& Value(T value) {
    auto bytes = Take(sizeof(T));
    auto raw = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      bytes[i] = static_cast<std::uint8_t>(raw >> (8 * i));
    }
    return *this;
  }
  template <std::integral T, std::size_t N>
  TByteWriter& Values(const std::array<T, N>& values) {
    Take(sizeof(T) * N, false);
    for (T v : values) {
      Value(v);
    }
    return *this;
  }

  TByteWriter& Byte(std::uint8_t value) { return Value(value); }
  TByteWriter& Word(std::uint16_t value) { return Value(value); }
  TByteWriter& Long(std::int32_t value) { return Value(value); }
  TByteWriter& DWord(std::uint32_t value) { return Value(value); }
  TByteWriter& Bytes(std::span<const std::uint8_t> data);
  TByteWriter& Zeros(std::size_t count);
  // Text in a field of fixed width, zero-padded; no terminating zero is
  // needed when it fills the field. Longer text is a range error.
  TByteWriter& Text(std::string_view text, std::size_t width);

  std::size_t Position() const { return mPos; }
  std::size_t Remaining() const { return mOut.size() - mPos; }

private:
  // The next count bytes, or a range error when they do not fit; with
  // advance false it only checks.
  std::span<std::uint8_t> Take(std::size_t count, bool advance = true);

  std::span<std::uint8_t> mOut;
  std::size_t mPos = 0;
};

}  // namespace nelvo::machine::protocol
