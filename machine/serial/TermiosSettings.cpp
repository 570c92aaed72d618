/*
 * Turns the port's line settings into termios flags and looks up speed constants. It changes the
 * caller's structure and touches no device, so the settings count once the caller applies them.
 */
#include "machine/serial/TermiosSettings.h"

#include <array>
#include <utility>

namespace nelvo::machine {

namespace {

// Indexed by the numeric value of the data bits setting, so the order must match that enumeration;
// at() throws for a value above 3.
constexpr std::array<tcflag_t, 4> kCharSize = {CS5, CS6, CS7, CS8};

// Mark and space parity are the odd and even parity bit held fixed.
tcflag_t ParityFlags(TComPortParity p) {
  switch (p) {
    case ptODD:
      return PARENB | PARODD;
    case ptEVEN:
      return PARENB;
    case ptMARK:
      return PARENB | PARODD | CMSPAR;
    case ptSPACE:
      return PARENB | CMSPAR;
    case ptNONE:
      break;
  }
  return 0;
}

}  // namespace

void MakeRawLine(termios& t, const TLineSettings& s) {
  cfmakeraw(&t);
  // Earlier settings are cleared because the new ones are merged with OR: a leftover CS8 would
  // swallow CS7.
  t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
  t.c_cflag |= CLOCAL | CREAD | kCharSize.at(s.DataBits) | ParityFlags(s.Parity);
  // A UART has no 1.5 stop bits of its own; two is the nearest it sends.
  if (s.StopBits != sb1BITS) {
    t.c_cflag |= CSTOPB;
  }
  if (s.HwHandshaking == hhRTSCTS) {
    t.c_cflag |= CRTSCTS;
  }
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (s.SwHandshaking == shXONXOFF) {
    t.c_iflag |= IXON | IXOFF;
  }
  // The XON and XOFF characters; they matter when software handshaking is on.
  t.c_cc[VSTART] = 17;
  t.c_cc[VSTOP] = 19;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
}

speed_t StandardSpeed(uint32_t rate) {
  static constexpr std::array<std::pair<uint32_t, speed_t>, 14> kSpeeds = {{
      {110, B110},
      {300, B300},
      {600, B600},
      {1200, B1200},
      {2400, B2400},
      {4800, B4800},
      {9600, B9600},
      {19200, B19200},
      {38400, B38400},
      {57600, B57600},
      {115200, B115200},
      {500000, B500000},
      {1000000, B1000000},
      {3000000, B3000000},
  }};
  for (const auto& [bits, speed] : kSpeeds) {
    if (bits == rate) {
      return speed;
    }
  }
  // B0 as a line speed means hang up, so a caller must test for it before setting the speed.
  return B0;
}

}  // namespace nelvo::machine
