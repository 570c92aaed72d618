#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace nelvo::machine::protocol {

// Reads little-endian fields one after another from a span it does not own.
// Everything the peer sends goes through it: a read past the end raises
// platform::ERangeError before a byte is taken, and the position stays.
class TByteReader {
public:
  explicit TByteReader(std::span<const std::uint8_t> in) : mIn(in) {}

  // A reader over a record that must be exactly size bytes long; what is
  // named appears in the error.
  static TByteReader Exact(std::span<const std::uint8_t> in, std::size_t size, const char* what);

  template <std::integral T>
  T Value() {
    auto bytes = Take(sizeof(T));
    std::make_unsigned_t<T> raw = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      raw |= static_cast<std::make_unsigned_t<T>>(std::make_unsigned_t<T>{bytes[i]} << (8 * i));
    }
    return static_cast<T>(raw);
  }
  template <std::integral T, std::size_t N>
  std::array<T, N> Values() {
    Take(sizeof(T) * N, false);
    std::array<T, N> values{};
    for (T& v : values) {
      v = Value<T>();
    }
    return values;
  }

  std::uint8_t Byte() { return Value<std::uint8_t>(); }
  std::uint16_t Word() { return Value<std::uint16_t>(); }
  std::int32_t Long() { return Value<std::int32_t>(); }
  std::uint32_t DWord() { return Value<std::uint32_t>(); }
  // A view of the next count bytes.
  std::span<const std::uint8_t> Bytes(std::size_t count) { return Take(count); }
  void Skip(std::size_t count) { Take(count); }
  // Text of a fixed-width field: up to its first zero, or the whole width.
  std::string Text(std::size_t width);

  std::size_t Position() const { return mPos; }
  std::size_t Remaining() const { return mIn.size() - mPos; }

private:
  std::span<const std::uint8_t> Take(std::size_t count, bool advance = true);

  std::span<const std::uint8_t> mIn;
  std::size_t mPos = 0;
};

}  // namespace nelvo::machine::protocol
