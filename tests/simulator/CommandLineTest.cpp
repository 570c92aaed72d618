/*
 * Checks how the simulator picks its serial port and what its text screen shows about it.
 * ParseCommandLine turns the arguments into a TPortChoice, either a number or a device path,
 * PortName spells the number out, and DrawPortLine writes the outcome to a TScreen at fixed
 * columns.
 */
#include "simulator/CommandLine.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "simulator/ShellScreen.h"

namespace nelvo::sim {
namespace {

TEST(CommandLineTest, PortFromTheArguments) {
  struct TCase {
    std::vector<std::string> arguments;
    std::string name;
    std::string shown;
  };
  const TCase cases[] = {
      {{"NelvoSim"}, "COM2", ""},
      {{"NelvoSim", "-cCOM6"}, "COM6", "6"},
      {{"NelvoSim", "-cCOM12"}, "\\\\.\\COM12", "12"},
      {{"NelvoSim", "-cCOM30"}, "\\\\.\\COM30", "30"},
      {{"NelvoSim", "-cCOMx"}, "COM2", "x"},
      {{"NelvoSim", "-ccom3"}, "COM2", ""},
      {{"NelvoSim", "-cCOM3", "-cCOM4"}, "COM4", "4"},
      {{"NelvoSim", "-cCOM7abc"}, "COM7", "7abc"},
      {{"NelvoSim", "-cCOM99999999999999999999999"}, "COM2", "9999999999999999999"},
  };
  for (const TCase& c : cases) {
    const TPortChoice choice = ParseCommandLine(c.arguments);
    EXPECT_FALSE(choice.IsPath());
    EXPECT_EQ(PortName(choice.Number), c.name) << c.arguments.back();
    EXPECT_EQ(choice.Shown, c.shown) << c.arguments.back();
  }
  EXPECT_EQ(PortName(-3), "\\\\.\\COM-3");
}

TEST(CommandLineTest, DevicePathStandsAsGivenAndTheLastArgumentWins) {
  TPortChoice choice = ParseCommandLine({"NelvoSim", "-cCOM5", "-c/dev/pts/7"});
  EXPECT_TRUE(choice.IsPath());
  EXPECT_EQ(choice.DevicePath, "/dev/pts/7");
  // The later argument also clears an earlier device path, not just the number.
  choice = ParseCommandLine({"NelvoSim", "-c/dev/pts/7", "-cCOM5"});
  EXPECT_FALSE(choice.IsPath());
  EXPECT_EQ(choice.Number, 5);
  // Only text that starts with a slash counts as a path.
  EXPECT_FALSE(ParseCommandLine({"NelvoSim", "-cdev/pts/7"}).IsPath());
}

TEST(CommandLineTest, ShellLinesKeepTheirColumns) {
  TScreen screen;
  DrawBanner(screen, "Oct 22 2023, 11:05:42");
  EXPECT_EQ(screen.Row(1).substr(1, 21), "NELVO CNC SIMULATOR, ");
  EXPECT_EQ(screen.Row(1).substr(48, 21), "Oct 22 2023, 11:05:42");
  DrawPortLine(screen, ParseCommandLine({"-cCOM6"}), 0);
  EXPECT_EQ(screen.Row(22).substr(2, 18), "Connected on: COM6");
  // The label starts at column 2 and is 14 characters long, so the value begins at column 16.
  EXPECT_EQ(screen.AttrAt(16, 22), TScreen::kValue);
  DrawPortLine(screen, ParseCommandLine({"-c/dev/pts/3"}), 0);
  EXPECT_EQ(screen.Row(22).substr(16, 10), "/dev/pts/3");
  TScreen failed;
  DrawPortLine(failed, ParseCommandLine({}), 25);
  EXPECT_EQ(failed.Row(22).substr(2, 31), "Error 25 initializing COM port!");
  for (const auto& [argument, line] :
       {std::pair{"-cCOM12", "COM12 is in use by another program"},
        {"-c/dev/pts/3", "/dev/pts/3 is in use by another program"}}) {
    TScreen held;
    // EBUSY gets a sentence naming the port, unlike other errors, which show their number.
    DrawPortLine(held, ParseCommandLine({argument}), EBUSY);
    // The extra blank proves that the message ends there.
    EXPECT_EQ(held.Row(22).substr(2, std::string(line).size() + 1), std::string(line) + " ");
  }
  DrawExitHint(failed);
  EXPECT_EQ(failed.Row(24).substr(65), "[ESC] to exit] ");  // the last column stays free
}

}  // namespace
}  // namespace nelvo::sim
