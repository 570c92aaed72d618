/*
 * Checks that DecimalSeparatorScope puts back the separator it found, even when scopes nest or an
 * exception leaves them.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/FloatText.h"

namespace nelvo::platform {
namespace {

TEST(DecimalSeparatorScopeTest, RestoresTheSeparatorItFoundAlsoAfterAnException) {
  SetDecimalSeparator('.');
  {
    const DecimalSeparatorScope scope(',');
    EXPECT_EQ(DecimalSeparator(), ',');
    EXPECT_EQ(scope.Saved(), '.');
    {
      // Without an argument the scope changes nothing itself, but still undoes the change made
      // inside it.
      const DecimalSeparatorScope saveOnly;
      SetDecimalSeparator('.');
    }
    EXPECT_EQ(DecimalSeparator(), ',');
  }
  EXPECT_EQ(DecimalSeparator(), '.');
  try {
    const DecimalSeparatorScope scope(',');
    throw std::runtime_error("reading failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(DecimalSeparator(), '.');
}

}  // namespace
}  // namespace nelvo::platform
