/*
 * Maps a Qt key to its virtual key code: function keys by offset, letters and digits unchanged,
 * the others through a table searched from the front.
 */
#include "platform/ui/VirtualKey.h"

#include <Qt>
#include <array>
#include <utility>

namespace nelvo::platform {

namespace {

constexpr uint16_t vkF1 = 112;

// Return and Enter share 13, so a code does not always lead back to one key. The count must match
// the entries: a larger one would add {0, 0} pairs.
constexpr std::array<std::pair<int, uint16_t>, 24> kNamedKeys = {{
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},      {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},    {Qt::Key_Pause, 19},
    {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},   {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},      {Qt::Key_Home, 36},    {Qt::Key_Left, 37},   {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},    {Qt::Key_Down, 40},    {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46},
    {Qt::Key_Plus, 107},    {Qt::Key_Minus, 109},  {Qt::Key_Meta, 91},   {Qt::Key_Menu, 93},
}};

}  // namespace

uint16_t vkFromQtKey(int qtKey) {
  // The range is consecutive, so F5 gives 112 + 4 = 116.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
    return static_cast<uint16_t>(vkF1 + (qtKey - Qt::Key_F1));
  // Qt's letter and digit keys are their upper-case ASCII codes already.
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return static_cast<uint16_t>(qtKey);
  for (const auto& [key, vk] : kNamedKeys) {
    if (key == qtKey)
      return vk;
  }
  return 0;
}

}  // namespace nelvo::platform
