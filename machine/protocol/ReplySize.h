#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace nelvo::machine::protocol {

// The payload size, header included, of the reply the board gives to a
// request payload: 42 for the status read, 4 for a sequence block, 2 for a
// plain acknowledgement and so on. The manual-feed command needs its first
// data byte to tell a write (3) from a read (34). An empty request, or a
// manual-feed request without that byte, is a range error.
std::size_t ReplyPayloadSize(std::span<const std::uint8_t> request);

}  // namespace nelvo::machine::protocol
