/*
 * Replaces the real link below the driver with answers made in memory. Exchange checks the
 * locking, stamps the request time if asked and hands over to Answered, which records the payload
 * and picks an answer: first a queued one, then a standing one, then the one Board builds from the
 * public records. The answer is either copied to the caller's buffer or turned into a failed
 * exchange. mMutex guards the payloads, the scripts and the building of replies, since a test and
 * a driver thread may both be at work.
 */
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "machine/controller/BusyFlag.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/ControllerDataRec.h"
#include "machine/protocol/DeviceContextInfo.h"
#include "machine/protocol/G92Records.h"
#include "machine/protocol/LimitSwitchParams.h"
#include "machine/protocol/ReplySize.h"
#include "machine/protocol/WorkPieceRecords.h"
#include "machine/transport/IODriverBase.h"
#include "platform/Clock.h"

namespace nelvo::test {

// A board on a script. It records every payload, answers like a board
// unless told otherwise (a scripted reply, silence, a dropped link), and
// counts every exchange that ran without the driver's link lock held or
// overlapped another one.
class FakeTransport : public machine::TIODriverBase {
public:
  using Bytes = std::vector<uint8_t>;

  struct Answer {
    // Silence fails the exchange but keeps the link up. Drop also takes the link down, and Lost
    // raises the driver error on top of that.
    enum Kind { Reply, Silence, Drop, Lost } kind = Reply;
    Bytes bytes;
  };
  static Answer Of(Bytes bytes) { return {Answer::Reply, std::move(bytes)}; }
  static Answer Silent() { return {Answer::Silence, {}}; }
  static Answer Dropped() { return {Answer::Drop, {}}; }
  // Dropped as the serial transport drops a link: with its link-error event.
  static Answer Lost() { return {Answer::Lost, {}}; }
  // The reply to the status read with rec, as the board frames it.
  static Bytes StatusReply(const machine::protocol::TControllerDataRec& rec) {
    Bytes reply{machine::protocol::CNC_GET_TOTAL_STATER,
                static_cast<uint8_t>(machine::protocol::TControllerDataRec::kSize)};
    const auto record = rec.pack();
    reply.insert(reply.end(), record.begin(), record.end());
    return reply;
  }

  explicit FakeTransport(int packageSize = 90, std::string name = "Fake") {
    mDriverName = std::move(name);
    mMaxPackageSize = packageSize;
    // The same 8192 stands in identity.SQFifoBufSize and freeSpace. Nothing ties the three
    // together, so a test that changes one has to adjust the others if they are to agree.
    status.BufCount = 8192;
    identity.HardwareVersion = {2, 0};
    identity.FirmwareVersion = {1, 5};
    identity.AxesCount = 4;
    identity.CpuClockRate = 60000000;
    identity.CPUName = "LPC2148";
    identity.SQFifoBufSize = 8192;
    identity.CompilationDateTime = "Jul  1 2017 12:00:00";
    identity.FirmwareName = "NELVO CNC";
  }

  // The next request of code gets answer instead of the board's.
  void Queue(uint8_t code, Answer answer) {
    std::lock_guard lock(mMutex);
    // Queued answers are used up one per request, in order, and go before a standing answer for
    // the same code.
    mQueued[code].push_back(std::move(answer));
  }
  // Every request of code gets answer until cleared.
  void Always(uint8_t code, Answer answer) {
    std::lock_guard lock(mMutex);
    mAlways[code] = std::move(answer);
  }
  void ClearAlways() {
    // Answers still waiting in the queues stay.
    std::lock_guard lock(mMutex);
    mAlways.clear();
  }

  std::vector<Bytes> Payloads() const {
    std::lock_guard lock(mMutex);
    // Returns a copy made under the lock, so a test can look through it while another thread goes
    // on sending.
    return mPayloads;
  }
  // The payloads without the status reads, for tests of what else went out.
  std::vector<Bytes> Sent() const {
    std::vector<Bytes> sent = Payloads();
    std::erase_if(sent,
                  [](const Bytes& p) { return p[0] == machine::protocol::CNC_GET_TOTAL_STATER; });
    return sent;
  }
  std::vector<Bytes> PayloadsOf(uint8_t code) const {
    std::vector<Bytes> of = Payloads();
    std::erase_if(of, [code](const Bytes& p) { return p[0] != code; });
    return of;
  }
  void ClearPayloads() {
    std::lock_guard lock(mMutex);
    mPayloads.clear();
  }
  int Violations() const { return mViolations.load(); }

  // The driver's lock that every exchange must run under.
  const machine::TBusyFlag* linkLock = nullptr;
  // Stamps LastRequest at each exchange, as the USB transport does.
  const platform::Clock* stampClock = nullptr;
  // Takes effect at the next connect; a link that is already up stays up.
  bool refuseConnect = false;
  void SetLastRequest(uint64_t tick) { mLastRequest = tick; }
  void SetStatus(const machine::protocol::TControllerDataRec& value) {
    // Board packs status under this same lock, so a test can change the record while another
    // thread is reading it. Writing the public field directly has no such protection.
    std::lock_guard lock(mMutex);
    status = value;
  }

