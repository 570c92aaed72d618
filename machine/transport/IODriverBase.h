#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "core/VectorRecords.h"

namespace nelvo::platform {
class IniFile;
class TMemoSink;
}  // namespace nelvo::platform

namespace nelvo::machine {

// The transport between a board driver and one controller link. It keeps
// the link state, the debug and timing bookkeeping, and implements once for
// every link the request operations of the controller protocol: each builds
// a payload [code][data length][data], hands it to the link's exchange and
// checks that the reply repeats the code.
//
// Results of the request operations: 0 done, 2 the exchange failed
// ("Sendreceive error on hardware layer"), -2 the reply carries another code
// ("Response data error"), 3 the link is down and nothing was sent, 1 a
// buffer read whose reply length differs.
//
// Threads: the board driver's user-interface and keep-alive threads share a
// transport. Every public operation holds the transport's lock for its whole
// exchange, so no two exchanges interleave; the protected hooks run with it
// held and never take it again. Link-error events are raised after the lock
// is released, on the thread that ran the operation, unless a board driver
// holds them (HoldErrors): then they wait until the driver raises them.
class TIODriverBase {
public:
  using TIODriverErrorEvent =
      std::function<void(TIODriverBase& Sender, const std::string& Message)>;

  // A sequence block waits this long, plus 40 ms, to go out and to be answered.
  static constexpr int kStdDelay = 900;
  // An immediate command waits this long for its reply; a link that stays
  // mute for it is lost.
  static constexpr int kRtReplyTimeout = 1000;
  static constexpr int ioPending = 1;

  TIODriverBase();
  // The memo-bound form leaves name, block size and frame characters empty;
  // the transport that uses it sets what it needs.
  explicit TIODriverBase(platform::TMemoSink* aMemo);
  virtual ~TIODriverBase();
  TIODriverBase(const TIODriverBase&) = delete;
  TIODriverBase& operator=(const TIODriverBase&) = delete;

  // Link. Connect returns whether the link is up afterwards.
  bool Connect();
  // Why the last Connect left the link down, when the link can tell.
  virtual std::string ConnectFailure() const { return {}; }
  void Disconnect();
  bool connected() const { return FConnected.load(); }
  void ClearInputBuf();
  int TransferPending();
  virtual int mGetMaxSQBlockSize() const { return 128; }
  int MaxSQBlockSize() const { return mGetMaxSQBlockSize(); }

  // The raw exchange of the link: 1 is success, anything else a failure.
  // ReceiveLength holds the expected reply length on entry.
  int SendReceivePacket(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
                        int& ReceiveLength, int SendDelay, int ReceiveDelay);

  // Immediate commands answered by the two-byte acknowledgement.
  int SendRT_Cmd(uint8_t Cmd);
  int SendRT_Cmd_Byte(uint8_t Cmd, uint8_t Param);
  int SendRT_Cmd_Byte_Byte(uint8_t Cmd, uint8_t Param1, uint8_t Param2);
  int SendRT_Cmd_Byte_Byte_Byte(uint8_t Cmd, uint8_t Param1, uint8_t Param2, uint8_t Param3);
  int SendRT_Cmd_Word(uint8_t Cmd, uint16_t Param);
  int SendRT_Cmd_Int(uint8_t Cmd, int16_t Param);
  int SendRT_Cmd_long(uint8_t Cmd, int32_t Param);
  int SendRT_Cmd_DWord(uint8_t Cmd, uint32_t Param);
  int SendRT_Cmd_Byte_Word(uint8_t Cmd, uint8_t Param1, uint16_t Param2);
  int SendRT_Cmd_Byte_Byte_Word(uint8_t Cmd, uint8_t Param1, uint8_t Param2, uint16_t Param3);
  int SendRT_Cmd_Long_Long(uint8_t Cmd, int32_t Param1, int32_t Param2);
  int SendRT_Cmd_Long_Long_Long(uint8_t Cmd, int32_t x, int32_t y, int32_t z);
  int SendRT_Cmd_Byte_Long_Long(uint8_t Cmd, uint8_t Param1, int32_t Param2, int32_t Param3);
  int SendRT_Cmd_Long_Long_Long_Long(uint8_t Cmd, int32_t x, int32_t y, int32_t z, int32_t w);
  // At most 255 data bytes, the length byte's range.
  int SendRT_Cmd_Buf(uint8_t Cmd, std::span<const uint8_t> buf);

