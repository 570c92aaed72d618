#include "machine/arm7/BlockFate.h"

#include <gtest/gtest.h>

#include <optional>

namespace nelvo::test {
namespace {

using machine::TBlockFate;

struct AnsweredCase {
  uint32_t freeBefore;
  uint32_t length;
  uint32_t replyFree;
  TBlockFate fate;
};

TEST(BlockFateTest, AWholeReplyDropsOnlyWhatCouldNotFit) {
  for (const AnsweredCase& c : {
           AnsweredCase{8192, 78, 8114, TBlockFate::Stored},
           // Room before the send: whatever the reply says, it fitted.
           AnsweredCase{78, 78, 0, TBlockFate::Stored},
           // Too little known before, and the board reports too little.
           AnsweredCase{0, 78, 77, TBlockFate::Dropped},
           AnsweredCase{50, 78, 50, TBlockFate::Dropped},
           // The board had more than the driver knew.
           AnsweredCase{0, 78, 78, TBlockFate::Stored},
       }) {
    EXPECT_EQ(machine::FateOfAnsweredBlock(c.freeBefore, c.length, c.replyFree), c.fate)
        << c.freeBefore << " " << c.length << " " << c.replyFree;
  }
}

TEST(BlockFateTest, ALostReplyCountsAsStoredOnlyOnLessSpaceThanBefore) {
  EXPECT_EQ(machine::FateOfUnansweredBlock(300, 222), TBlockFate::Stored);
  EXPECT_EQ(machine::FateOfUnansweredBlock(300, 299), TBlockFate::Stored);
  EXPECT_EQ(machine::FateOfUnansweredBlock(300, 300), TBlockFate::Unknown);
  EXPECT_EQ(machine::FateOfUnansweredBlock(300, 8192), TBlockFate::Unknown);
  EXPECT_EQ(machine::FateOfUnansweredBlock(300, std::nullopt), TBlockFate::Unknown);
  EXPECT_EQ(machine::FateOfUnansweredBlock(0, 0), TBlockFate::Unknown);
}

}  // namespace
}  // namespace nelvo::test
