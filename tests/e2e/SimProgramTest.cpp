/*
 * Runs NelvoSim as a child process and checks it from outside, by its replies on a pseudo-terminal
 * and by the screen text it leaves in its output. Tests that need a line make the port before the
 * process, so that the name or path is there when the program opens it. WaitForSimulator then
 * holds the requests back until the program answers. The screen is read only from the result of
 * Stop, so those checks come last.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "tests/e2e/SimProcess.h"

namespace nelvo::test {
namespace {

// Columns count from 0. substr throws when column lies past the end, which the padding of
// ScreenRow to 80 columns prevents here.
std::string Cols(const std::string& row, std::size_t column, std::size_t length) {
  return row.substr(column, length);
}

// Builds 18 bytes: two leading ones, x with its lowest byte first, then zeros. 200 becomes C8 00
// 00 00; the unsigned cast keeps the shift well defined for a negative x.
TBytes SetM0(std::int32_t x) {
  TBytes payload{0xF2, 16};
  for (int i = 0; i < 4; ++i) {
    payload.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(x) >> (8 * i)));
  }
  payload.resize(18, 0);
  return payload;
}

TEST(SimProgramTest, AnswersOnItsComPortAndShowsTheBoardUntilTerminated) {
  TPtyPort port("COM6");
  TSimProcess sim({"-cCOM6"});
  ASSERT_TRUE(port.WaitForSimulator());
  const auto identity = port.Request({0xAC, 0x01, 0x01}, 64);
  ASSERT_TRUE(identity);
  // The nine characters start at offset 51 behind the two leading bytes and end at 62, inside the
  // 64 bytes asked for.
  EXPECT_EQ(std::string(identity->begin() + 2 + 51, identity->begin() + 2 + 60), "NELVO CNC");
  // These 200 units appear below as 1.000 mm in row 6.
  ASSERT_TRUE(port.Request(SetM0(200), 2));
  ASSERT_TRUE(port.Request({0xF6, 0x00}, 2));
  // Standard input at its end does not end the program; only the signal does.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  ASSERT_TRUE(sim.Running());
  // Running tells only that the process lives; this reply shows that it still serves the line.
  ASSERT_TRUE(port.Request({0xF8, 0x00}, 42));

  const platform::ProcessResult& result = sim.Stop();
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitCode, 0);
  const std::string& out = result.Output;
  const std::string banner = ScreenRow(out, 1);
  EXPECT_EQ(Cols(banner, 1, 21), "NELVO CNC SIMULATOR, ");
  // regex_match must cover all 21 columns, as in "Mar  7 2020, 09:05:00", where a one-digit day is
  // padded with a blank.
  EXPECT_TRUE(std::regex_match(
      Cols(banner, 48, 21),
      std::regex("[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}, [0-9]{2}:[0-9]{2}:[0-9]{2}")))
      << banner;
  EXPECT_EQ(Cols(ScreenRow(out, 22), 2, 14), "Connected on: ");
  EXPECT_EQ(Cols(ScreenRow(out, 22), 16, 3), "COM");
  EXPECT_EQ(Cols(ScreenRow(out, 22), 19, 2), "6 ");
  EXPECT_EQ(Cols(ScreenRow(out, 4), 2, 12), "POSITION M0:");
  EXPECT_EQ(Cols(ScreenRow(out, 6), 4, 9), "    1.000");
  EXPECT_EQ(Cols(ScreenRow(out, 6), 14, 2), "mm");
  EXPECT_EQ(Cols(ScreenRow(out, 10), 66, 3), " ON");
  const std::string modes = ScreenRow(out, 24);
  EXPECT_EQ(Cols(modes, 8, 6), "MANUAL");
  EXPECT_EQ(Cols(modes, 24, 5), "RUN  ");
  EXPECT_EQ(Cols(modes, 44, 3), "OFF");
  EXPECT_EQ(Cols(modes, 65, 14), "[ESC] to exit]");
}

// 10,000 pipelined status requests in one write while this end reads no
// reply, as a host whose line has backed up: NelvoSim takes them all, and
// once this end reads again the next request is answered within a second.
TEST(SimProgramTest, FloodOfPipelinedRequestsLeavesTheNextAnsweredWithinASecond) {
  TPtyPort port("COM6");
  TSimProcess sim({"-cCOM6"});
  ASSERT_TRUE(port.WaitForSimulator());
  TBytes flood;
  for (int i = 0; i < 10000; ++i) {
    // A whole frame of 8 bytes, written directly because Request would wait for each reply; 80,000
    // bytes in all.
    flood.insert(flood.end(), {0x24, 0x01, 0x04, 0xF8, 0x02, 0x00, 0x00, 0x22});
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::size_t written = 0;
  while (written < flood.size() && std::chrono::steady_clock::now() < until) {
    pollfd p{port.Master(), POLLOUT, 0};
    // Waiting at most 20 ms brings the loop back to its deadline even when the line takes nothing.
    if (::poll(&p, 1, 20) > 0) {
      const ssize_t n = ::write(port.Master(), flood.data() + written, flood.size() - written);
      // A short write moves on by what was taken, even to the middle of a frame; a failed one
      // counts as 0 and is tried again.
      written += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
  }
  ASSERT_EQ(written, flood.size()) << "NelvoSim stopped taking requests";
  // Expects 40 bytes where a status reply has 42, so a late reply to the flood is not mistaken for
  // this one.
  EXPECT_TRUE(port.Request({0xE3, 0x00}, 40, std::chrono::milliseconds(1000)));
  EXPECT_TRUE(sim.Running());
}

// A second NelvoSim on a port the first holds says so on its screen and
// keeps off the line: every request still gets the first one's whole reply.
TEST(SimProgramTest, ASecondSimulatorOnAHeldPortSaysSoAndLeavesTheLineToTheFirst) {
  TPtyPort port("COM6");
  TSimProcess first({"-cCOM6"});
  ASSERT_TRUE(port.WaitForSimulator());
  TSimProcess second({"-cCOM6"});
  // The second program gives no sign on the line to wait for, hence a fixed pause before the
  // requests.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(port.Request({0xF8, 0x00}, 42)) << "request " << i;
  }
  const platform::ProcessResult& refused = second.Stop();
  EXPECT_EQ(refused.ExitCode, 0);
  EXPECT_EQ(Cols(ScreenRow(refused.Output, 22), 2, 34), "COM6 is in use by another program ");
  EXPECT_TRUE(first.Running());
}

// A NelvoSim killed outright leaves the exclusive flag on the
// pseudo-terminal, whose other end stays open; the next one opens the port.
TEST(SimProgramTest, ThePortOfAKilledSimulatorOpensForTheNextOne) {
  TPtyPort port("COM6");
  TSimProcess killed({"-cCOM6"});
  ASSERT_TRUE(port.WaitForSimulator());
  killed.Kill();
  TSimProcess next({"-cCOM6"});
  EXPECT_TRUE(port.WaitForSimulator());
  EXPECT_EQ(Cols(ScreenRow(next.Stop().Output, 22), 2, 14), "Connected on: ");
}

TEST(SimProgramTest, LowerCaseArgumentIsNotAPortAndTheDefaultIsCom2) {
  // Only COM2 is linked here, so an answer shows that the argument was passed over for the
  // default.
  TPtyPort port("COM2");
  TSimProcess sim({"-ccom3"});
  ASSERT_TRUE(port.WaitForSimulator());
  const platform::ProcessResult& result = sim.Stop();
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(Cols(ScreenRow(result.Output, 22), 2, 20), "Connected on: COM   ");
}

TEST(SimProgramTest, DevicePathIsUsedAsItStands) {
  // Without a name there is no link, so the program can reach this port only by its device path.
  TPtyPort port;
  TSimProcess sim({"-c" + port.SlavePath()});
  ASSERT_TRUE(port.WaitForSimulator());
  const platform::ProcessResult& result = sim.Stop();
  EXPECT_EQ(Cols(ScreenRow(result.Output, 22), 16, port.SlavePath().size()), port.SlavePath());
}

TEST(SimProgramTest, PathThatIsNoTerminalIsRefusedAndTheBoardRunsOn) {
  const std::filesystem::path file = AppDataFolder() / "not-a-port";
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the program starts.
  std::ofstream(file) << "keep me\n";
  TSimProcess sim({"-c" + file.string()});
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_TRUE(sim.Running());
  const platform::ProcessResult& result = sim.Stop();
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(Cols(ScreenRow(result.Output, 22), 2, 31), "Error 25 initializing COM port!");
  // Reading the line back shows that the refused open neither emptied nor overwrote the file.
  std::ifstream in(file);
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "keep me");
}

TEST(SimProgramTest, MissingPortReportsItsErrorCode) {
  TSimProcess sim({"-cCOM77"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const platform::ProcessResult& result = sim.Stop();
  EXPECT_EQ(result.ExitCode, 0);
  // The error number is left open; the trailing " *" takes the blanks that pad the row to the 40
  // columns compared.
  EXPECT_TRUE(std::regex_match(Cols(ScreenRow(result.Output, 22), 2, 40),
                               std::regex("Error [0-9]+ initializing COM port! *")));
}

}  // namespace
}  // namespace nelvo::test
