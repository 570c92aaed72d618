/*
 * Checks how TIODriverBase builds requests and judges replies, using a link that transfers
 * nothing. The requests in the table put code, data length and little-endian data into a payload,
 * hand it to Exchange, and turn the outcome into a return code: 0 for success, 2 for a failed
 * exchange, 3 for a link that is not connected and -2 for a reply with another code. FakeLink
 * overrides Exchange to record the payload and supply the answer. The table serves both the
 * connected and the disconnected case, while the other tests script the reply, the result or a
 * callback during the exchange.
 */
#include "machine/transport/IODriverBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/IniFile.h"

namespace nelvo::machine {
namespace {

using Bytes = std::vector<uint8_t>;

// A link that records what goes out and answers with a scripted reply; by
// default a well-formed one: the request's code, the data length, zeros.
class FakeLink : public TIODriverBase {
public:
  // One recorded exchange. The payload is copied, because the span passed to Exchange belongs to
  // the caller and need not outlive the call.
  struct Sent {
    Bytes payload;
    int expected;
    int sendDelay;
    int receiveDelay;
  };

  std::vector<Sent> sent;
  // An empty vector selects the generated answer, so a reply of zero bytes cannot be scripted
  // here; a failure is scripted through result instead.
  Bytes reply;
  // What Exchange returns: 1 counts as success, and 0 makes the request report a hardware error.
  int result = 1;
  // Runs inside Exchange, while the base class is still in the middle of the operation.
  std::function<void()> during;

