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
  EXPECT_THROW(GetVersionNumber("-1.0.0.0"), platform::ERangeError);
  for (const char* text : {"1.2.3", "unknown", "1..2.3", "1.2.3.", "1.2.3.x"}) {
    EXPECT_THROW(GetVersionNumber(text), platform::EConvertError) << text;
  }
}

}  // namespace
}  // namespace nelvo::panels
