/*
 * Checks the line hash against known CRC-32 values and checks what its two options ignore: the
 * first the case of letters, the second blanks and tabs.
 */
#include "main/parsercheck/LineHash.h"

#include <gtest/gtest.h>

#include <string>

namespace nelvo::main {
namespace {

TEST(LineHashTest, Crc32OfTheStandardCheckAndOfNothing) {
  const std::string check = "123456789";
  EXPECT_EQ(CalcCRC32(reinterpret_cast<const uint8_t*>(check.data()), 9), 0xCBF43926u);
  EXPECT_EQ(CalcCRC32(reinterpret_cast<const uint8_t*>(check.data()), 0), 0u);
  EXPECT_EQ(HashLine("", false, false), 0u);
  EXPECT_EQ(HashLine("123456789", false, false), 0xCBF43926u);
}

TEST(LineHashTest, OptionsMakeLinesEqual) {
  EXPECT_EQ(HashLine("G01 X1", false, true), HashLine("G01\tX1", false, true));
  // Blanks are dropped, not replaced by a common character: the result equals the hash of G01X1
  // taken without the option.
  EXPECT_EQ(HashLine("G01 X1", false, true), HashLine("G01X1", false, false));
  EXPECT_NE(HashLine("G01 X1", false, false), HashLine("G01\tX1", false, false));
  EXPECT_EQ(HashLine("G01", true, false), HashLine("g01", true, false));
  EXPECT_NE(HashLine("G01", false, false), HashLine("g01", false, false));
  // Blanks alone hash like an empty line once they are ignored.
  EXPECT_EQ(HashLine(" \t ", false, true), 0u);
}

}  // namespace
}  // namespace nelvo::main