  using TIODriverBase::DriverError;

protected:
  int Exchange(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
               int& ReceiveLength, int SendDelay, int ReceiveDelay) override {
    sent.push_back(
        {Bytes(SendData.begin(), SendData.end()), ReceiveLength, SendDelay, ReceiveDelay});
    Bytes answer = reply;
    if (answer.empty()) {
      // The generated answer has the length the request asked for, which must be at least 2 to
      // hold the header. A request expecting 18 bytes gets its own code, then 16, then sixteen
      // zeros.
      answer.assign(static_cast<size_t>(ReceiveLength), 0);
      answer[0] = SendData[0];
      answer[1] = static_cast<uint8_t>(ReceiveLength - 2);
    }
    // ReceiveLength stays as the caller set it even when the scripted answer is shorter, so a
    // short reply still counts as complete.
    std::copy_n(answer.begin(), std::min<size_t>(answer.size(), ReceiveLength),
                ReceiveData.begin());
    if (during) {
      during();
    }
    return result;
  }
};

class IODriverBaseTest : public testing::Test {
protected:
  // Requests on an unconnected link return 3 without reaching Exchange, so the fixture connects
  // before each test.
  IODriverBaseTest() { link.Connect(); }
  FakeLink link;
};

// One row of the request table: the call, the exact payload it must produce and the reply length
// it must ask for. The word 1500, for example, is 0x05DC and must travel as DC 05, after the code
// and a data length of 2.
struct RequestCase {
  const char* name;
  std::function<int(TIODriverBase&)> call;
  Bytes payload;
  int replyLength;
  bool unchecked;  // logs "noch prüfen" before the exchange
};

// The data the reading requests hand back; the table looks at the wire only.
std::vector<RequestCase> EveryRequest() {
  // Static, because the returned lambdas refer to these objects without capturing them and run
  // after this function has returned.
  static int32_t data = 0;
  static uint16_t wordData = 0;
  static uint8_t longData[4];
  static core::TInt32Vector vec;
  static uint8_t inBuf[64];
  static uint8_t debug[40];
  static const uint8_t buf[3] = {7, 8, 9};
  return {
      {"SendRT_Cmd", [](auto& d) { return d.SendRT_Cmd(220); }, {220, 0}, 2, false},
      {"SendRT_Cmd_Byte", [](auto& d) { return d.SendRT_Cmd_Byte(221, 1); }, {221, 1, 1}, 2, false},
      {"SendRT_Cmd_Byte_Byte",
       [](auto& d) { return d.SendRT_Cmd_Byte_Byte(180, 1, 2); },
       {180, 2, 1, 2},
       2,
       false},
      {"SendRT_Cmd_Byte_Byte_Byte",
       [](auto& d) { return d.SendRT_Cmd_Byte_Byte_Byte(251, 3, 1, 2); },
       {251, 3, 3, 1, 2},
       2,
       false},
      {"SendRT_Cmd_Word",
       [](auto& d) { return d.SendRT_Cmd_Word(205, 1500); },
       {205, 2, 0xDC, 0x05},
       2,
       false},
      {"SendRT_Cmd_Int",
       [](auto& d) { return d.SendRT_Cmd_Int(200, -2); },
       {200, 2, 0xFE, 0xFF},
       2,
       false},
      {"SendRT_Cmd_long",
       [](auto& d) { return d.SendRT_Cmd_long(222, -1); },
       {222, 4, 0xFF, 0xFF, 0xFF, 0xFF},
       2,
       false},
      {"SendRT_Cmd_DWord",
       [](auto& d) { return d.SendRT_Cmd_DWord(202, 0x01020304); },
       {202, 4, 4, 3, 2, 1},
       2,
       false},
      {"SendRT_Cmd_Byte_Word",
       [](auto& d) { return d.SendRT_Cmd_Byte_Word(177, 2, 0x0102); },
       {177, 3, 2, 2, 1},
       2,
       true},
      {"SendRT_Cmd_Byte_Byte_Word",
       [](auto& d) { return d.SendRT_Cmd_Byte_Byte_Word(189, 1, 2, 0x0304); },
       {189, 4, 1, 2, 4, 3},
       2,
       false},
      {"SendRT_Cmd_Long_Long",
       [](auto& d) { return d.SendRT_Cmd_Long_Long(182, 1, 2); },
       {182, 8, 1, 0, 0, 0, 2, 0, 0, 0},
       2,
       false},
      {"SendRT_Cmd_Long_Long_Long",
       [](auto& d) { return d.SendRT_Cmd_Long_Long_Long(183, 1, 2, 3); },
       {183, 12, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0},
       2,
       true},
      {"SendRT_Cmd_Byte_Long_Long",
       [](auto& d) { return d.SendRT_Cmd_Byte_Long_Long(236, 9, 1, 2); },
       {236, 9, 9, 1, 0, 0, 0, 2, 0, 0, 0},
       2,
       true},
      {"SendRT_Cmd_Long_Long_Long_Long",
       [](auto& d) { return d.SendRT_Cmd_Long_Long_Long_Long(242, 1, 2, 3, 4); },
       {242, 16, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0},
       2,
       true},
      {"SendRT_Cmd_Buf",
       [](auto& d) { return d.SendRT_Cmd_Buf(175, buf); },
       {175, 3, 7, 8, 9},
       2,
       false},
      {"SendRT_Cmd_long_GetLong",
       [](auto& d) { return d.SendRT_Cmd_long_GetLong(236, 5, data); },
       {236, 4, 5, 0, 0, 0},
       6,
       false},
      {"SendRT_Cmd_Byte_long_GetLong",
       [](auto& d) { return d.SendRT_Cmd_Byte_long_GetLong(236, 1, 5, data); },
       {236, 5, 1, 5, 0, 0, 0},
       6,
       false},
      {"SendRT_Cmd_Byte_GetWord",
       [](auto& d) { return d.SendRT_Cmd_Byte_GetWord(190, 3, wordData); },
       {190, 1, 3},
       4,
       false},
      {"SendRT_Cmd_Byte_GetLong",
       [](auto& d) { return d.SendRT_Cmd_Byte_GetLong(190, 3, longData); },
       {190, 1, 3},
       6,
       false},
      {"SendRT_Cmd_long_GetVec",
       [](auto& d) { return d.SendRT_Cmd_long_GetVec(249, vec); },
       {249, 0},
       18,
       false},
      {"SendRT_Cmd_Buf_RD",
       [](auto& d) {
         // The received length is dropped here; BufferReadReportsTheLengthAndTheWholeReply checks
         // it.
         int received = 0;
         return d.SendRT_Cmd_Buf_RD(248, Bytes{0, 0}, 42, std::span(inBuf).first(42), received);
       },
       {248, 2, 0, 0},
       42,
       false},
      {"SendDebug", [](auto& d) { return d.SendDebug(227, debug); }, {227, 0}, 40, false},
      {"SendSQ_Cmd_Word",
       [](auto& d) { return d.SendSQ_Cmd_Word(111, 5, 600); },
       {111, 4, 5, 2, 0x58, 0x02},
       4,
       false},
      {"SendSQ_Cmd_Int",
       [](auto& d) { return d.SendSQ_Cmd_Int(111, 28, 1234); },
       {0x6F, 0x06, 0x1C, 0x04, 0xD2, 0x04, 0x00, 0x00},
       4,
       false},
  };
}

TEST_F(IODriverBaseTest, EveryRequestSendsItsPayloadAndExpectsItsReply) {
  for (const auto& c : EveryRequest()) {
    SCOPED_TRACE(c.name);
    // All rows share one link, so the record is emptied to let sent[0] belong to the current row.
    link.sent.clear();
    // The log keeps growing from row to row, so only the entries added after this point are
    // compared.
    const size_t logged = link.LogStack().size();
    EXPECT_EQ(c.call(link), 0);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].payload, c.payload);
    EXPECT_EQ(link.sent[0].expected, c.replyLength);
    EXPECT_EQ(link.sent[0].sendDelay, 1000);
    EXPECT_EQ(link.sent[0].receiveDelay, 1000);
    const auto log = link.LogStack();
    if (c.unchecked) {
      // Exactly one new entry is allowed; a second message or a different text fails the row.
      EXPECT_EQ(std::vector<std::string>(log.begin() + logged, log.end()),
                std::vector<std::string>{"noch prüfen"});
    } else {
      EXPECT_EQ(log.size(), logged);
    }
  }
}

