/*
 * Tests the serial frame in both directions: buildFrame puts 24 01 and the length before the
 * payload and the CRC after it, and parseReplyFrame returns the payload or nothing. A reply must
 * match in its first byte, length, CRC and the size the caller expects, while the second byte may
 * hold anything. Fixed frames show each rule, and seeded random ones then search for combinations
 * that slip through.
 */
#include "machine/protocol/SerialFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Hex.h"
#include "platform/Exceptions.h"

namespace nelvo::machine::protocol {
namespace {

using test::Hex;
using test::ToHex;

// Puts both outcomes into one string, so a failing test prints the bytes; "refused" cannot be
// mistaken for hex output.
std::string Parsed(const std::vector<std::uint8_t>& bytes, std::size_t expected) {
  const auto payload = parseReplyFrame(bytes, expected);
  return payload ? ToHex(*payload) : "refused";
}

TEST(SerialFrameTest, BuildFrameAddsHeaderAndCrc) {
  EXPECT_EQ(ToHex(buildFrame(Hex("DC 00"))), "24 01 02 DC 00 15");
  std::array<std::uint8_t, 6> exact{};
  EXPECT_EQ(buildFrame(Hex("DC 00"), exact), 6u);
  std::array<std::uint8_t, 5> small{};
  EXPECT_THROW(buildFrame(Hex("DC 00"), small), platform::ERangeError);
  // The room is checked before the first byte is written, so the short buffer stays untouched.
  EXPECT_EQ(ToHex(small), "00 00 00 00 00");
  EXPECT_THROW(buildFrame({}), platform::ERangeError);
  EXPECT_THROW(buildFrame(std::vector<std::uint8_t>(256)), platform::ERangeError);
  // The largest payload plus 4 bytes of framing makes 259.
  EXPECT_EQ(buildFrame(std::vector<std::uint8_t>(255)).size(), kMaxFrameSize);
}

TEST(SerialFrameTest, ReplyIsTakenOnlyAsTheExpectedFrame) {
  EXPECT_EQ(Parsed(Hex("24 01 02 DC 00 15"), 2), "DC 00");
  EXPECT_EQ(Parsed(Hex("24 7E 02 DC 00 15"), 2), "DC 00");  // service byte skipped
  EXPECT_EQ(Parsed(Hex("23 01 02 DC 00 15"), 2), "refused");
  EXPECT_EQ(Parsed(Hex("24 01 02 DC 00 16"), 2), "refused");
  EXPECT_EQ(Parsed(Hex("24 01 02 DC 00 15 00"), 2), "refused");  // a byte too many
  EXPECT_EQ(Parsed(Hex("24 01 02 DC 00 15"), 3), "refused");
  EXPECT_EQ(Parsed(Hex("24 01 03 DC 00 15"), 2), "refused");
  // N agrees with the bytes but not with what the request expects.
  EXPECT_EQ(Parsed(Hex("24 01 01 DC 43"), 2), "refused");
  // Length and expected size agree on 0 here, yet a frame without payload is still refused.
  EXPECT_EQ(Parsed(Hex("24 01 00 00"), 0), "refused");
  EXPECT_EQ(Parsed({}, 0), "refused");
}

TEST(SerialFrameTest, EveryTruncationAndBitFlipIsRefused) {
  // A fixed seed makes every run use the same payloads, so a failure can be repeated.
  std::mt19937 random(20240521);
  for (std::size_t n : {1u, 2u, 4u, 42u, 64u, 255u}) {
    std::vector<std::uint8_t> payload(n);
    std::ranges::generate(payload, [&] { return static_cast<std::uint8_t>(random()); });
    const auto frame = buildFrame(payload);
    // Makes sure the intact frame is accepted; otherwise the refusals that follow would mean
    // nothing.
    ASSERT_EQ(Parsed(frame, n), ToHex(payload));
    for (std::size_t size = 0; size < frame.size(); ++size) {
      const std::vector<std::uint8_t> cut(frame.begin(), frame.begin() + size);
      EXPECT_FALSE(parseReplyFrame(cut, n)) << n << " cut to " << size;
    }
    for (std::size_t i = 0; i < frame.size(); ++i) {
      if (i == 1) {
        continue;  // the service byte is not checked
      }
      // A flipped bit in the first byte breaks the start mark, one in the length byte makes it
      // disagree with the size, and any single flip in payload or CRC changes the CRC comparison.
      for (int bit = 0; bit < 8; ++bit) {
        auto flipped = frame;
        flipped[i] ^= static_cast<std::uint8_t>(1 << bit);
        EXPECT_FALSE(parseReplyFrame(flipped, n)) << n << " byte " << i << " bit " << bit;
      }
    }
  }
}

TEST(SerialFrameTest, RandomBytesAreAcceptedOnlyAsAnExactFrame) {
  std::mt19937 random(7);
  auto byte = [&] { return static_cast<std::uint8_t>(random()); };
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    std::vector<std::uint8_t> bytes;
    // Goes up to 300, so sizes that no frame can carry are asked for too.
    std::size_t expected = random() % 301;
    if (round % 2 == 0) {
      bytes.resize(random() % 301);
      std::ranges::generate(bytes, byte);
    } else {
      // A real frame, now and then damaged or asked for with another length,
      // so that the accepting path is exercised as well.
      std::vector<std::uint8_t> payload(1 + random() % 255);
      std::ranges::generate(payload, byte);
      bytes = buildFrame(payload);
      bytes[1] = byte();
      if (random() % 2) {
        expected = payload.size();
      }
      // Changes none, one or two bytes. A hit may land on the service byte or write the value
      // already there, so a damaged frame can still be valid; the test therefore judges what was
      // accepted instead of predicting it.
      for (unsigned damage = random() % 3; damage > 0; --damage) {
        bytes[random() % bytes.size()] = byte();
      }
    }
    const auto payload = parseReplyFrame(bytes, expected);
    if (!payload) {
      continue;
    }
    ++accepted;
    ASSERT_EQ(payload->size(), expected);
    // Rebuilding the frame from the returned payload must reproduce the input. The service byte is
    // copied over first, as the parser ignores it.
    auto framed = buildFrame(*payload);
    framed[1] = bytes[1];
    ASSERT_EQ(ToHex(framed), ToHex(bytes));
  }
  // Guards against a parser that refuses everything. Of 10000 real frames about half are asked for
  // with the right size and a third of those stay undamaged, roughly 1670.
  EXPECT_GT(accepted, 1000);
}

}  // namespace
}  // namespace nelvo::machine::protocol
