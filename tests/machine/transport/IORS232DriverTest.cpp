/*
 * Runs TIORS232Driver over a pseudo terminal, with the test playing the controller at the other
 * end. In the default mode a payload travels in a frame with a start byte, a length byte and a
 * check byte, and the reply must come back framed the same way. The tests separate replies that
 * are merely refused, which keep the port open, from silence, which closes it and raises the error
 * event. They also cover the raw mode with its failure limit, the length limits and two threads
 * sharing one driver.
 */
#include "machine/transport/IORS232Driver.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/AppDataDir.h"
#include "machine/serial/CommPortDriver.h"
#include "tests/machine/support/FramePeer.h"
#include "tests/machine/support/MemoLines.h"
#include "tests/machine/support/PtyPair.h"

namespace nelvo::machine {
namespace {

using Bytes = std::vector<uint8_t>;
using test::FramePeer;

class IORS232DriverTest : public testing::Test {
protected:
  IORS232DriverTest() : driver(br115200, "COM9", nullptr) {
    // The port name is resolved through a link in the application data directory, so the link must
    // exist before a test calls Connect.
    pty.LinkAs(core::AppDataDir(), "COM9");
    driver.SetmeDebug(&memo);
    driver.SetDebugEnabled(true);
    driver.SetOnIODriverError(
        [this](TIODriverBase&, const std::string& message) { errors.push_back(message); });
  }

