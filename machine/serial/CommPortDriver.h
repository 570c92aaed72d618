#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "machine/serial/ComPortTypes.h"
#include "machine/serial/Fifo.h"
#include "machine/serial/TermiosSettings.h"

namespace nelvo::platform {
class TMemoSink;
class Timer;
class TimerScheduler;
}  // namespace nelvo::platform

namespace nelvo::machine {

// The serial port under every serial link: the board's serial transport, the
// FPGA transport and the hand-wheel pendant. It opens a terminal device in
// raw mode, applies the line settings and offers a blocking request/response
// exchange; under ptInterrupt a timer hands incoming bytes to OnReceiveData.
//
// Every operation on the line holds the port's lock, so exchanges from two
// threads never interleave on the wire. Events are raised with it released.
class TCommPortDriver {
public:
  using TComPortReceiveDataEvent =
      std::function<void(TCommPortDriver& Sender, std::span<const uint8_t> Data)>;

  // appDataDir holds the ports/ links that name COMn ports. loop drives the
  // ptInterrupt timer; without one no timer runs.
  explicit TCommPortDriver(std::string appDataDir, platform::TimerScheduler* loop = nullptr);
  virtual ~TCommPortDriver();
  TCommPortDriver(const TCommPortDriver&) = delete;
  TCommPortDriver& operator=(const TCommPortDriver&) = delete;

  // True when the port is open, also when it already was.
  bool Connect();
  // Why the last Connect failed, as written to the memo; empty after one
  // that succeeded.
  std::string OpenFailure() const;
  void Disconnect();
  bool Connected() const { return FComPortHandle.load() >= 0; }

  // The open descriptor, -1 when closed. Setting -1 forgets the descriptor
  // without closing it; another value closes the open port and adopts it,
  // as it is, without settings.
  int ComHandle() const { return FComPortHandle.load(); }
  void SetComHandle(int Value);

  // Name and buffer sizes change only while the port is closed.
  std::string ComPort() const;
  void SetComPort(const std::string& Value);
  uint16_t ComPortInBufSize() const { return FComPortInBufSize; }
  void SetComPortInBufSize(uint16_t Value);
  uint16_t ComPortOutBufSize() const { return FComPortOutBufSize; }
  void SetComPortOutBufSize(uint16_t Value);

  // Line settings take effect at once while the port is open. A rate the
  // device refuses keeps the rate in force and says so on the memo.
  TComPortBaudRate ComPortSpeed() const { return FComPortBaudRate; }
  void SetComPortBaudRate(TComPortBaudRate Value);
  TComPortDataBits ComPortDataBits() const { return FLine.DataBits; }
  void SetComPortDataBits(TComPortDataBits Value);
  TComPortStopBits ComPortStopBits() const { return FLine.StopBits; }
  void SetComPortStopBits(TComPortStopBits Value);
  TComPortParity ComPortParity() const { return FLine.Parity; }
  void SetComPortParity(TComPortParity Value);
  TComPortHwHandshaking ComPortHwHandshaking() const { return FLine.HwHandshaking; }
  void SetComPortHwHandshaking(TComPortHwHandshaking Value);
  TComPortSwHandshaking ComPortSwHandshaking() const { return FLine.SwHandshaking; }
  void SetComPortSwHandshaking(TComPortSwHandshaking Value);

  uint16_t ComPortPollingDelay() const { return FComPortPollingDelay; }
  void SetComPortPollingDelay(uint16_t Value);
  TComPortStrategy ReceiverStratey() const { return FReceiverStrategy; }
  void SetReceiverStratey(TComPortStrategy Value);
  // Raises DTR when the settings are applied; off, DTR is cleared.
  bool EnableDTROnOpen() const { return FEnableDTROnOpen; }
  void SetEnableDTROnOpen(bool Value) { FEnableDTROnOpen = Value; }
  uint16_t OutputTimeout() const { return FOutputTimeout; }
  void SetOutputTimeout(uint16_t Value) { FOutputTimeout = Value; }
  bool CheckLineStatus() const { return FCkLineStatus; }
  void SetLineStatus(bool Value) { FCkLineStatus = Value; }
  platform::TMemoSink* meDebug() const { return FmeDebug; }
  void SetmeDebug(platform::TMemoSink* Value) { FmeDebug = Value; }
  void SetOnReceiveData(TComPortReceiveDataEvent Handler);

  // The exchange: purge, send, then collect the ReceiveLength bytes expected
  // (at most 2048 and at most ReceiveData's size, else ERangeError before
  // anything is sent) within ReceiveDelay ms. Bytes beyond the expected
  // count stay in the FIFO until the next exchange discards them. SendDelay
  // above 65535 ms is a range error.
  virtual int SendReceivePacket(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
                                int& ReceiveLength, int SendDelay, int ReceiveDelay);
  virtual int SendReceivePacket(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
                                int ExpectedReceiveLength, int& ReceiveLength, int SendDelay,
                                int ReceiveDelay);
  // Takes ReceiveLength bytes an earlier exchange left in the FIFO, waiting
  // up to ReceiveDelay ms: 1 taken, 0 not there, 2 closed. It reads nothing
  // from the line.
  virtual int ReceivePacket(std::span<uint8_t> ReceiveData, int& ReceiveLength, int ReceiveDelay);

  // Purges both directions, then writes Data within OutputTimeout.
  int SendData(std::span<const uint8_t> Data);
  bool SendString(const std::string& s);
  // The string and its terminating zero byte.
  bool SendZString(const std::string& s);

  void ApplyCOMSettings();
  void FlushBuffers(bool inBuf, bool outBuf);
  // Room left in the output queue, 65535 while closed.
  uint16_t OutFreeSpace() const;
  // Discards what one read returns and empties the FIFO; the bytes dropped.
  int ClearBuf();
  void ToggleDTR(bool onOff);
  void ToggleRTS(bool onOff);

private:
  bool ApplyLocked();
  bool ApplyOrRevert(const std::function<void()>& change);
  int SendDataLocked(std::span<const uint8_t> Data);
  int ReadIntoFifo();
  uint16_t OutFreeSpaceLocked() const;
  void CloseLocked();
  void SetModemLine(int line, bool onOff);
  void StartTimer();
  void StopTimer();
  void OnTimer();
  void Memo(const std::string& line) const;
  std::string RateRefusedText() const;

  mutable std::mutex mIoLock;
  std::atomic<int> FComPortHandle{-1};
  std::string FComPort = "COM1";
  TComPortBaudRate FComPortBaudRate = br9600;
  TLineSettings FLine;
  uint16_t FComPortInBufSize = 2048;
  uint16_t FComPortOutBufSize = 2048;
  TComPortReceiveDataEvent FComPortReceiveData;
  uint16_t FComPortPollingDelay = 50;
  bool FEnableDTROnOpen = true;
  uint16_t FOutputTimeout = 4000;
  std::string mAppDataDir;
  platform::TimerScheduler* mLoop;
  std::unique_ptr<platform::Timer> FNotifyTimer;
  std::vector<uint8_t> FTempInBuffer;
  TComPortStrategy FReceiverStrategy = ptInterrupt;
  TFifo Fifo;
  platform::TMemoSink* FmeDebug = nullptr;
  bool FCkLineStatus = false;
  std::string mOpenFailure;
};

}  // namespace nelvo::machine
