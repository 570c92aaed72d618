#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace nelvo::sim {

// NelvoSim's end of the serial line: a terminal device in raw mode, 115200
// baud, 8 data bits, no parity, one stop bit, no flow control, DTR and RTS
// on, held by this process alone. Reads wait a bounded time; writes give up
// after the time the bytes would take on the line plus a margin, so a peer
// that stops reading cannot stall the board.
class TSerialPort {
public:
  TSerialPort() = default;
  ~TSerialPort() { Close(); }
  TSerialPort(const TSerialPort&) = delete;
  TSerialPort& operator=(const TSerialPort&) = delete;

  // 0 when the port is open, else the system error code; a path that is no
  // terminal gives ENOTTY and is never opened, a port another program holds
  // gives EBUSY.
  int Open(const std::string& path);
  void Close();
  bool IsOpen() const { return mFd >= 0; }

  // Up to buffer.size() bytes that arrive within timeoutMs: their count, 0
  // when none came, -1 when the line failed (the caller waits and retries).
  int Read(std::span<std::uint8_t> buffer, int timeoutMs);
  // The bytes written before the time-out.
  std::size_t Write(std::span<const std::uint8_t> bytes);

private:
  int mFd = -1;
};

}  // namespace nelvo::sim