  // Immediate commands with data in the reply; the data is written only on
  // success.
  int SendRT_Cmd_long_GetLong(uint8_t cmd, int32_t Param1, int32_t& Data);
  int SendRT_Cmd_Byte_long_GetLong(uint8_t cmd, uint8_t Param0, int32_t Param1, int32_t& Data);
  int SendRT_Cmd_Byte_GetWord(uint8_t cmd, uint8_t Param1, uint16_t& Data);
  int SendRT_Cmd_Byte_GetLong(uint8_t cmd, uint8_t Param1, std::span<uint8_t, 4> Data);
  int SendRT_Cmd_long_GetVec(uint8_t cmd, core::TInt32Vector& Param1);
  // The whole reply, code byte first, lands in InBuf (which must hold
  // ExpectedLength bytes); ReceiveLength is the length the link reports.
  int SendRT_Cmd_Buf_RD(uint8_t Cmd, std::span<const uint8_t> buf, int ExpectedLength,
                        std::span<uint8_t> InBuf, int& ReceiveLength);
  // The 40-byte reply of the version (227) and build-date (199) reads; buf
  // (at least 40 bytes) is zeroed first.
  int SendDebug(uint8_t cmd, std::span<uint8_t> buf);

  // Sequence blocks. SendSQBuf sends a finished block as it is and, on
  // success, stores the free space the board reports; while the link is
  // down or a transfer is pending nothing is sent, FreeBufspace is left and
  // the result is 3, so the caller keeps its block.
  int SendSQBuf(std::span<const uint8_t> Buf, uint16_t& FreeBufspace);
  int SendSQ_Cmd_Word(uint8_t SQWriteCmd, uint8_t Cmd, uint16_t Param);
  int SendSQ_Cmd_Int(uint8_t SQWriteCmd, uint8_t Cmd, int32_t Param);
  int SendSQ_Cmd_Long_Long(uint8_t Cmd, int32_t x, int32_t y);

  // Operations of other boards' links; this transport has none of them.
  virtual int ClearInputBuffers() { return 0; }
  virtual int ReadRT_Cmd(uint8_t Command, int ExpectedLen, std::span<uint8_t> Data);
  virtual int ReadRTBuf(std::span<uint8_t> bytes, int ExpectedLen, int& ReadLen);
  virtual int SendSQBuf(int DataLen, std::span<const uint8_t> data);
  virtual int SendSQ_Cmd(uint8_t Command, int DataLen, std::span<const uint8_t> data);
  virtual int ReadSQBuf(std::span<uint8_t> bytes, int ExpectedLen, int& ReadLen);
  virtual int SendSQBuf_RD(int ExpectedReceiveDataLen, std::span<uint8_t> ReceiveData);
  virtual int SendRT_CmdSY(uint8_t Cmd, int DataLen, std::span<const uint8_t> data);
  virtual int SendRT_CmdSY_RD(std::span<const uint8_t> SendData, int ReceiveDataLen,
                              std::span<uint8_t> ReceiveData);
  virtual int ReadIni(platform::IniFile& Ini);
  virtual int WriteIni(platform::IniFile& Ini);

  // Debug lines reach the memo only while debugging is enabled.
  void AddDebug(const std::string& s);
  void Debug(const std::string& s);
  int Log(const std::string& S);
  void ResetTimingDebug();
  void DebugFlagChanged(bool Value) { mDebugEnabled = Value; }

  std::string DriverName() const { return mDriverName; }
  platform::TMemoSink* meDebug() const { return mmeDebug; }
  void SetmeDebug(platform::TMemoSink* Value) { mmeDebug = Value; }
  bool DebugEnabled() const { return mDebugEnabled; }
  void SetDebugEnabled(bool Value) { mDebugEnabled = Value; }
  int MaxPackageSize() const { return mMaxPackageSize; }
  uint8_t StartChar() const { return mStartChar; }
  uint8_t SyncChar() const { return mSyncChar; }
  std::string ManufacturerName() const { return mManufacturerName; }
  std::string ProductName() const { return mProductName; }
  // Tick count of the last exchange started (USB); the keep-alive reads it.
  uint64_t LastRequest() const { return mLastRequest.load(); }
  std::vector<std::string> LogStack() const;
  core::TTimingDebug TimingDebug() const;
  void SetOnIODriverError(TIODriverErrorEvent Handler);