  test::PtyPair pty;
  test::MemoLines memo;
  std::vector<std::string> errors;
  // Declared last and so destroyed first, while the memo and the error list that it reports to
  // still exist.
  TIORS232Driver driver;
};

TEST_F(IORS232DriverTest, RunCommandGoesOutFramed) {
  ASSERT_TRUE(driver.Connect());
  {
    // The reply is spelled out byte by byte, so this test does not depend on FramePeer::Frame for
    // the answer.
    FramePeer peer(pty, [&](const Bytes&) -> std::optional<Bytes> {
      return Bytes{0x24, 0x01, 0x02, 0xDC, 0x00, 0x15};
    });
    EXPECT_EQ(driver.SendRT_Cmd(220), 0);
    EXPECT_EQ(peer.Payloads(), std::vector<Bytes>{(Bytes{0xDC, 0x00})});
  }
  EXPECT_EQ(driver.DriverName(), "RS232");
  EXPECT_EQ(driver.MaxPackageSize(), 90);
}

TEST_F(IORS232DriverTest, ExactFrameOnTheLine) {
  ASSERT_TRUE(driver.Connect());
  // The driver blocks until it is answered, so the other end needs its own thread. The jthread
  // joins when the test body ends, after its expectations have run.
  std::jthread device([this] {
    const Bytes request = pty.Read(6, 1000);
    EXPECT_EQ(request, (Bytes{0x24, 0x01, 0x02, 0xDC, 0x00, 0x15}));
    pty.Write(Bytes{0x24, 0x01, 0x02, 0xDC, 0x00, 0x15});
  });
  EXPECT_EQ(driver.SendRT_Cmd(220), 0);
}

TEST_F(IORS232DriverTest, StatusReadBringsTheWholeReply) {
  ASSERT_TRUE(driver.Connect());
  std::jthread device([this] {
    // Framing adds four bytes: the payload F8 02 00 00 makes eight on the line, and its length
    // byte is 4.
    EXPECT_EQ(pty.Read(8, 1000), (Bytes{0x24, 0x01, 0x04, 0xF8, 0x02, 0x00, 0x00, 0x22}));
    Bytes status(42, 0);
    status[0] = 0xF8;
    status[1] = 0x28;
    // A mark in the last of the 42 bytes shows that the reply arrives complete: two header bytes
    // and 0x28, or 40, data bytes.
    status[41] = 0x77;
    pty.Write(FramePeer::Frame(status));
  });
  Bytes in(42);
  int received = 0;
  EXPECT_EQ(driver.SendRT_Cmd_Buf_RD(248, Bytes{0, 0}, 42, in, received), 0);
  EXPECT_EQ(received, 42);
  EXPECT_EQ(in[0], 0xF8);
  EXPECT_EQ(in[1], 0x28);
  EXPECT_EQ(in[41], 0x77);
}

TEST_F(IORS232DriverTest, TrapReplyFailsAndKeepsThePort) {
  ASSERT_TRUE(driver.Connect());
  FramePeer peer(pty, [](const Bytes& p) -> std::optional<Bytes> {
    // Code, data length and total size are what the request expects, so the text TRAP is what
    // makes it fail.
    return FramePeer::Frame({p[0], 4, 'T', 'R', 'A', 'P'});
  });
  Bytes in(6);
  int received = 0;
  EXPECT_EQ(driver.SendRT_Cmd_Buf_RD(190, {}, 6, in, received), 2);
  EXPECT_TRUE(driver.connected());
  EXPECT_TRUE(errors.empty());
}

TEST_F(IORS232DriverTest, BrokenReplyFrameIsRefusedAndThePortKept) {
  const Bytes good = FramePeer::Frame({0xDC, 0x00});
  struct Case {
    const char* name;
    size_t index;  // the byte of the good reply that is spoiled
  };
  const Case cases[] = {{"start byte", 0}, {"length byte", 2}, {"check byte", 5}};
  ASSERT_TRUE(driver.Connect());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    memo.Clear();
    Bytes spoiled = good;
    // Flipping one bit always changes the byte; the start byte 0x24, for instance, becomes 0x64.
    spoiled[c.index] ^= 0x40;
    {
      FramePeer peer(pty, [&](const Bytes&) -> std::optional<Bytes> { return spoiled; });
      EXPECT_EQ(driver.SendRT_Cmd(220), 2);
    }
    EXPECT_EQ(memo.Lines(), std::vector<std::string>{"Reply frame error"});
    EXPECT_TRUE(driver.connected());
    // A proper exchange right after the broken one shows that no leftover bytes disturb the next
    // reply.
    FramePeer peer(pty, &FramePeer::Acknowledge);
    EXPECT_EQ(driver.SendRT_Cmd(220), 0);
  }
  EXPECT_TRUE(errors.empty());
}

// In the default mode the first unanswered request already closes the port. That request returns 2
// and raises the event once; the next returns 3, writes nothing and raises no further event.
TEST_F(IORS232DriverTest, SilentPeerClosesTheLinkOnce) {
  ASSERT_TRUE(driver.Connect());
  EXPECT_EQ(driver.SendRT_Cmd(248), 2);
  EXPECT_FALSE(driver.connected());
  EXPECT_FALSE(driver.CommPortDriver1().Connected());
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{
                              "Disconnect RS232 driver",
                              "Transfer error occured more than 0 times, disconnect device"}));
  EXPECT_EQ(errors, std::vector<std::string>{"No connection to NELVO CNC controller"});

  pty.Read(64, 10);  // the unanswered request
  EXPECT_EQ(driver.SendRT_Cmd(248), 3);
  EXPECT_TRUE(pty.Read(1, 20).empty());
  EXPECT_EQ(errors.size(), 1u);
}

// One length byte holds 1 to 255 for payload and reply alike, so 0 and 256 are refused before
// anything is written.
TEST_F(IORS232DriverTest, PayloadsTheLengthByteCannotHoldAreNotSent) {
  ASSERT_TRUE(driver.Connect());
  Bytes reply(300);
  struct Case {
    const char* name;
    size_t payload;
    int expected;
  };
  const Case cases[] = {{"empty payload", 0, 2},
                        {"payload of 256", 256, 2},
                        {"nothing expected", 2, 0},
                        {"reply of 256", 2, 256}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes payload(c.payload, 0xDC);
    int length = c.expected;
    EXPECT_EQ(driver.SendReceivePacket(payload, reply, length, 1000, 1000), 0);
    EXPECT_TRUE(pty.Read(1, 20).empty());
  }
  // The two header bytes bring 254 data bytes to 256, one more than fits.
  EXPECT_EQ(driver.SendRT_Cmd_Buf(175, Bytes(254, 0)), 2);
  EXPECT_TRUE(driver.connected());
}

