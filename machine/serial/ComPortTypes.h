#pragma once

#include <array>
#include <cstdint>

namespace nelvo::machine {

// Line settings of a serial port. The ordinals are kept as they stand,
// settings files and dialogs store them.
enum TComPortBaudRate : uint8_t {
  br110,
  br300,
  br600,
  br1200,
  br2400,
  br4800,
  br9600,
  br14400,
  br19200,
  br38400,
  br56000,
  br57600,
  br115200,
  br128000,
  br256000,
  br500000,
  br1000000,
  br3000000
};

// Bits per second of each TComPortBaudRate.
inline constexpr std::array<uint32_t, 18> Win32BaudRates = {
    110,   300,   600,   1200,   2400,   4800,   9600,   14400,   19200,
    38400, 56000, 57600, 115200, 128000, 256000, 500000, 1000000, 3000000};

enum TComPortDataBits : uint8_t { db5BITS, db6BITS, db7BITS, db8BITS };
enum TComPortStopBits : uint8_t { sb1BITS, sb1HALFBITS, sb2BITS };
enum TComPortParity : uint8_t { ptNONE, ptODD, ptEVEN, ptMARK, ptSPACE };
enum TComPortHwHandshaking : uint8_t { hhNONE, hhRTSCTS };
enum TComPortSwHandshaking : uint8_t { shNONE, shXONXOFF };
// ptInterrupt hands incoming bytes to OnReceiveData on a timer; ptPolling
// leaves the port to the blocking exchanges alone.
enum TComPortStrategy : uint8_t { ptInterrupt, ptPolling };
// Modem-line states; declared for callers, read by no operation.
enum TComPortLineStatus : uint8_t { lsCTS, lsDSR, lsRING, lsRLSD };

// Results of SendData and the exchanges.
inline constexpr int comOK = 0;
inline constexpr int comERR_SENDDATA_TO = 1;     // output stayed full past the send time-out
inline constexpr int comERR_WRITEFILE = 2;       // a write failed, or the port is not open
inline constexpr int comERR_RECEIVEDATA_TO = 3;  // the reply did not arrive in time

}  // namespace nelvo::machine