  // A board driver that holds a link lock of its own around operations of
  // this transport holds their link-error events with it, so that no
  // handler, which may call back into the driver, runs under that lock.
  // Holds nest. RaiseHeldErrors raises what the finished operations left,
  // in order, on the calling thread, after the hold has ended.
  void HoldErrors();
  void EndErrorHold();
  void RaiseHeldErrors();

protected:
  // The hooks of a link, called with the transport's lock held.
  virtual int Exchange(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
                       int& ReceiveLength, int SendDelay, int ReceiveDelay) = 0;
  virtual void ConnectLink() { FConnected = true; }
  virtual void DisconnectLink() { FConnected = false; }
  virtual int PrepareIO(void* P);
  virtual int DoneIO(void* P);
  virtual void ClearInputLink() {}
  virtual int TransferPendingLink() { return mState & ioPending; }
  // Queues the link-error event; it goes out when the operation ends.
  virtual void DriverError(int ErrorCode, const std::string& ErrorString);

  // Runs f under the transport's lock, then raises the events it queued.
  template <typename F>
  auto Locked(F&& f) -> decltype(f());

  void CycleTiming();
  void ResponseTiming();

  std::string mDriverName;
  std::atomic<bool> FConnected{false};
  std::atomic<platform::TMemoSink*> mmeDebug{nullptr};
  int stdDelay = kStdDelay;
  uint16_t mState = 0;
  int mTransferPending = 0;
  int mMaxPackageSize = 0;
  std::atomic<bool> mDebugEnabled{false};
  uint8_t mStartChar = 0;
  uint8_t mSyncChar = 0;
  std::string mManufacturerName;
  std::string mProductName;
  std::atomic<uint64_t> mLastRequest{0};

private:
  // One request, lock held: the payload out, length (the expected count on
  // entry, the reported one after) reply bytes back, the code checked. A
  // note goes to the log before the exchange.
  int Request(std::span<const uint8_t> payload, std::span<uint8_t> reply, int& length, int delay,
              const char* note = nullptr);
  // A request under the lock; on success take gets the whole reply. The
  // first form also hands back the reported length.
  using TTakeReply = std::function<void(std::span<const uint8_t> reply)>;
  int LockedRequestLength(std::span<const uint8_t> payload, int& length, const TTakeReply& take,
                          const char* note = nullptr);
  int LockedRequest(std::span<const uint8_t> payload, int length, const TTakeReply& take = {},
                    const char* note = nullptr) {
    return LockedRequestLength(payload, length, take, note);
  }
  // Releases the lock, then raises the queued link-error events.
  void Finish(std::unique_lock<std::mutex>& lock);

  void Raise(const TIODriverErrorEvent& handler, const std::vector<std::string>& errors);

  mutable std::mutex mLock;
  // Guards the handler, the holds and the held events; taken after mLock,
  // never before it, and never while a handler runs.
  mutable std::mutex mEventLock;
  int mErrorHolds = 0;
  std::vector<std::string> mHeldErrors;
  // Guards the log and the timing, which are also read from outside an
  // operation; taken after mLock, never before it.
  mutable std::mutex mBookLock;
  std::vector<std::string> mLogStack;
  std::vector<std::string> mPendingErrors;
  TIODriverErrorEvent mOnIODriverErrorEvent;
  core::TTimingDebug mTimingDebug;
};

template <typename F>
auto TIODriverBase::Locked(F&& f) -> decltype(f()) {
  std::unique_lock lock(mLock);
  mPendingErrors.clear();  // whatever an operation that threw left behind
  if constexpr (std::is_void_v<decltype(f())>) {
    f();
    Finish(lock);
  } else {
    auto result = f();
    Finish(lock);
    return result;
  }
}

}  // namespace nelvo::machine
