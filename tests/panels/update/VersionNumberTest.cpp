#include "panels/update/VersionNumber.h"

#include <gtest/gtest.h>

#include "platform/Exceptions.h"

namespace nelvo::panels {
namespace {

TEST(VersionNumberTest, FourPartsMakeOneComparableNumber) {
  EXPECT_EQ(GetVersionNumber("1.2.3.4"), 1002003004u);
  EXPECT_EQ(GetVersionNumber("4.294.967.295"), 4294967295u);
  EXPECT_EQ(GetVersionNumber("1.2.3.4.5"), 1002003004u);
  EXPECT_EQ(GetVersionNumber(""), 0u);
  EXPECT_LT(GetVersionNumber("1.0.0.9"), GetVersionNumber("1.0.0.10"));
  EXPECT_LT(GetVersionNumber("1.0.0.10"), GetVersionNumber("1.0.1.0"));
}

TEST(VersionNumberTest, BadTextsRaiseTheirErrors) {
  EXPECT_THROW(GetVersionNumber("4.294.967.296"), platform::ERangeError);
  EXPECT_THROW(GetVersionNumber("5.0.0.0"), platform::ERangeError);
  // A part is one to three decimal digits: no sign, no fourth digit, no
  // other base ("-1.2000.3.4" would read as 1.0.3.4).
  for (const char* text : {"1.2.3", "unknown", "1..2.3", "1.2.3.", "1.2.3.x", "-1.0.0.0",
                           "-1.2000.3.4", "1.1000.0.0", "1.2.3.$10", "1.2.3.0x10", "1.2.3.+4",
                           "1.2.3. 4", "1.2.3.0010"}) {
    EXPECT_THROW(GetVersionNumber(text), platform::EConvertError) << text;
  }
}

}  // namespace
}  // namespace nelvo::panels
