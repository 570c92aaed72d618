/*
 * Runs the link operations of the transport under one lock and delivers their link errors
 * afterwards. Hooks queue error texts while the lock is held; Finish then takes the queue and
 * either stores it while a hold is active, or releases the lock and calls the handler. Log and
 * timing have a lock of their own, so they can be read during an exchange. The remaining
 * operations are fixed answers for links that don't override them: a negative code or an
 * exception.
 */
#include "machine/transport/IODriverBase.h"

#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/MemoSink.h"
#include "platform/Translate.h"

namespace nelvo::machine {

namespace {

double Now() {
  return static_cast<double>(platform::GetTickCount());
}

int64_t MsSince(double tick) {
  return static_cast<int64_t>(Now() - tick);
}

[[noreturn]] void Abstract() {
  throw platform::Exception("Abstract Error");
}

}  // namespace

TIODriverBase::TIODriverBase()
    : mDriverName(platform::tr("Error, no driver specified")),
      mMaxPackageSize(90),
      mStartChar(36),
      mSyncChar(10) {}

TIODriverBase::TIODriverBase(platform::TMemoSink* aMemo) : mmeDebug(aMemo) {}

// Each link closes itself in its own destructor, where its hooks still exist.
TIODriverBase::~TIODriverBase() {
  FConnected = false;
}

bool TIODriverBase::Connect() {
  // The state is read before the lock is released, so a Disconnect on another thread can't slip in
  // between.
  return Locked([this] {
    ConnectLink();
    return connected();
  });
}

void TIODriverBase::Disconnect() {
  Locked([this] { DisconnectLink(); });
}

void TIODriverBase::ClearInputBuf() {
  Locked([this] { ClearInputLink(); });
}

int TIODriverBase::TransferPending() {
  return Locked([this] { return TransferPendingLink(); });
}

int TIODriverBase::SendReceivePacket(std::span<const uint8_t> SendData,
                                     std::span<uint8_t> ReceiveData, int& ReceiveLength,
                                     int SendDelay, int ReceiveDelay) {
  return Locked(
      [&] { return Exchange(SendData, ReceiveData, ReceiveLength, SendDelay, ReceiveDelay); });
}

int TIODriverBase::PrepareIO(void*) {
  return connected() ? 0 : 1;
}

int TIODriverBase::DoneIO(void*) {
  return 0;
}

void TIODriverBase::DriverError(int, const std::string& ErrorString) {
  // Only the text is kept. Calling the handler here would run it under the transport's lock.
  mPendingErrors.push_back(ErrorString);
}

void TIODriverBase::Finish(std::unique_lock<std::mutex>& lock) {
  if (mPendingErrors.empty()) {
    return;
  }
  std::vector<std::string> errors;
  // The queue is emptied while the lock is held, since the next operation clears it on entry.
  errors.swap(mPendingErrors);
  TIODriverErrorEvent handler;
  {
    const std::lock_guard events(mEventLock);
    if (mErrorHolds > 0) {
      mHeldErrors.insert(mHeldErrors.end(), errors.begin(), errors.end());
      // The transport's lock stays held on this path and is released by its owner in Locked.
      return;
    }
    // A copy lets the handler run without mEventLock, so it may itself install another handler.
    handler = mOnIODriverErrorEvent;
  }
  // The mutex isn't recursive; a handler that starts another operation would deadlock if it were
  // still locked.
  lock.unlock();
  Raise(handler, errors);
}

void TIODriverBase::Raise(const TIODriverErrorEvent& handler,
                          const std::vector<std::string>& errors) {
  if (handler) {
    for (const std::string& error : errors) {
      handler(*this, error);
    }
  }
}

void TIODriverBase::HoldErrors() {
  const std::lock_guard events(mEventLock);
  ++mErrorHolds;
}

void TIODriverBase::EndErrorHold() {
  const std::lock_guard events(mEventLock);
  // An unmatched call leaves the count at 0, so later holds still work.
  if (mErrorHolds > 0) {
    --mErrorHolds;
  }
}

void TIODriverBase::RaiseHeldErrors() {
  std::vector<std::string> errors;
  TIODriverErrorEvent handler;
  {
    const std::lock_guard events(mEventLock);
    errors.swap(mHeldErrors);
    handler = mOnIODriverErrorEvent;
  }
  Raise(handler, errors);
}

void TIODriverBase::SetOnIODriverError(TIODriverErrorEvent Handler) {
  const std::lock_guard events(mEventLock);
  mOnIODriverErrorEvent = std::move(Handler);
}

void TIODriverBase::AddDebug(const std::string& s) {
  Debug(s);
}

void TIODriverBase::Debug(const std::string& s) {
  // The atomic pointer is loaded once, so another thread setting it to null between test and use
  // can't cause a null call.
  platform::TMemoSink* memo = mmeDebug;
  if (memo != nullptr && mDebugEnabled) {
    memo->addLine(s);
  }
}

int TIODriverBase::Log(const std::string& S) {
  std::lock_guard lock(mBookLock);
  mLogStack.push_back(S);
  return 0;
}

std::vector<std::string> TIODriverBase::LogStack() const {
  std::lock_guard lock(mBookLock);
  return mLogStack;
}

void TIODriverBase::ResetTimingDebug() {
  std::lock_guard lock(mBookLock);
  mTimingDebug = core::TTimingDebug{};
  mTimingDebug.LastTrigger = Now();
}

void TIODriverBase::CycleTiming() {
  std::lock_guard lock(mBookLock);
  // Measured before the trigger moves: with triggers at 1000 and 1040 the cycle is 40, and a reply
  // at 1055 then gives a response time of 15.
  mTimingDebug.CurrentCycleTime = MsSince(mTimingDebug.LastTrigger);
  mTimingDebug.LastTrigger = Now();
  mTimingDebug.MaxCycleTime = std::max(mTimingDebug.MaxCycleTime, mTimingDebug.CurrentCycleTime);
}

void TIODriverBase::ResponseTiming() {
  std::lock_guard lock(mBookLock);
  mTimingDebug.CurrentResponseTime = MsSince(mTimingDebug.LastTrigger);
  mTimingDebug.MaxResponseTime =
      std::max(mTimingDebug.MaxResponseTime, mTimingDebug.CurrentResponseTime);
}

core::TTimingDebug TIODriverBase::TimingDebug() const {
  std::lock_guard lock(mBookLock);
  return mTimingDebug;
}

int TIODriverBase::ReadRT_Cmd(uint8_t, int, std::span<uint8_t>) {
  return -985;
}

int TIODriverBase::ReadRTBuf(std::span<uint8_t>, int, int&) {
  return -987;
}

int TIODriverBase::SendSQBuf(int, std::span<const uint8_t>) {
  return -984;
}

int TIODriverBase::SendSQ_Cmd(uint8_t, int, std::span<const uint8_t>) {
  return -986;
}

int TIODriverBase::ReadSQBuf(std::span<uint8_t>, int, int&) {
  return -985;
}

int TIODriverBase::SendRT_CmdSY(uint8_t, int, std::span<const uint8_t>) {
  return -988;
}

int TIODriverBase::SendSQBuf_RD(int, std::span<uint8_t>) {
  // Abstract never returns, so no result is needed here.
  Abstract();
}

int TIODriverBase::SendRT_CmdSY_RD(std::span<const uint8_t>, int, std::span<uint8_t>) {
  Abstract();
}

int TIODriverBase::ReadIni(platform::IniFile&) {
  Abstract();
}

int TIODriverBase::WriteIni(platform::IniFile&) {
  Abstract();
}

}  // namespace nelvo::machine
