/*
 * Ties GetCrc8Bit to fixed results, to its bytewise form Crc8Step and to the payload sizes it
 * accepts.
 */
#include "machine/protocol/Crc8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Hex.h"
#include "platform/Exceptions.h"

namespace nelvo::machine::protocol {
namespace {

using test::Hex;

TEST(Crc8Test, KnownValues) {
  const std::string digits = "123456789";
  const std::vector<std::uint8_t> check(digits.begin(), digits.end());
  EXPECT_EQ(GetCrc8Bit(check), 0xA1);
  EXPECT_EQ(GetCrc8Bit(Hex("DC 00")), 0x15);
  EXPECT_EQ(GetCrc8Bit(Hex("F8 00")), 0xEF);
  EXPECT_EQ(GetCrc8Bit(Hex("6F 00")), 0x42);
  EXPECT_EQ(GetCrc8Bit(Hex("F8 02 00 00")), 0x22);
}

TEST(Crc8Test, StepsAddUpToTheWholeCrc) {
  const auto data = Hex("FB 03 00 00 01 7F 80 FF");
  std::uint8_t crc = 0;
  // The running value starts at 0 and each result feeds the next step, so a CRC can be built up
  // byte by byte.
  for (std::uint8_t b : data) {
    crc = Crc8Step(crc, b);
  }
  EXPECT_EQ(crc, GetCrc8Bit(data));
}

TEST(Crc8Test, SizeOutsideOneTo255IsARangeError) {
  EXPECT_THROW(GetCrc8Bit({}), platform::ERangeError);
  // The upper limit is what a one-byte length can express.
  EXPECT_THROW(GetCrc8Bit(std::vector<std::uint8_t>(256)), platform::ERangeError);
  EXPECT_NO_THROW(GetCrc8Bit(std::vector<std::uint8_t>(255)));
}

}  // namespace
}  // namespace nelvo::machine::protocol