// The connection check comes before the exchange, so every request in the table returns 3 and
// leaves no record in sent. SendSQBuf is not in the table and is checked separately, with its
// output value left untouched.
TEST_F(IODriverBaseTest, DisconnectedLinkSendsNothingAndSaysSo) {
  link.Disconnect();
  for (const auto& c : EveryRequest()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(link), 3);
  }
  uint16_t freeSpace = 1234;
  EXPECT_EQ(link.SendSQBuf(Bytes{111, 2, 17, 0}, freeSpace), 3);
  EXPECT_EQ(freeSpace, 1234);
  EXPECT_TRUE(link.sent.empty());
}

TEST_F(IODriverBaseTest, WordRequestSucceedsOnItsAcknowledgement) {
  // 0xCD is 205, the code sent below, and the zero says that no data follows. These two bytes are
  // the whole acknowledgement.
  link.reply = {0xCD, 0x00};
  EXPECT_EQ(link.SendRT_Cmd_Word(205, 1500), 0);
  EXPECT_EQ(link.sent.at(0).payload, (Bytes{0xCD, 0x02, 0xDC, 0x05}));
}

TEST_F(IODriverBaseTest, ReplyWithAnotherCodeIsAResponseDataError) {
  // 0xF0 differs from the 220 (0xDC) that was sent. The exchange itself succeeded, so the result
  // is -2 and not the 2 of a hardware failure.
  link.reply = {0xF0, 0x00};
  EXPECT_EQ(link.SendRT_Cmd(220), -2);
  EXPECT_EQ(link.LogStack(), std::vector<std::string>{"Response data error"});
}

TEST_F(IODriverBaseTest, FailedExchangeIsAHardwareError) {
  link.result = 0;
  // A value other than zero, so that a write to the output on the failure path would be noticed.
  int32_t data = 77;
  EXPECT_EQ(link.SendRT_Cmd_long_GetLong(236, 1, data), 2);
  EXPECT_EQ(data, 77);
  EXPECT_EQ(link.LogStack(), std::vector<std::string>{"Sendreceive error on hardware layer"});
}

