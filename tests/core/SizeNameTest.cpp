/*
 * Byte counts become display text with a unit and at most two decimals, using the process-wide
 * decimal separator.
 */
#include "core/SizeName.h"

#include <gtest/gtest.h>

#include "platform/FloatText.h"

namespace nelvo::core {
namespace {

constexpr int64_t kTera = int64_t{1} << 40;

TEST(SizeNameTest, SizesGetTheirUnits) {
  // The unit is chosen before rounding: 1048575 / 1024 is 1023.999, which rounds to 1024 KB and
  // stays in KB.
  const struct {
    int64_t size;
    const char* text;
  } cases[] = {
      {-1, "Fehler"},
      {-5, "-5 Byte"},
      {0, "0 Byte"},
      {1023, "1023 Byte"},
      {1024, "1 KB"},
      {1536, "1.5 KB"},
      // 1.125 and 1.375: halves of a hundredth go to even.
      {1152, "1.12 KB"},
      {1408, "1.38 KB"},
      {1048575, "1024 KB"},
      {1048576, "1 MB"},
      {1048576 + 10486, "1.01 MB"},
      {kTera - 1, "1048576 MB"},
      {kTera, "1 GB"},
      {kTera + kTera / 2, "1.5 GB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetSizeName(c.size), c.text) << c.size;
  }
}

TEST(SizeNameTest, TheProcessDecimalSeparatorIsUsed) {
  platform::SetDecimalSeparator(',');
  const std::string text = GetSizeName(1536);
  // Restored at once, because other code in the process reads the same separator.
  platform::SetDecimalSeparator('.');
  EXPECT_EQ(text, "1,5 KB");
}

}  // namespace
}  // namespace nelvo::core
