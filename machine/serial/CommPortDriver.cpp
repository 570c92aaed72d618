/*
 * Runs one serial port: opens it, applies the line settings and carries request and reply
 * exchanges with time-outs. mIoLock guards the handle, the settings and the FIFO; the methods
 * ending in Locked and ReadIntoFifo expect it to be held. An exchange flushes the line, writes in
 * pieces and gathers the reply in Fifo until the expected count is there. Beside that, a timer on
 * the given loop passes incoming bytes to the receive handler. Line settings can change while the
 * port is open; if the device refuses the rate, the former ones come back.
 */
#include "machine/serial/CommPortDriver.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "machine/serial/BaudRateBother.h"
#include "machine/serial/PortDevice.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/MemoSink.h"
#include "platform/SerialPortName.h"
#include "platform/Timer.h"
#include "platform/Translate.h"

namespace nelvo::machine {

namespace {

void CheckRange(long long value, long long low, long long high) {
  if (value < low || value > high) {
    throw platform::ERangeError("Range check error");
  }
}

// Never negative, because poll takes a negative time-out as waiting without end; a far deadline is
// cut to what an int holds.
int MsLeft(uint64_t deadline) {
  const uint64_t now = platform::GetTickCount();
  return now >= deadline ? 0 : static_cast<int>(std::min<uint64_t>(deadline - now, INT_MAX));
}

// The events of fd within ms milliseconds, 0 when none came.
short WaitFor(int fd, short events, int ms) {
  pollfd p{fd, events, 0};
  const int n = poll(&p, 1, ms);
  // A failed or interrupted poll also counts as no event; callers loop and look at their deadline
  // again.
  return n > 0 ? p.revents : 0;
}

// With no descriptors poll is a plain millisecond sleep. A signal can end it early, so it belongs
// in loops that check the time.
void Pause(int ms) {
  poll(nullptr, 0, ms);
}

// The kernel reports the rate the hardware reached; a UART divisor may land
// a little off the request, and the kernel itself rounds within 2 %.
bool RateMatches(uint32_t reported, uint32_t wanted) {
  const uint32_t diff = reported > wanted ? reported - wanted : wanted - reported;
  // Within 2 % means diff x 50 <= wanted: for 256000 a difference of 5120 passes, while a reported
  // 250000 gives 300000 and is refused.
  return reported != 0 && diff * 50 <= wanted;
}

}  // namespace

TCommPortDriver::TCommPortDriver(std::string appDataDir, platform::TimerScheduler* loop)
    : mAppDataDir(std::move(appDataDir)), mLoop(loop), FTempInBuffer(FComPortInBufSize) {
  SetReceiverStratey(ptInterrupt);
}

TCommPortDriver::~TCommPortDriver() {
  Disconnect();
}

bool TCommPortDriver::Connect() {
  std::string failure;
  {
    std::lock_guard lock(mIoLock);
    if (Connected()) {
      return true;
    }
    const std::string path = platform::ResolvePortName(FComPort, mAppDataDir);
    // An unresolved name never reaches the open call; the reason is then fetched separately, so
    // that OpenFailure has a text for this case too.
    const int fd = path.empty() ? -1 : OpenPortDevice(path, FComPort, failure);
    if (path.empty()) {
      failure = platform::OpenablePortPath(FComPort, mAppDataDir).Error;
    }
    if (fd >= 0) {
      FComPortHandle = fd;
      if (ApplyLocked()) {
        StartTimer();
        mOpenFailure.clear();
        return true;
      }
      failure = RateRefusedText();
      CloseLocked();
    }
    mOpenFailure = failure;
  }
  // Reported after the lock is released, so the sink does not run while the port is held.
  Memo(failure);
  return false;
}

std::string TCommPortDriver::OpenFailure() const {
  std::lock_guard lock(mIoLock);
  return mOpenFailure;
}

void TCommPortDriver::Disconnect() {
  std::lock_guard lock(mIoLock);
  CloseLocked();
}

void TCommPortDriver::CloseLocked() {
  if (!Connected()) {
    return;
  }
  StopTimer();
  // The handle becomes -1 before the descriptor is closed, so the field never names a closed one.
  ClosePortDevice(FComPortHandle.exchange(-1));
}

// Adopts an open descriptor as it stands: no line settings are applied, and a later Disconnect
// closes it. -1 gives the current descriptor up without closing it, while any other negative value
// closes the port.
void TCommPortDriver::SetComHandle(int Value) {
  if (Value == ComHandle()) {
    return;
  }
  std::lock_guard lock(mIoLock);
  if (Value == -1) {
    StopTimer();
    FComPortHandle = -1;
    return;
  }
  CloseLocked();
  if (Value >= 0) {
    FComPortHandle = Value;
    StartTimer();
  }
}

std::string TCommPortDriver::ComPort() const {
  std::lock_guard lock(mIoLock);
  return FComPort;
}

void TCommPortDriver::SetComPort(const std::string& Value) {
  std::lock_guard lock(mIoLock);
  // An open port keeps its name; the change is dropped without notice. The two buffer sizes follow
  // the same rule.
  if (!Connected()) {
    FComPort = Value;
  }
}

void TCommPortDriver::SetComPortInBufSize(uint16_t Value) {
  std::lock_guard lock(mIoLock);
  if (!Connected()) {
    FComPortInBufSize = Value;
    // A read of zero bytes would never finish an exchange.
    FTempInBuffer.assign(std::max<uint16_t>(Value, 1), 0);
  }
}

void TCommPortDriver::SetComPortOutBufSize(uint16_t Value) {
  std::lock_guard lock(mIoLock);
  if (!Connected()) {
    FComPortOutBufSize = Value;
  }
}

void TCommPortDriver::SetComPortBaudRate(TComPortBaudRate Value) {
  ApplyOrRevert([&] { FComPortBaudRate = Value; });
}

void TCommPortDriver::SetComPortDataBits(TComPortDataBits Value) {
  ApplyOrRevert([&] { FLine.DataBits = Value; });
}

void TCommPortDriver::SetComPortStopBits(TComPortStopBits Value) {
  ApplyOrRevert([&] { FLine.StopBits = Value; });
}

void TCommPortDriver::SetComPortParity(TComPortParity Value) {
  ApplyOrRevert([&] { FLine.Parity = Value; });
}

void TCommPortDriver::SetComPortHwHandshaking(TComPortHwHandshaking Value) {
  ApplyOrRevert([&] { FLine.HwHandshaking = Value; });
}

void TCommPortDriver::SetComPortSwHandshaking(TComPortSwHandshaking Value) {
  ApplyOrRevert([&] { FLine.SwHandshaking = Value; });
}

// Makes a settings change under the lock and tries it on the open port. With the port closed the
// change simply stays and takes effect at the next Connect.
bool TCommPortDriver::ApplyOrRevert(const std::function<void()>& change) {
  std::string refused;
  {
    std::lock_guard lock(mIoLock);
    const TComPortBaudRate oldRate = FComPortBaudRate;
    const TLineSettings oldLine = FLine;
    change();
    if (!Connected() || ApplyLocked()) {
      return true;
    }
    // The text names the current rate, so it must be made before the old rate is put back.
    refused = RateRefusedText();
    FComPortBaudRate = oldRate;
    FLine = oldLine;
    // The refused attempt may already have altered the terminal, so the old settings have to be
    // written again, not just remembered.
    ApplyLocked();
  }
  Memo(refused);
  return false;
}

void TCommPortDriver::ApplyCOMSettings() {
  // An empty change writes the present settings to the device once more.
  ApplyOrRevert([] {});
}

// Writes line settings, rate and modem lines to the open descriptor and tells whether the rate
// took hold. Only the rate decides; other refused settings go unreported.
bool TCommPortDriver::ApplyLocked() {
  const int fd = FComPortHandle;
  termios t{};
  if (fd < 0 || tcgetattr(fd, &t) != 0) {
    return true;  // nothing that takes line settings
  }
  MakeRawLine(t, FLine);
  const uint32_t rate = Win32BaudRates.at(FComPortBaudRate);
  const speed_t speed = StandardSpeed(rate);
  // B0 stands for a rate without a B constant. The first write then carries only the other line
  // settings, and the rate follows through SetBotherRate.
  if (speed != B0) {
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
  }
  // A terminal takes what it can of a request and keeps the rest as it was
  // (a pseudo-terminal always has 8 data bits, no parity), and fails the
  // call when nothing changed. So the rate read back is what decides.
  tcsetattr(fd, TCSANOW, &t);
  bool accepted = false;
  if (speed != B0) {
    accepted = tcgetattr(fd, &t) == 0 && cfgetospeed(&t) == speed;
  } else {
    SetBotherRate(fd, rate);
    accepted = RateMatches(GetOutputRate(fd), rate);
  }
  // Bytes received or queued under the former settings are discarded.
  tcflush(fd, TCIOFLUSH);
  // The kernel raises both lines on open; the settings decide what stays up.
  SetModemLine(TIOCM_DTR, FEnableDTROnOpen);
  // With RTS/CTS handshaking the line is left as it is, since flow control drives it.
  if (FLine.HwHandshaking != hhRTSCTS) {
    SetModemLine(TIOCM_RTS, false);
  }
  return accepted;
}

std::string TCommPortDriver::RateRefusedText() const {
  return platform::tr("Baud rate ") + std::to_string(Win32BaudRates.at(FComPortBaudRate)) +
         platform::tr(" not supported by ") + FComPort;
}

void TCommPortDriver::SetComPortPollingDelay(uint16_t Value) {
  if (Value == FComPortPollingDelay) {
    return;
  }
  FComPortPollingDelay = Value;
  if (FNotifyTimer) {
    FNotifyTimer->SetInterval(Value);
  }
}

// ptPolling destroys the timer. ptInterrupt creates one only if there is a loop and none exists
// yet, already running when the port is open.
void TCommPortDriver::SetReceiverStratey(TComPortStrategy Value) {
  FReceiverStrategy = Value;
  if (Value == ptPolling) {
    FNotifyTimer.reset();
    return;
  }
  if (FNotifyTimer || mLoop == nullptr) {
    return;
  }
  FNotifyTimer = std::make_unique<platform::Timer>(*mLoop, FComPortPollingDelay, Connected(),
                                                   [this](platform::Timer&) { OnTimer(); });
}

void TCommPortDriver::SetOnReceiveData(TComPortReceiveDataEvent Handler) {
  std::lock_guard lock(mIoLock);
  FComPortReceiveData = std::move(Handler);
}

void TCommPortDriver::StartTimer() {
  if (FNotifyTimer) {
    FNotifyTimer->SetInterval(FComPortPollingDelay);
    FNotifyTimer->SetEnabled(true);
  }
}

void TCommPortDriver::StopTimer() {
  if (FNotifyTimer) {
    FNotifyTimer->SetEnabled(false);
  }
}

void TCommPortDriver::OnTimer() {
  TComPortReceiveDataEvent handler;
  std::vector<uint8_t> data;
  {
    // A tick that comes while an exchange runs is skipped; the exchange
    // owns the line.
    std::unique_lock lock(mIoLock, std::try_to_lock);
    if (!lock.owns_lock() || !Connected()) {
      return;
    }
    const ssize_t n = read(FComPortHandle, FTempInBuffer.data(), FTempInBuffer.size());
    // The read comes before the handler test, so bytes that arrive while no handler is set are
    // taken off the line and dropped.
    if (n <= 0 || !FComPortReceiveData) {
      return;
    }
    data.assign(FTempInBuffer.begin(), FTempInBuffer.begin() + n);
    handler = FComPortReceiveData;
  }
  // Works on copies with the lock released, so the handler may start an exchange or replace itself
  // through SetOnReceiveData.
  handler(*this, data);
}

void TCommPortDriver::FlushBuffers(bool inBuf, bool outBuf) {
  std::lock_guard lock(mIoLock);
  if (!Connected() || (!inBuf && !outBuf)) {
    return;
  }
  tcflush(FComPortHandle, inBuf && outBuf ? TCIOFLUSH : (inBuf ? TCIFLUSH : TCOFLUSH));
}

uint16_t TCommPortDriver::OutFreeSpace() const {
  std::lock_guard lock(mIoLock);
  return OutFreeSpaceLocked();
}

// Room left under the configured output size, not the kernel's own limit: with a size of 2048 and
// 2000 bytes queued it is 48, with 2100 queued it is 0. If the queue cannot be read it counts as
// empty.
uint16_t TCommPortDriver::OutFreeSpaceLocked() const {
  if (!Connected()) {
    return 65535;
  }
  int queued = 0;
  if (ioctl(FComPortHandle, TIOCOUTQ, &queued) != 0) {
    queued = 0;
  }
  return static_cast<uint16_t>(std::max(0, FComPortOutBufSize - queued));
}

int TCommPortDriver::SendData(std::span<const uint8_t> Data) {
  std::lock_guard lock(mIoLock);
  return SendDataLocked(Data);
}

int TCommPortDriver::SendDataLocked(std::span<const uint8_t> Data) {
  if (!Connected()) {
    return comERR_WRITEFILE;
  }
  const int fd = FComPortHandle;
  // One deadline covers the whole transmission, not each piece.
  const uint64_t deadline = platform::GetTickCount() + FOutputTimeout;
  // Drops late bytes of an earlier reply, which would otherwise be taken for the start of the next
  // one. Output still queued goes too.
  tcflush(fd, TCIOFLUSH);
  size_t sent = 0;
  while (sent < Data.size()) {
    const uint16_t free = OutFreeSpaceLocked();
    if (platform::GetTickCount() > deadline) {
      return comERR_SENDDATA_TO;
    }
    if (free == 0) {
      Pause(std::min(MsLeft(deadline), 5));
      continue;
    }
    const size_t chunk = std::min<size_t>(Data.size() - sent, free);
    const ssize_t n = write(fd, Data.data() + sent, chunk);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return comERR_WRITEFILE;
    } else {
      // Nothing was accepted or a signal came in between; wait at most 5 ms so that the deadline
      // is checked again soon.
      WaitFor(fd, POLLOUT, std::min(MsLeft(deadline), 5));
    }
  }
  // Success means the kernel has accepted all bytes, not that they have left the line.
  return comOK;
}

