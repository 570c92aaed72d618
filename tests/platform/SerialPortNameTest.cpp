/*
 * Resolves Windows style port names to Linux devices and checks whether the result can be opened
 * as a terminal. ResolvePortName looks for an entry in the ports folder of the application data
 * first and falls back to the numbered serial devices. OpenablePortPath adds the check of the
 * device and an error text. A pseudo terminal stands in for real hardware.
 */
#include "platform/SerialPortName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempDir.h"

namespace nelvo::platform {
namespace {

TEST(SerialPortNameTest, NamesWithoutAnEntryResolveToTheSerialDevices) {
  test::TempDir appData;
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"COM1", "/dev/ttyS0"},
      {"\\\\.\\COM16", "/dev/ttyS15"},
      {"com3", "/dev/ttyS2"},
      {"\\\\.\\cOm12", "/dev/ttyS11"},
      {"COM06", "/dev/ttyS5"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"COM", ""},
      {"COM0", ""},
      {"COMx", ""},
      {"COM1 ", ""},
      {"COM999999", ""},
      {"LPT1", ""},
      {"ttyUSB0", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolvePortName(c.name, appData.str()), c.path) << c.name;
  }
}

TEST(SerialPortNameTest, AnEntryInThePortsFolderNamesTheDevice) {
  test::TempDir appData;
  test::PseudoTerminal terminal;
  std::filesystem::create_directory(appData / "ports");
  std::filesystem::create_symlink(terminal.slavePath(), appData / "ports/COM6");
  // The path of the link itself is expected, not its target. Joining the strings this way relies
  // on str() ending in a slash.
  const std::string link = appData.str() + "ports/COM6";
  EXPECT_EQ(ResolvePortName("COM6", appData.str()), link);
  EXPECT_EQ(ResolvePortName("\\\\.\\com6", appData.str()), link);
  EXPECT_EQ(ResolvePortName("COM7", appData.str()), "/dev/ttyS6");

  PortPath port = OpenablePortPath("COM6", appData.str());
  EXPECT_TRUE(port.Ok()) << port.Error;
  EXPECT_EQ(port.Path, link);
  EXPECT_TRUE(OpenablePortPath(terminal.slavePath(), appData.str()).Ok());
}

TEST(SerialPortNameTest, WhatIsNoTerminalIsRefusedNamingThePort) {
  test::TempDir appData;
  std::filesystem::create_directory(appData / "ports");
  std::ofstream(appData / "plain.txt") << "G0 X10\n";
  std::filesystem::create_symlink(appData / "plain.txt", appData / "ports/COM8");
  // A dangling link still counts as an entry, so COM9 reports the missing file and does not fall
  // back to /dev/ttyS8.
  std::filesystem::create_symlink(appData / "missing", appData / "ports/COM9");
  const struct {
    std::string name;
    const char* why;
  } cases[] = {
      {"COM8", "not a terminal device"},
      {(appData / "plain.txt").string(), "not a terminal device"},
      {"/dev/null", "not a terminal device"},
      {"COM9", "No such file or directory"},
      {"/dev/no-such-port", "No such file or directory"},
      {"PRN", "is not a port name"},
  };
  for (const auto& c : cases) {
    PortPath port = OpenablePortPath(c.name, appData.str());
    EXPECT_FALSE(port.Ok()) << c.name;
    // The message quotes the name as it was asked for, not the resolved path.
    EXPECT_NE(port.Error.find("\"" + c.name + "\""), std::string::npos) << port.Error;
    EXPECT_NE(port.Error.find(c.why), std::string::npos) << port.Error;
  }
}

}  // namespace
}  // namespace nelvo::platform
