#include "simulator/FrameReceiver.h"

#include <gtest/gtest.h>

#include "machine/protocol/Crc8.h"
#include "tests/simulator/SimHarness.h"

namespace nelvo::sim::test {
namespace {

TBytes StatusFrame() {
  return machine::protocol::buildFrame(Hex("F8 00"));
}

TEST(FrameReceiverTest, StatusReadAfterColdBootIsTheFullRecord) {
  TSimHarness h;
  const TBytes frame = Hex("24 01 02 F8 00");
  TBytes request = frame;
  request.push_back(machine::protocol::GetCrc8Bit(Hex("F8 00")));
  const TBytes reply = h.Raw(request);
  ASSERT_EQ(reply.size(), 46u);
  EXPECT_EQ(ToHex(std::span(reply).first(5)), "24 01 2A F8 28");
  // State bytes: feedback and run; the clamp locked.
  EXPECT_EQ(ToHex(std::span(reply).subspan(5, 3)), "A0 04 00");
  const TBytes payload(reply.begin() + 3, reply.end() - 1);
  const auto rec = machine::protocol::TControllerDataRec::unpack(std::span(payload).subspan(2));
  EXPECT_EQ(rec.Feed, 10000);
  EXPECT_EQ(rec.SpindleSpeed, 10000);
  EXPECT_EQ(rec.BufCount, 8192);
  EXPECT_EQ(ToHex(std::span(payload).last(2)), "00 20");
  EXPECT_EQ(reply.back(), machine::protocol::GetCrc8Bit(payload));
}

TEST(FrameReceiverTest, WrongCheckByteIsDroppedAndTheNextFrameAnswered) {
  TSimHarness h;
  TBytes bad = StatusFrame();
  bad.back() ^= 0x5A;
  EXPECT_TRUE(h.Raw(bad).empty());
  EXPECT_EQ(h.Raw(StatusFrame()).size(), 46u);
}

TEST(FrameReceiverTest, OversizedLengthAndStaleHalfFramesNeverBlockTheLine) {
  TSimHarness h;
  // A length above the buffer, then noise holding a start byte: the noise
  // opens a frame that never completes.
  EXPECT_TRUE(h.Raw(Hex("24 01 C8 11 22 33 24 01 40 01 02")).empty());
  h.clock.Advance(200);
  EXPECT_EQ(h.Raw(StatusFrame()).size(), 46u);
  EXPECT_TRUE(h.sim.Board().Ring.Used() == 0);
}

TEST(FrameReceiverTest, FrameSplitAcrossReadsIsAnsweredOnceWithinTheByteTimeOut) {
  TSimHarness h;
  const TBytes frame = StatusFrame();
  EXPECT_TRUE(h.Raw(TBytes(frame.begin(), frame.begin() + 3)).empty());
  h.clock.Advance(199);
  EXPECT_EQ(h.Raw(TBytes(frame.begin() + 3, frame.end())).size(), 46u);
  // The same split with the second half 200 ms late is dropped; its own
  // bytes do not pass for a frame.
  EXPECT_TRUE(h.Raw(TBytes(frame.begin(), frame.begin() + 3)).empty());
  h.clock.Advance(200);
  EXPECT_TRUE(h.Raw(TBytes(frame.begin() + 3, frame.end())).empty());
  EXPECT_EQ(h.Raw(frame).size(), 46u);
}

// Bytes are judged by when they arrived, not by when they were read: a
// frame that came whole is answered though its two pieces reach the board
// 300 ms apart and late.
TEST(FrameReceiverTest, FrameSentWholeButReadInTwoLatePiecesIsAnswered) {
  TSimHarness h;
  const TBytes frame = StatusFrame();
  const std::int64_t arrived = h.sim.NowMs();
  h.clock.Advance(300);
  h.sent.clear();
  h.sim.receive(std::span(frame).first(3), arrived);
  EXPECT_TRUE(h.sent.empty());
  h.clock.Advance(300);
  h.sim.receive(std::span(frame).subspan(3), arrived);
  EXPECT_EQ(h.sent.size(), 46u);
}

TEST(FrameReceiverTest, EmptyPayloadAndNoiseBetweenFramesAreIgnored) {
  TSimHarness h;
  EXPECT_TRUE(h.Raw(Hex("24 01 00 00")).empty());
  TBytes noisy = Hex("00 FF 13");
  const TBytes frame = StatusFrame();
  noisy.insert(noisy.end(), frame.begin(), frame.end());
  EXPECT_EQ(h.Raw(noisy).size(), 46u);
}

TEST(FrameReceiverTest, PayloadOfTheFullBufferIsTaken) {
  std::vector<TBytes> frames;
  TFrameReceiver receiver(
      [&](std::span<const std::uint8_t> p) { frames.emplace_back(p.begin(), p.end()); });
  TBytes payload(TFrameReceiver::kMaxPayload, 0x11);
  payload[0] = 0x99;
  for (std::uint8_t b : machine::protocol::buildFrame(payload)) {
    receiver.Receive(b, 0);
  }
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], payload);
  EXPECT_TRUE(receiver.Idle());
}

}  // namespace
}  // namespace nelvo::sim::test