bool TCommPortDriver::SendString(const std::string& s) {
  return SendData({reinterpret_cast<const uint8_t*>(s.data()), s.size()}) == comOK;
}

bool TCommPortDriver::SendZString(const std::string& s) {
  // The extra byte is the terminating zero, which c_str guarantees behind the text.
  return SendData({reinterpret_cast<const uint8_t*>(s.c_str()), s.size() + 1}) == comOK;
}

int TCommPortDriver::ReadIntoFifo() {
  // Reads no more than the FIFO can take, so no byte is lost between the two. The result 0 covers
  // a full FIFO, an empty line and a failed read alike.
  const size_t room = std::min<size_t>(Fifo.FreeSpace(), FTempInBuffer.size());
  if (room == 0) {
    return 0;
  }
  const ssize_t n = read(FComPortHandle, FTempInBuffer.data(), room);
  if (n <= 0) {
    return 0;
  }
  Fifo.Put({FTempInBuffer.data(), static_cast<size_t>(n)});
  return static_cast<int>(n);
}

// ReceiveLength goes in as the expected count and comes back as that count on success, or 0 when
// sending or receiving fails. The lock is held throughout, so exchanges from several threads run
// one after the other.
int TCommPortDriver::SendReceivePacket(std::span<const uint8_t> SendData,
                                       std::span<uint8_t> ReceiveData, int& ReceiveLength,
                                       int SendDelay, int ReceiveDelay) {
  std::lock_guard lock(mIoLock);
  if (!Connected()) {
    return comERR_WRITEFILE;
  }
  CheckRange(SendDelay, 0, 65535);
  const int expected = ReceiveLength;
  CheckRange(expected, 0, std::min<size_t>(TFifo::BufferSize, ReceiveData.size()));
  // The value stays in force for later SendData calls as well.
  FOutputTimeout = static_cast<uint16_t>(SendDelay);
  const int sent = SendDataLocked(SendData);
  ReceiveLength = 0;
  if (sent != comOK) {
    return sent;
  }
  Fifo.Clear();
  // The reply time starts only after the request is written; a negative delay counts as 0.
  const uint64_t deadline = platform::GetTickCount() + std::max(ReceiveDelay, 0);
  const auto reply = ReceiveData.first(static_cast<size_t>(expected));
  for (;;) {
    if (Fifo.Get(reply) == 0) {
      ReceiveLength = expected;
      return comOK;
    }
    const int left = MsLeft(deadline);
    if (left == 0) {
      return comERR_RECEIVEDATA_TO;
    }
    const short events = WaitFor(FComPortHandle, POLLIN, left);
    // Data is read before the hang-up test, because poll can report both at once and the last
    // bytes may complete the reply.
    if ((events & POLLIN) != 0 && ReadIntoFifo() > 0) {
      continue;
    }
    // The other end hung up: nothing more can arrive before the deadline.
    if ((events & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      return comERR_RECEIVEDATA_TO;
    }
    if (events != 0) {
      // An event that brought no data would make poll return at once again; the short pause keeps
      // the loop from spinning.
      Pause(std::min(left, 1));
    }
  }
}

int TCommPortDriver::SendReceivePacket(std::span<const uint8_t> SendData,
                                       std::span<uint8_t> ReceiveData, int ExpectedReceiveLength,
                                       int& ReceiveLength, int SendDelay, int ReceiveDelay) {
  ReceiveLength = ExpectedReceiveLength;
  return SendReceivePacket(SendData, ReceiveData, ReceiveLength, SendDelay, ReceiveDelay);
}

// Returns 1 when the bytes were there, 0 when they were not and 2 when the port is closed, so
// unlike comOK a 0 is no success here. The lock is free during the wait, which lets an exchange on
// another thread fill the FIFO.
int TCommPortDriver::ReceivePacket(std::span<uint8_t> ReceiveData, int& ReceiveLength,
                                   int ReceiveDelay) {
  const auto take = [&]() -> int {
    std::lock_guard lock(mIoLock);
    if (!Connected()) {
      return 2;
    }
    CheckRange(ReceiveLength, 0, std::min<size_t>(TFifo::BufferSize, ReceiveData.size()));
    return Fifo.Get(ReceiveData.first(static_cast<size_t>(ReceiveLength))) == 0 ? 1 : 0;
  };
  const int first = take();
  if (first != 0) {
    return first;
  }
  // Nothing fills the FIFO but an exchange, so there is nothing to watch:
  // wait the time out and look once more.
  platform::CurrentClock().Pass(static_cast<uint16_t>(ReceiveDelay));
  return take();
}

// Makes a single read of at most the buffer's size and returns that count; bytes dropped from the
// FIFO are not included.
int TCommPortDriver::ClearBuf() {
  std::lock_guard lock(mIoLock);
  ssize_t n = 0;
  if (Connected()) {
    n = read(FComPortHandle, FTempInBuffer.data(), FTempInBuffer.size());
  }
  Fifo.Clear();
  return n > 0 ? static_cast<int>(n) : 0;
}

// Sets or clears just the bits in line and leaves the other modem lines alone.
void TCommPortDriver::SetModemLine(int line, bool onOff) {
  // Pseudo-terminals have no modem lines and refuse; that is no fault.
  ioctl(FComPortHandle, onOff ? TIOCMBIS : TIOCMBIC, &line);
}

void TCommPortDriver::ToggleDTR(bool onOff) {
  std::lock_guard lock(mIoLock);
  if (Connected()) {
    SetModemLine(TIOCM_DTR, onOff);
  }
}

void TCommPortDriver::ToggleRTS(bool onOff) {
  std::lock_guard lock(mIoLock);
  if (Connected()) {
    SetModemLine(TIOCM_RTS, onOff);
  }
}

void TCommPortDriver::Memo(const std::string& line) const {
  if (FmeDebug != nullptr && !line.empty()) {
    FmeDebug->addLine(line);
  }
}

}  // namespace nelvo::machine
