/*
 * Checks the bounds of the key table: codes 0 and 255 can be held, while 256 and -1 are ignored on
 * writing and read as not down.
 */
#include "machine/controller/KeyStateTable.h"

#include <gtest/gtest.h>

namespace nelvo::machine {
namespace {

TEST(KeyStateTableTest, CodesOutsideTheTableAreNeverDownAndClearReleasesAll) {
  TKeyStateTable keys;
  keys.SetDown(0, true);
  keys.SetDown(255, true);
  keys.SetDown(256, true);
  keys.SetDown(-1, true);
  EXPECT_TRUE(keys.IsDown(0));
  EXPECT_TRUE(keys.IsDown(255));
  EXPECT_FALSE(keys.IsDown(256));
  EXPECT_FALSE(keys.IsDown(-1));
  keys.SetDown(0, false);
  EXPECT_FALSE(keys.IsDown(0));
  keys.Clear();
  EXPECT_FALSE(keys.IsDown(255));
}

}  // namespace
}  // namespace nelvo::machine
