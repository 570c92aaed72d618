/*
 * Maps Qt keys to virtual key codes: letters and digits give their ASCII codes, such as 81 for Q,
 * F1 to F12 give 112 to 123, and keys without a code, F13 among them, give 0.
 */
#include "platform/ui/VirtualKey.h"

#include <gtest/gtest.h>

#include <Qt>

namespace nelvo::platform {
namespace {

TEST(VirtualKeyTest, QtKeysMapToVirtualKeyCodes) {
  struct Case {
    int qt;
    uint16_t vk;
  };
  const Case cases[] = {{Qt::Key_F1, 112},   {Qt::Key_F2, 113},    {Qt::Key_F12, 123},
                        {Qt::Key_Q, 81},     {Qt::Key_A, 65},      {Qt::Key_Z, 90},
                        {Qt::Key_0, 48},     {Qt::Key_Shift, 16},  {Qt::Key_Control, 17},
                        {Qt::Key_Left, 37},  {Qt::Key_Delete, 46}, {Qt::Key_F13, 0},
                        {Qt::Key_unknown, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(vkFromQtKey(c.qt), c.vk) << c.qt;
}

}  // namespace
}  // namespace nelvo::platform
