/*
 * Port names become device paths: a link in the application's ports folder is used if there is
 * one, otherwise COMn maps to /dev/ttyS with n - 1.
 */
#include "core/SerialPortName.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/AppDataDir.h"
#include "tests/support/PseudoTerminal.h"

namespace nelvo::core {
namespace {

TEST(CoreSerialPortNameTest, ALinkInTheApplicationFolderPointsAPortAtATerminal) {
  test::PseudoTerminal terminal;
  const std::filesystem::path ports = AppDataDir() + "ports";
  std::filesystem::create_directories(ports);
  std::filesystem::create_symlink(terminal.slavePath(), ports / "COM6");
  EXPECT_EQ(ResolvePortName("COM6"), AppDataDir() + "ports/COM6");
  // The device prefix does not hide the link.
  platform::PortPath port = OpenablePortPath("\\\\.\\COM6");
  EXPECT_TRUE(port.Ok()) << port.Error;
  EXPECT_EQ(ResolvePortName("COM1"), "/dev/ttyS0");
  EXPECT_EQ(ResolvePortName("\\\\.\\COM16"), "/dev/ttyS15");
  // Removed so no link to a closed terminal stays behind.
  std::filesystem::remove(ports / "COM6");
}

}  // namespace
}  // namespace nelvo::core
