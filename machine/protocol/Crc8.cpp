/*
 * Computes a one-byte checksum through a 256-entry table that is built at compile time, so a data
 * byte costs one XOR and one lookup. GetCrc8Bit folds Crc8Step over the data from 0, so stepping
 * by hand from 0 gives the same result.
 */
#include "machine/protocol/Crc8.h"

#include <array>
#include <string>

#include "platform/Exceptions.h"

namespace nelvo::machine::protocol {
namespace {

// 0x8C is the polynomial 0x31 bit-reversed, as the CRC runs LSB first.
constexpr std::array<std::uint8_t, 256> MakeTable() {
  std::array<std::uint8_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned crc = i;
    for (int bit = 0; bit < 8; ++bit) {
      // Index 1 runs through 0x8C, 0x46, 0x23, 0x9D, 0xC2, 0x61 and 0xBC to the entry 0x5E.
      crc = (crc & 1) ? (crc >> 1) ^ 0x8C : crc >> 1;
    }
    table[i] = static_cast<std::uint8_t>(crc);
  }
  return table;
}

constexpr auto kTable = MakeTable();

}  // namespace

std::uint8_t Crc8Step(std::uint8_t crc, std::uint8_t byte) {
  return kTable[crc ^ byte];
}

std::uint8_t GetCrc8Bit(std::span<const std::uint8_t> data) {
  if (data.empty() || data.size() > 255) {
    throw platform::ERangeError("CRC-8 over " + std::to_string(data.size()) +
                                " bytes: the size must be 1 to 255");
  }
  std::uint8_t crc = 0;
  for (std::uint8_t b : data) {
    crc = Crc8Step(crc, b);
  }
  return crc;
}

}  // namespace nelvo::machine::protocol
