#pragma once

#include <cstdint>

namespace nelvo::platform {

// The virtual key code of a Qt key (Qt::Key), as the settings files and the
// key handlers of the views know keys: F1-F12 112-123, letters their
// upper-case ASCII, digits theirs, Shift 16, Ctrl 17, Alt 18. 0 for a key
// without a code.
uint16_t vkFromQtKey(int qtKey);

}  // namespace nelvo::platform