TEST_F(IORS232DriverTest, RawModeToleratesTenFailures) {
  // In this mode the payload goes out as it is, without a frame, and the reply is taken the same
  // way.
  driver.Mode = TIORS232Driver::md_STD;
  ASSERT_TRUE(driver.Connect());
  Bytes reply(4);
  {
    std::jthread device([this] {
      EXPECT_EQ(pty.Read(2, 1000), (Bytes{0xDC, 0x00}));
      pty.Write(Bytes{0xDC, 0x00});
    });
    int length = 2;
    EXPECT_EQ(driver.SendReceivePacket(Bytes{0xDC, 0x00}, reply, length, 1000, 1000), 1);
  }
  // Ten failures in a row leave the port open, and the eleventh, after the loop, closes it.
  for (int attempt = 1; attempt <= 10; ++attempt) {
    int length = 2;
    EXPECT_EQ(driver.SendReceivePacket(Bytes{0xDC, 0x00}, reply, length, 100, 10), 3);
  }
  EXPECT_TRUE(driver.connected());
  int length = 2;
  EXPECT_EQ(driver.SendReceivePacket(Bytes{0xDC, 0x00}, reply, length, 100, 10), 3);
  EXPECT_FALSE(driver.connected());
  const auto lines = memo.Lines();
  // Ten lines for the tolerated failures at indices 0 to 9, then two for the disconnect. The
  // eleventh failure adds no transfer error line of its own.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "RS232 transfer error");
  EXPECT_EQ(lines[10], "Disconnect RS232 driver");
  EXPECT_EQ(lines[11], "Transfer error occureed more than 11 times, disconnect device");
  EXPECT_EQ(errors, std::vector<std::string>{"No connection to NELVO CNC controller"});
}

TEST_F(IORS232DriverTest, DeviceListWithoutAListSaysSoFirst) {
  // The missing list is noticed only after the search has been logged.
  EXPECT_EQ(driver.GetDeviceList(nullptr), -1);
  EXPECT_EQ(memo.Lines(), std::vector<std::string>{"Search device list"});
}

TEST_F(IORS232DriverTest, ConnectFailsOnAPortThatIsMissing) {
  TIORS232Driver missing(br115200, "/dev/nelvo-missing", nullptr);
  EXPECT_FALSE(missing.Connect());
  EXPECT_EQ(missing.SendRT_Cmd(220), 3);
}

// Both threads send 200 requests through one driver. Mixed frames would show up as failed
// requests, dropped bytes or a payload count other than 400.
TEST_F(IORS232DriverTest, TwoThreadsNeverInterleaveTheirFrames) {
  ASSERT_TRUE(driver.Connect());
  FramePeer peer(pty, &FramePeer::Acknowledge);
  const auto run = [this](uint8_t code, int& failures) {
    for (int i = 0; i < 200; ++i) {
      failures += driver.SendRT_Cmd_Byte(code, static_cast<uint8_t>(i)) != 0;
    }
  };
  // Each thread writes its own counter, and both are read only after the inner block has joined
  // the threads, so they need no lock.
  int uiFailures = 0;
  int keepAliveFailures = 0;
  {
    std::jthread ui(run, 220, std::ref(uiFailures));
    std::jthread keepAlive(run, 248, std::ref(keepAliveFailures));
  }
  EXPECT_EQ(uiFailures, 0);
  EXPECT_EQ(keepAliveFailures, 0);
  EXPECT_EQ(peer.Payloads().size(), 400u);
  EXPECT_EQ(peer.Dropped(), 0);
}

}  // namespace
}  // namespace nelvo::machine
