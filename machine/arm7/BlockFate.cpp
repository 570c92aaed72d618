#include "machine/arm7/BlockFate.h"

namespace nelvo::machine {

TBlockFate FateOfAnsweredBlock(uint32_t freeBefore, uint32_t length, uint32_t replyFree) {
  // With room known before the send the board cannot have dropped it; a
  // drop reports the space that was too small.
  if (freeBefore >= length || replyFree >= length) {
    return TBlockFate::Stored;
  }
  return TBlockFate::Dropped;
}

TBlockFate FateOfUnansweredBlock(uint32_t freeBefore, std::optional<uint32_t> statusFree) {
  return statusFree && *statusFree < freeBefore ? TBlockFate::Stored : TBlockFate::Unknown;
}

}  // namespace nelvo::machine