TEST_F(IODriverBaseTest, ReplyDataReachesTheCaller) {
  // The value starts after the two header bytes, low byte first: D2 04 00 00 is 0x000004D2, which
  // is 1234.
  link.reply = {236, 4, 0xD2, 0x04, 0x00, 0x00};
  int32_t data = 0;
  EXPECT_EQ(link.SendRT_Cmd_long_GetLong(236, 1, data), 0);
  EXPECT_EQ(data, 1234);

  link.reply = {190, 2, 0x34, 0x12};
  uint16_t word = 0;
  EXPECT_EQ(link.SendRT_Cmd_Byte_GetWord(190, 0, word), 0);
  EXPECT_EQ(word, 0x1234);

  // Sixteen data bytes make four signed values of four bytes each. FE FF FF FF reads as -2, which
  // shows that the sign survives.
  link.reply = {249, 16, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 4, 0, 0, 0};
  core::TInt32Vector position;
  EXPECT_EQ(link.SendRT_Cmd_long_GetVec(249, position), 0);
  EXPECT_EQ(position, (core::TInt32Vector{1, -2, 3, 4}));
}

// The debug request hands back the reply with its header still in place: 2 header bytes and 38
// data bytes fill the first 40. The buffer is larger and prefilled with 0xAA, so buf[40] shows
// that nothing is written past the reply.
TEST_F(IODriverBaseTest, DebugReadLeavesTheWholeReply) {
  Bytes reply(40, 0);
  reply[0] = 227;
  reply[1] = 38;
  reply[2] = 'V';
  link.reply = reply;
  Bytes buf(48, 0xAA);
  EXPECT_EQ(link.SendDebug(227, buf), 0);
  EXPECT_EQ(buf[0], 227);
  EXPECT_EQ(buf[1], 38);
  EXPECT_EQ(buf[2], 'V');
  EXPECT_EQ(buf[39], 0);
  EXPECT_EQ(buf[40], 0xAA);
}

TEST_F(IODriverBaseTest, BufferReadReportsTheLengthAndTheWholeReply) {
  // Three bytes are enough, because FakeLink leaves the length at the 42 asked for and received
  // reports that length.
  link.reply = {248, 40, 5};
  Bytes in(42, 0xAA);
  int received = 0;
  EXPECT_EQ(link.SendRT_Cmd_Buf_RD(248, Bytes{0, 0}, 42, in, received), 0);
  EXPECT_EQ(received, 42);
  EXPECT_EQ((Bytes{in[0], in[1], in[2]}), (Bytes{248, 40, 5}));
  // Asking for 43 bytes with room for 42 throws before the exchange, so sent still holds the one
  // earlier request.
  EXPECT_THROW(link.SendRT_Cmd_Buf_RD(248, Bytes{0, 0}, 43, in, received), platform::ERangeError);
  EXPECT_EQ(link.sent.size(), 1u);
}

TEST_F(IODriverBaseTest, SequenceBlockTakesTheFreeSpaceFromItsReply) {
  const Bytes block = {111, 4, 5, 2, 0x58, 0x02};
  // The free space is in the last two bytes, low byte first: 00 20 is 0x2000, or 8192.
  link.reply = {0x6F, 0x0B, 0x00, 0x20};
  uint16_t freeSpace = 0;
  EXPECT_EQ(link.SendSQBuf(block, freeSpace), 0);
  EXPECT_EQ(freeSpace, 8192);
  EXPECT_EQ(link.sent.at(0).payload, block);
  EXPECT_EQ(link.sent.at(0).expected, 4);
  EXPECT_EQ(link.sent.at(0).sendDelay, 940);
  EXPECT_EQ(link.sent.at(0).receiveDelay, 940);

  // A reply with the wrong code sets the free space to 0, so the 8192 from the previous call does
  // not survive.
  link.reply = {0x70, 0x0B, 0x00, 0x20};
  EXPECT_EQ(link.SendSQBuf(block, freeSpace), -2);
  EXPECT_EQ(freeSpace, 0);

  // A failed exchange, unlike a wrong code, leaves the caller's value alone.
  link.result = 0;
  freeSpace = 99;
  EXPECT_EQ(link.SendSQBuf(block, freeSpace), 2);
  EXPECT_EQ(freeSpace, 99);
}

