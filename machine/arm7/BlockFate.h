#pragma once

#include <cstdint>
#include <optional>

namespace nelvo::machine {

// What became of a sequence block on the board. The protocol numbers no
// block, so the host can only reason from the board's free space (bytes of
// its sequence buffer):
//
//   freeBefore  what the host last heard, before the block went out; only
//               the host's own blocks take space, the board only frees it,
//               so the board has at least this much when the block arrives
//   length      the block's data bytes, stored whole or dropped whole
//
// A stored block leaves the board with free >= freeBefore - length plus what
// it has executed since; a dropped one leaves free >= freeBefore. Hence a
// later report below freeBefore proves the block stored, and nothing proves
// it dropped except a whole reply that says there was no room.
enum class TBlockFate {
  Stored,   // the board holds it: never send it again
  Dropped,  // the board answered that it had no room: send it again later
  Unknown,  // nothing tells: sending it again could run it twice
};

// The board answered the block whole, reporting replyFree.
TBlockFate FateOfAnsweredBlock(uint32_t freeBefore, uint32_t length, uint32_t replyFree);
// The reply did not arrive whole; statusFree is what a status read reported
// afterwards, if one succeeded.
TBlockFate FateOfUnansweredBlock(uint32_t freeBefore, std::optional<uint32_t> statusFree);

}  // namespace nelvo::machine
