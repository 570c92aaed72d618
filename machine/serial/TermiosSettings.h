#pragma once

#include <termios.h>

#include <cstdint>

#include "machine/serial/ComPortTypes.h"

namespace nelvo::machine {

struct TLineSettings {
  TComPortDataBits DataBits = db8BITS;
  TComPortStopBits StopBits = sb1BITS;
  TComPortParity Parity = ptNONE;
  TComPortHwHandshaking HwHandshaking = hhNONE;
  TComPortSwHandshaking SwHandshaking = shNONE;
};

// Raw mode (no line editing, no echo, no translation, reads that never wait)
// with the given character format and flow control. The speed is left alone.
void MakeRawLine(termios& t, const TLineSettings& s);

// The B constant of a rate, or B0 when the rate has none and must go through
// the kernel's arbitrary-rate interface.
speed_t StandardSpeed(uint32_t rate);

}  // namespace nelvo::machine
