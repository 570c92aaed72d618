#pragma once

#include <cstdint>

namespace nelvo::machine {

// Rates without a B constant go through the kernel's termios2 interface.
// Its structure clashes with the C library's <termios.h>, so it lives alone
// in its own translation unit and this header names neither.

// Asks an open terminal for this input and output rate. Whether the device
// took it shows in GetOutputRate: a call that changes nothing fails even
// when the rate is in force.
void SetBotherRate(int fd, uint32_t rate);

// The output rate the device reports, 0 when it cannot be read.
uint32_t GetOutputRate(int fd);

}  // namespace nelvo::machine
