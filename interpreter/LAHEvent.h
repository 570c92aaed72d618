#pragma once

#include <functional>

namespace nelvo::interp {

// The finished event of the look-ahead planner and of the tangential-axis
// calculator. It carries only the object that finished, as an identity for
// a handler shared by several senders; it is raised on the thread that did
// the work.
using TLAHEvent = std::function<void(const void* Sender)>;

}  // namespace nelvo::interp
