#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "machine/controller/CursorKey.h"

namespace nelvo::machine {

// The press, repeat and release sequence of one axis, the same for the
// keyboard poller and the pendant's cursor keypad:
//
//   key down    -> Pressed, event at once, next repeat Intervall ms later
//   still down  -> Held, an event each time the repeat is due
//   key up      -> Released, event (Changed true)
//   next pass   -> Idle, event (Changed false)
//
// downCode is the direction code of the key held, 0 when none is; now is
// the millisecond tick. True when the axis gives an event.
bool StepCursorKey(TCursorKey& key, uint16_t downCode, int64_t now);

// Whether direction slot is held: 2i the plus key of axis i, 2i + 1 its
// minus key.
using TCursorSlotDown = std::function<bool(size_t slot)>;

// One pass over the four axes. A direction counts as held when isDown says
// so or its bit in injected is set; an injected bit is used up by the pass
// that takes it. The plus direction wins when both are held. True when any
// axis gives an event.
bool StepCursorKeys(TCursorKeys& keys, uint16_t& injected, const TCursorSlotDown& isDown,
                    int64_t now);

}  // namespace nelvo::machine