  machine::protocol::TControllerDataRec status;
  machine::protocol::TDeviceContextInfo identity;
  machine::protocol::TLimitSwitchParams switches;
  machine::protocol::TWorkPiece workPiece;
  machine::protocol::TG92OfsInfo g92;
  // Sent as it stands in replies to codes that are not immediate. Blocks do not reduce it, so a
  // test that wants a filling buffer sets it itself.
  uint16_t freeSpace = 8192;

protected:
  int Exchange(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
               int& ReceiveLength, int, int) override {
    // exchange returns the old value, so true means another exchange is still running. An exchange
    // adds at most one violation, even if it breaks both rules.
    if (mInFlight.exchange(true) || (linkLock != nullptr && !linkLock->isSet())) {
      ++mViolations;
    }
    if (stampClock != nullptr) {
      // Stamped before the answer is chosen, so silent and failed exchanges count as requests too.
      mLastRequest = stampClock->TickCount();
    }
    const int result =
        Answered(Bytes(SendData.begin(), SendData.end()), ReceiveData, ReceiveLength);
    mInFlight = false;
    return result;
  }
  void ConnectLink() override { FConnected = !refuseConnect; }

private:
  int Answered(const Bytes& payload, std::span<uint8_t> ReceiveData, int& ReceiveLength) {
    // Without a link the payload is not recorded and no scripted answer is used up.
    if (!connected()) {
      return 0;
    }
    Answer answer;
    {
      std::lock_guard lock(mMutex);
      mPayloads.push_back(payload);
      // The argument of value_or is evaluated in any case, so Board runs even when a scripted
      // answer wins, and the payload must be one it can handle.
      answer = Scripted(payload[0]).value_or(Of(Board(payload)));
    }
    if (answer.kind == Answer::Drop || answer.kind == Answer::Lost) {
      // Cleared before the error is raised, so a handler finds the link already down. mMutex is
      // free again by then, and the handler can call the payload accessors.
      FConnected = false;
      if (answer.kind == Answer::Lost) {
        DriverError(1, "No connection to NELVO CNC controller");
      }
      return 0;
    }
    if (answer.kind == Answer::Silence) {
      return 0;
    }
    const size_t n = std::min(answer.bytes.size(), ReceiveData.size());
    std::copy_n(answer.bytes.begin(), n, ReceiveData.begin());
    // Reports the full length even when the buffer took less: 60 bytes for a buffer of 50 copy 50
    // and report 60.
    ReceiveLength = static_cast<int>(answer.bytes.size());
    return 1;
  }

  std::optional<Answer> Scripted(uint8_t code) {
    // The caller must hold mMutex. A drained queue stays in the map, hence the test for empty.
    if (auto q = mQueued.find(code); q != mQueued.end() && !q->second.empty()) {
      Answer a = q->second.front();
      q->second.pop_front();
      return a;
    }
    if (auto a = mAlways.find(code); a != mAlways.end()) {
      return a->second;
    }
    return std::nullopt;
  }

  // What a board answers: the code, the data length, the record.
  Bytes Board(const Bytes& payload) const {
    namespace wire = machine::protocol;
    Bytes reply(wire::ReplyPayloadSize(payload), 0);
    reply[0] = payload[0];
    // The length byte leaves out the two header bytes, so a reply of 4 bytes carries 2.
    reply[1] = static_cast<uint8_t>(reply.size() - 2);
    const auto put = [&reply](const auto& record) {
      // Copies without a bounds check and relies on ReplyPayloadSize having left room for the
      // packed record.
      std::copy(record.begin(), record.end(), reply.begin() + 2);
    };
    switch (payload[0]) {
      case wire::CNC_GET_TOTAL_STATER:
        put(status.pack());
        break;
      case wire::CNC_GET_DEVICE_INFO:
        put(identity.pack());
        break;
      case wire::CNC_SET_LIMIT_SWITCH_CONFIGR:
        put(switches.pack());
        break;
      case wire::CNC_GETW:
        put(workPiece.pack());
        break;
      case wire::CNC_GET_G92OFSR:
        put(g92.pack());
        break;
      case wire::CNC_SETW:
        // Echoes payload bytes 3 to 6, so the request must be at least seven bytes long.
        std::copy_n(payload.begin() + 3, 4, reply.begin() + 2);
        break;
      case wire::CNC_SETACTW:
        reply[2] = payload[2];
        break;
      case wire::CNC_SET_MANUAL_FEED_CONFIG:
        reply[2] = 1;
        break;
      default:
        if (!wire::IsImmediateCode(payload[0])) {
          // Low byte first: 8192 is 0x2000 and goes out as 0x00, 0x20. Immediate codes without a
          // case of their own keep their zero-filled data.
          reply[2] = static_cast<uint8_t>(freeSpace);
          reply[3] = static_cast<uint8_t>(freeSpace >> 8);
        }
    }
    return reply;
  }

  mutable std::mutex mMutex;
  std::vector<Bytes> mPayloads;
  std::map<uint8_t, std::deque<Answer>> mQueued;
  std::map<uint8_t, Answer> mAlways;
  // Atomic because Exchange tests it before any lock is taken; waiting for mMutex first would hide
  // the overlap it looks for.
  std::atomic<bool> mInFlight{false};
  std::atomic<int> mViolations{0};
};

}  // namespace nelvo::test
