/*
 * Runs TryStrToInt over a table of literals: decimal digits with an optional sign, and hex digits
 * after $, 0x or X.
 */
#include "platform/IntText.h"

#include <gtest/gtest.h>

namespace nelvo::platform {
namespace {

TEST(IntTextTest, LiteralSyntax) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  // Hex digits fill the 32 bits directly, so $FFFFFFFF is accepted as -1, while decimal
  // 2147483648, one past INT32_MAX, is refused. Leading blanks pass, a trailing one does not.
  const Case cases[] = {{"12", true, 12},
                        {"  -7", true, -7},
                        {"+5", true, 5},
                        {"$1F", true, 31},
                        {"0x1f", true, 31},
                        {"X10", true, 16},
                        {"$FFFFFFFF", true, -1},
                        {"2147483647", true, INT32_MAX},
                        {"-2147483648", true, INT32_MIN},
                        {"2147483648", false, 0},
                        {"12 ", false, 0},
                        {"", false, 0},
                        {"1.5", false, 0},
                        {"$", false, 0},
                        {"$123456789", false, 0}};
  for (const auto& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    // The value left behind by a refused text is not part of the contract.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace nelvo::platform
