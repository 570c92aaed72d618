/*
 * Checks that ToNativePath turns backslashes into slashes and leaves native paths alone, and that
 * ExecutableDir keeps its final slash, so a file name can be appended directly. The binary must be
 * called platform_tests.
 */
#include "platform/NativePath.h"

#include <gtest/gtest.h>

namespace nelvo::platform {
namespace {

TEST(NativePathTest, BackslashesBecomeSlashes) {
  EXPECT_EQ(ToNativePath("Controller\\LPCUSB\\lpcprog.exe"), "Controller/LPCUSB/lpcprog.exe");
  EXPECT_EQ(ToNativePath("Turret\\"), "Turret/");
  EXPECT_EQ(ToNativePath("/already/native"), "/already/native");
  EXPECT_EQ(ToNativePath(""), "");
}

TEST(NativePathTest, TheExecutableIsThisTestProgram) {
  EXPECT_TRUE(ExecutablePath().ends_with("/platform_tests")) << ExecutablePath();
  EXPECT_EQ(ExecutableDir() + "platform_tests", ExecutablePath());
}

}  // namespace
}  // namespace nelvo::platform
