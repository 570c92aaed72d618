// The request operations of the transport base: one payload per operation,
// one exchange, the reply's code checked, the data taken from the reply.
#include <algorithm>
#include <array>

#include "machine/protocol/ByteReader.h"
#include "machine/protocol/ByteWriter.h"
#include "machine/transport/IODriverBase.h"
#include "platform/Exceptions.h"
#include "platform/Translate.h"

namespace nelvo::machine {

namespace {

constexpr size_t kBufferSize = 1024;
constexpr int kRtDelay = TIODriverBase::kRtReplyTimeout;
// Smallest reply: the code byte and a length byte, with no data behind them. The literal reply
// lengths further down are these two bytes plus the data: 6 for a 32-bit value, 4 for a 16-bit
// one, 18 for four 32-bit values.
constexpr int kAckLength = 2;
constexpr int kSqReplyLength = 4;
constexpr int kDebugReplyLength = 40;
constexpr const char* kUnchecked = "noch prüfen";

using TReply = std::array<uint8_t, kBufferSize>;

// A request payload [code][data length][data] in the making; the length
// byte follows the data written.
class TPayload {
public:
  // The second byte starts as a placeholder 0 so that the data lands at offset 2; Bytes()
  // overwrites it once the length is known.
  explicit TPayload(uint8_t code) { mWriter.Byte(code).Byte(0); }
  protocol::TByteWriter& Data() { return mWriter; }
  // Call it after the last write, since the length is taken from the writer's position: one byte
  // and one word written give position 5, so length byte 3 and a span of 5 bytes. The span points
  // into this object. A temporary TPayload in a call's argument lives until that call has
  // returned, which is long enough for the exchange.
  std::span<const uint8_t> Bytes() {
    mBuffer[1] = static_cast<uint8_t>(mWriter.Position() - 2);
    return {mBuffer.data(), mWriter.Position()};
  }

private:
  // Must stay declared before mWriter: members are initialised in declaration order, and the
  // constructor writes through mWriter into this already zeroed array.
  std::array<uint8_t, kBufferSize> mBuffer{};
  protocol::TByteWriter mWriter{mBuffer};
};

// Bytes() narrows the length to one byte, so 256 data bytes would be announced as 0. Callers with
// data of free length check here before they build the payload; the other operations write a few
// fixed fields and cannot get near the limit.
void CheckDataLength(size_t size) {
  if (size > 255) {
    throw platform::ERangeError("A request carries at most 255 data bytes");
  }
}

// The data of a reply of length bytes, past code and length byte.
protocol::TByteReader ReplyData(std::span<const uint8_t> reply, size_t length) {
  protocol::TByteReader reader(reply.first(length));
  reader.Skip(2);
  return reader;
}

}  // namespace

// Runs one exchange and folds its outcome into the codes the operations return: 0 for a matching
// reply, 3 when PrepareIO refuses, 2 when the exchange answers anything but 1, -2 when the reply
// carries another command code. The length goes by reference because a link may replace the
// expected count with the received one. It takes no lock itself; the callers here run it inside
// Locked.
int TIODriverBase::Request(std::span<const uint8_t> payload, std::span<uint8_t> reply, int& length,
                           int delay, const char* note) {
  if (payload.empty()) {
    throw platform::ERangeError("A request needs its command code");
  }
  if (PrepareIO(nullptr) != 0) {
    return 3;
  }
  if (note != nullptr) {
    Log(note);
  }
  const int exchanged = Exchange(payload, reply, length, delay, delay);
  // Comes before the result is looked at, so that a failed exchange is closed off in the same way
  // as a good one.
  DoneIO(nullptr);
  if (exchanged != 1) {
    Log(platform::tr("Sendreceive error on hardware layer"));
    return 2;
  }
  // A reply repeats the command code of its request in its first byte; another code there means
  // the answer belongs to something else, and its data must not be used.
  if (reply[0] != payload[0]) {
    Log(platform::tr("Response data error"));
    return -2;
  }
  return 0;
}

// Holds the lock over both the exchange and take, so no other locked request comes between reply
// and evaluation. take runs for result 0 alone, which is why the Get operations leave the caller's
// variable unchanged on failure.
int TIODriverBase::LockedRequestLength(std::span<const uint8_t> payload, int& length,
                                       const TTakeReply& take, const char* note) {
  return Locked([&] {
    TReply reply{};
    const int result = Request(payload, reply, length, kRtDelay, note);
    if (result == 0 && take) {
      take(reply);
    }
    return result;
  });
}

int TIODriverBase::SendRT_Cmd(uint8_t Cmd) {
  return LockedRequest(TPayload(Cmd).Bytes(), kAckLength);
}

int TIODriverBase::SendRT_Cmd_Byte(uint8_t Cmd, uint8_t Param) {
  TPayload p(Cmd);
  p.Data().Byte(Param);
  return LockedRequest(p.Bytes(), kAckLength);
}

int TIODriverBase::SendRT_Cmd_Byte_Byte(uint8_t Cmd, uint8_t Param1, uint8_t Param2) {
  TPayload p(Cmd);
  p.Data().Byte(Param1).Byte(Param2);
  return LockedRequest(p.Bytes(), kAckLength);
}

int TIODriverBase::SendRT_Cmd_Byte_Byte_Byte(uint8_t Cmd, uint8_t Param1, uint8_t Param2,
                                             uint8_t Param3) {
  TPayload p(Cmd);
  p.Data().Byte(Param1).Byte(Param2).Byte(Param3);
  return LockedRequest(p.Bytes(), kAckLength);
}

int TIODriverBase::SendRT_Cmd_Word(uint8_t Cmd, uint16_t Param) {
  TPayload p(Cmd);
  p.Data().Word(Param);
  return LockedRequest(p.Bytes(), kAckLength);
}

int TIODriverBase::SendRT_Cmd_Int(uint8_t Cmd, int16_t Param) {
  TPayload p(Cmd);
  p.Data().Value(Param);
  return LockedRequest(p.Bytes(), kAckLength);
}

int TIODriverBase::SendRT_Cmd_long(uint8_t Cmd, int32_t Param) {
  TPayload p(Cmd);
  p.Data().Long(Param);
  return LockedRequest(p.Bytes(), kAckLength);
}

int TIODriverBase::SendRT_Cmd_DWord(uint8_t Cmd, uint32_t Param) {
  TPayload p(Cmd);
  p.Data().DWord(Param);
  return LockedRequest(p.Bytes(), kAckLength);
}

int TIODriverBase::SendRT_Cmd_Byte_Word(uint8_t Cmd, uint8_t Param1, uint16_t Param2) {
  TPayload p(Cmd);
  p.Data().Byte(Param1).Word(Param2);
  // The note is logged after PrepareIO succeeds and before the exchange; it does not alter the
  // request or its result.
  return LockedRequest(p.Bytes(), kAckLength, {}, kUnchecked);
}

int TIODriverBase::SendRT_Cmd_Byte_Byte_Word(uint8_t Cmd, uint8_t Param1, uint8_t Param2,
                                             uint16_t Param3) {
  TPayload p(Cmd);
  p.Data().Byte(Param1).Byte(Param2).Word(Param3);
  return LockedRequest(p.Bytes(), kAckLength);
}

int TIODriverBase::SendRT_Cmd_Long_Long(uint8_t Cmd, int32_t Param1, int32_t Param2) {
  TPayload p(Cmd);
  p.Data().Long(Param1).Long(Param2);
  return LockedRequest(p.Bytes(), kAckLength);
}

int TIODriverBase::SendRT_Cmd_Long_Long_Long(uint8_t Cmd, int32_t x, int32_t y, int32_t z) {
  TPayload p(Cmd);
  p.Data().Long(x).Long(y).Long(z);
  return LockedRequest(p.Bytes(), kAckLength, {}, kUnchecked);
}

int TIODriverBase::SendRT_Cmd_Byte_Long_Long(uint8_t Cmd, uint8_t Param1, int32_t Param2,
                                             int32_t Param3) {
  TPayload p(Cmd);
  p.Data().Byte(Param1).Long(Param2).Long(Param3);
  return LockedRequest(p.Bytes(), kAckLength, {}, kUnchecked);
}

int TIODriverBase::SendRT_Cmd_Long_Long_Long_Long(uint8_t Cmd, int32_t x, int32_t y, int32_t z,
                                                  int32_t w) {
  TPayload p(Cmd);
  p.Data().Long(x).Long(y).Long(z).Long(w);
  return LockedRequest(p.Bytes(), kAckLength, {}, kUnchecked);
}

int TIODriverBase::SendRT_Cmd_Buf(uint8_t Cmd, std::span<const uint8_t> buf) {
  CheckDataLength(buf.size());
  TPayload p(Cmd);
  p.Data().Bytes(buf);
  return LockedRequest(p.Bytes(), kAckLength);
}

int TIODriverBase::SendRT_Cmd_long_GetLong(uint8_t cmd, int32_t Param1, int32_t& Data) {
  TPayload p(cmd);
  p.Data().Long(Param1);
  // Bytes 2 to 5 of the six-byte reply hold the value; ReplyData steps over the first two.
  return LockedRequest(p.Bytes(), 6, [&](auto reply) { Data = ReplyData(reply, 6).Long(); });
}

int TIODriverBase::SendRT_Cmd_Byte_long_GetLong(uint8_t cmd, uint8_t Param0, int32_t Param1,
                                                int32_t& Data) {
  TPayload p(cmd);
  p.Data().Byte(Param0).Long(Param1);
  return LockedRequest(p.Bytes(), 6, [&](auto reply) { Data = ReplyData(reply, 6).Long(); });
}

int TIODriverBase::SendRT_Cmd_Byte_GetWord(uint8_t cmd, uint8_t Param1, uint16_t& Data) {
  TPayload p(cmd);
  p.Data().Byte(Param1);
  return LockedRequest(p.Bytes(), 4, [&](auto reply) { Data = ReplyData(reply, 4).Word(); });
}

// Hands out the four data bytes in the order they arrived, without turning them into a number; the
// byte order is left to the caller.
int TIODriverBase::SendRT_Cmd_Byte_GetLong(uint8_t cmd, uint8_t Param1,
                                           std::span<uint8_t, 4> Data) {
  TPayload p(cmd);
  p.Data().Byte(Param1);
  return LockedRequest(p.Bytes(), 6,
                       [&](auto reply) { std::copy_n(reply.begin() + 2, 4, Data.begin()); });
}

int TIODriverBase::SendRT_Cmd_long_GetVec(uint8_t cmd, core::TInt32Vector& Param1) {
  return LockedRequest(TPayload(cmd).Bytes(), 18, [&](auto reply) {
    auto data = ReplyData(reply, 18);
    // The braces matter: an initialiser list is evaluated from left to right, so the four reads
    // follow the order of the reply. As arguments of an ordinary function call they could run in
    // any order.
    Param1 = {data.Long(), data.Long(), data.Long(), data.Long()};
  });
}

// Unlike the Get operations this one copies the reply from its first byte, so InBuf also receives
// the code and length byte, and ExpectedLength must count them.
int TIODriverBase::SendRT_Cmd_Buf_RD(uint8_t Cmd, std::span<const uint8_t> buf, int ExpectedLength,
                                     std::span<uint8_t> InBuf, int& ReceiveLength) {
  CheckDataLength(buf.size());
  // The limit is the smaller of the caller's buffer and the local reply buffer, because the reply
  // passes through both.
  if (ExpectedLength < 0 ||
      static_cast<size_t>(ExpectedLength) > std::min(InBuf.size(), kBufferSize)) {
    throw platform::ERangeError("The reply buffer cannot hold " + std::to_string(ExpectedLength) +
                                " bytes");
  }
  TPayload p(Cmd);
  p.Data().Bytes(buf);
  int length = ExpectedLength;
  const int result = LockedRequestLength(p.Bytes(), length, [&](auto reply) {
    // By now length may hold the count the link reported. The clamp keeps the copy within
    // ExpectedLength, which was checked against InBuf.
    std::copy_n(reply.begin(), std::clamp(length, 0, ExpectedLength), InBuf.begin());
  });
  if (result != 0) {
    return result;
  }
  ReceiveLength = length;
  // A successful exchange with a different length is told apart by 1: with 10 bytes expected and 8
  // reported, 8 are copied, ReceiveLength becomes 8 and the result is 1.
  return length == ExpectedLength ? 0 : 1;
}

int TIODriverBase::SendDebug(uint8_t cmd, std::span<uint8_t> buf) {
  if (buf.size() < static_cast<size_t>(kDebugReplyLength)) {
    throw platform::ERangeError("The debug reply needs 40 bytes");
  }
  // Cleared before the request, so after a failure the caller finds 40 zero bytes and no remains
  // of an earlier reply. Bytes past the fortieth stay untouched.
  std::fill_n(buf.begin(), kDebugReplyLength, 0);
  return LockedRequest(TPayload(cmd).Bytes(), kDebugReplyLength, [&](auto reply) {
    std::copy_n(reply.begin(), kDebugReplyLength, buf.begin());
  });
}

// Buf is a finished payload that begins with its command code; an empty one makes Request throw.
// The pending transfer has to be dealt with first, and a failure there ends the call with 3 before
// anything of Buf is sent.
int TIODriverBase::SendSQBuf(std::span<const uint8_t> Buf, uint16_t& FreeBufspace) {
  return Locked([&] {
    if (PrepareIO(nullptr) != 0 || TransferPendingLink() != 0) {
      return 3;
    }
    TReply reply{};
    int length = kSqReplyLength;
    const int result = Request(Buf, reply, length, stdDelay + 40);
    if (result == 0) {
      FreeBufspace = ReplyData(reply, kSqReplyLength).Word();
    } else if (result == -2) {
      // A reply with the wrong code counts as no free space. With results 2 and 3 the caller keeps
      // its previous value.
      FreeBufspace = 0;
    }
    return result;
  });
}

int TIODriverBase::SendSQ_Cmd_Word(uint8_t SQWriteCmd, uint8_t Cmd, uint16_t Param) {
  TPayload p(SQWriteCmd);
  // Two lengths are nested here: the inner 2 counts the bytes of Param, while the outer length
  // byte becomes 4 for Cmd, the inner length and the word. The reply has the size SendSQBuf
  // expects, but its data is not handed on.
  p.Data().Byte(Cmd).Byte(2).Word(Param);
  return LockedRequest(p.Bytes(), kSqReplyLength);
}

int TIODriverBase::SendSQ_Cmd_Int(uint8_t SQWriteCmd, uint8_t Cmd, int32_t Param) {
  TPayload p(SQWriteCmd);
  // Same nesting with a 32-bit value: inner length 4, outer length 6.
  p.Data().Byte(Cmd).Byte(4).Long(Param);
  return LockedRequest(p.Bytes(), kSqReplyLength);
}

int TIODriverBase::SendSQ_Cmd_Long_Long(uint8_t, int32_t, int32_t) {
  return Log("todo, necessary??");
}

}  // namespace nelvo::machine