// This request reports success without sending anything; the log entry is its only effect.
TEST_F(IODriverBaseTest, SequencePairOnlyLogs) {
  EXPECT_EQ(link.SendSQ_Cmd_Long_Long(35, 1, 2), 0);
  EXPECT_TRUE(link.sent.empty());
  EXPECT_EQ(link.LogStack(), std::vector<std::string>{"todo, necessary??"});
}

TEST_F(IODriverBaseTest, OversizedBufferIsRefusedBeforeSending) {
  // The data length travels in one byte, which ends at 255, so 256 bytes cannot be described.
  const Bytes big(256, 0);
  EXPECT_THROW(link.SendRT_Cmd_Buf(175, big), platform::ERangeError);
  // One byte less than the 40 that the debug request reads.
  Bytes small(39);
  EXPECT_THROW(link.SendDebug(227, small), platform::ERangeError);
  EXPECT_TRUE(link.sent.empty());
}

// An error reported in the middle of an exchange is held back until the operation has ended, and
// then reaches the handler once. The handler may therefore call back into the link.
TEST_F(IODriverBaseTest, LinkErrorIsRaisedOnceTheTransportIsFree) {
  int raised = 0;
  link.SetOnIODriverError([&](TIODriverBase& sender, const std::string& message) {
    EXPECT_EQ(&sender, &link);
    EXPECT_EQ(message, "link gone");
    // Would deadlock if the event came while the operation held the lock.
    EXPECT_EQ(sender.TransferPending(), 0);
    ++raised;
  });
  // DriverError is called from within Exchange, the moment at which raising the event directly
  // would reach the handler too early.
  link.during = [&] { link.DriverError(1, "link gone"); };
  link.SendRT_Cmd(220);
  EXPECT_EQ(raised, 1);
}

// These operations have no working version in the base class: they answer with fixed codes or
// throw, and none of them reaches Exchange. Callers may depend on the exact numbers, so a change
// to one shows up here.
TEST_F(IODriverBaseTest, OperationsOfOtherLinksAnswerTheirCodes) {
  Bytes buf(8);
  int length = 0;
  EXPECT_EQ(link.ReadRT_Cmd(1, 2, buf), -985);
  EXPECT_EQ(link.ReadRTBuf(buf, 2, length), -987);
  EXPECT_EQ(link.SendSQBuf(2, buf), -984);
  EXPECT_EQ(link.SendSQ_Cmd(1, 2, buf), -986);
  EXPECT_EQ(link.ReadSQBuf(buf, 2, length), -985);
  EXPECT_EQ(link.SendRT_CmdSY(1, 2, buf), -988);
  EXPECT_EQ(link.ClearInputBuffers(), 0);
  platform::IniFile ini;
  EXPECT_THROW(link.ReadIni(ini), platform::Exception);
  EXPECT_THROW(link.SendSQBuf_RD(2, buf), platform::Exception);
  EXPECT_TRUE(link.sent.empty());
}

TEST(IODriverBaseConstruction, DefaultsOfBothConstructors) {
  // Built outside the fixture, which would have connected it.
  FakeLink plain;
  EXPECT_EQ(plain.DriverName(), "Error, no driver specified");
  EXPECT_EQ(plain.MaxPackageSize(), 90);
  EXPECT_EQ(plain.StartChar(), 36);
  EXPECT_EQ(plain.SyncChar(), 10);
  EXPECT_EQ(plain.MaxSQBlockSize(), 128);
  EXPECT_FALSE(plain.connected());
}

}  // namespace
}  // namespace nelvo::machine
