/*
 * Runs TCommPortDriver against a pseudo-terminal pair: the driver opens the slave end through a
 * COMn link in a temporary directory, while the test plays the device on the other end.
 * SendReceivePacket blocks until the reply is in or a time-out ends it, so the exchange tests let
 * a second thread answer. Other tests read the outcome from return codes, from the terminal's own
 * settings or from the memo that collects the driver's messages. Port sharing is tested with
 * further drivers and with child processes. The fixture is built anew for every test, so links and
 * open ports do not carry over.
 */
#include "machine/serial/CommPortDriver.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "machine/serial/BaudRateBother.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/Exceptions.h"
#include "tests/machine/support/MemoLines.h"
#include "tests/machine/support/PtyPair.h"
#include "tests/support/PortHolderProcess.h"
#include "tests/support/TempDir.h"

namespace nelvo::machine {
namespace {

using Bytes = std::vector<uint8_t>;

class CommPortDriverTest : public testing::Test {
protected:
  CommPortDriverTest() : port(dir.str()) {
    pty.LinkAs(dir.str(), "COM7");
    port.SetComPort("COM7");
    port.SetmeDebug(&memo);
  }

  // Plays the device for one exchange: reads the request, then writes the
  // reply in the pieces given, a little apart.
  std::jthread Answer(size_t requestSize, std::vector<Bytes> pieces) {
    // The thread writes request without a lock, so a test may look at it only after the jthread
    // has been destroyed, which joins it. That is why callers keep the returned object in an inner
    // block. The pieces are moved into the closure because the thread outlives this call.
    return std::jthread([this, requestSize, pieces = std::move(pieces)] {
      request = pty.Read(requestSize, 1000);
      for (const Bytes& piece : pieces) {
        // The pause lets the driver see the pieces as separate arrivals instead of one block.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pty.Write(piece);
      }
    });
  }

  termios SlaveSettings() const {
    // The driver has its own descriptor, but both lead to the same terminal, so its settings can
    // be read here. EXPECT is used because ASSERT needs a void function; after a failure the
    // zeroed struct is returned.
    termios t{};
    EXPECT_EQ(tcgetattr(pty.slave(), &t), 0);
    return t;
  }

  // Order matters: members are destroyed in reverse, so port goes first, before the memo it was
  // given by address and before the terminal and directory it works on.
  test::TempDir dir;
  test::PtyPair pty;
  test::MemoLines memo;
  TCommPortDriver port;
  Bytes request;
};

// expected is the length asked for; reply is what the buffer must hold afterwards, and its size is
// the length the driver must report back.
struct ExchangeCase {
  const char* name;
  std::vector<Bytes> pieces;
  int expected;
  int receiveDelay;
  int result;
  Bytes reply;
};

TEST_F(CommPortDriverTest, ExchangeCollectsTheExpectedReply) {
  // The cases share one open port, so their order tests something too. Bytes 5 and 6 are left over
  // from the first case; if they were kept, the second would collect 5, 6, 1, 2, 3 instead of 1 to
  // 5. The last case gets two of four bytes and must report a length of 0, not 2: a partial reply
  // is not handed out.
  const ExchangeCase cases[] = {
      {"six bytes to a four-byte exchange", {{1, 2, 3, 4, 5, 6}}, 4, 1000, comOK, {1, 2, 3, 4}},
      {"a reply in three pieces", {{1}, {2, 3}, {4, 5}}, 5, 1000, comOK, {1, 2, 3, 4, 5}},
      {"nothing expected", {}, 0, 1000, comOK, {}},
      {"silent peer", {}, 4, 100, comERR_RECEIVEDATA_TO, {}},
      {"short reply", {{1, 2}}, 4, 100, comERR_RECEIVEDATA_TO, {}},
  };
  ASSERT_TRUE(port.Connect());
  const Bytes sent = {0x24, 0x01, 0x02, 0xDC, 0x00, 0x15};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The filler value occurs in no reply, so a byte that was counted but not stored shows up.
    Bytes buffer(64, 0xEE);
    int length = c.expected;
    {
      auto peer = Answer(sent.size(), c.pieces);
      EXPECT_EQ(port.SendReceivePacket(sent, buffer, length, 1000, c.receiveDelay), c.result);
    }
    EXPECT_EQ(request, sent);
    EXPECT_EQ(length, static_cast<int>(c.reply.size()));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + length), c.reply);
  }
}

TEST_F(CommPortDriverTest, BytesBeyondTheReplyDoNotReachTheNextExchange) {
  ASSERT_TRUE(port.Connect());
  Bytes buffer(8);
  int length = 0;
  {
    auto peer = Answer(1, {{1, 2, 3, 4, 5, 6}});
    // The expected count is passed apart from length here, so length may start at 0.
    ASSERT_EQ(port.SendReceivePacket(Bytes{0xA0}, buffer, 4, length, 1000, 1000), comOK);
  }
  {
    auto peer = Answer(1, {{9, 8}});
    // If 5 and 6 from the first reply were still queued, this exchange would succeed with them
    // instead of 9 and 8.
    ASSERT_EQ(port.SendReceivePacket(Bytes{0xA1}, buffer, 2, length, 1000, 1000), comOK);
  }
  EXPECT_EQ(request, Bytes{0xA1});
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 2), (Bytes{9, 8}));
}

TEST_F(CommPortDriverTest, OutOfRangeRequestsAreRefusedBeforeSending) {
  ASSERT_TRUE(port.Connect());
  struct Case {
    const char* name;
    size_t bufferSize;
    int expected;
    int sendDelay;
  };
  // Each row breaks a single limit. The 4096-byte buffer, for instance, has ample room for 2049
  // bytes, so that refusal can come only from the FIFO, which holds 2048.
  const Case cases[] = {
      {"send time-out above 16 bits", 64, 4, 70000},
      {"negative send time-out", 64, 4, -1},
      {"reply larger than the FIFO", 4096, 2049, 1000},
      {"reply larger than the caller's buffer", 8, 9, 1000},
      {"negative reply length", 8, -1, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes buffer(c.bufferSize);
    int length = c.expected;
    EXPECT_THROW(port.SendReceivePacket(Bytes{0xDC, 0x00}, buffer, length, c.sendDelay, 100),
                 platform::ERangeError);
    // An exception alone would not prove the order of steps; the device must also have received
    // nothing.
    EXPECT_TRUE(pty.Read(1, 20).empty());
  }
}

TEST_F(CommPortDriverTest, SendTimesOutWhileTheOutputQueueHasNoRoom) {
  // With a size of 0 even a two-byte packet never fits, so the wait for room uses up the send
  // time-out of 30 and the receive phase is not reached.
  port.SetComPortOutBufSize(0);
  ASSERT_TRUE(port.Connect());
  Bytes buffer(4);
  int length = 4;
  EXPECT_EQ(port.SendReceivePacket(Bytes{1, 2}, buffer, length, 30, 100), comERR_SENDDATA_TO);
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(pty.Read(1, 20).empty());
}

TEST_F(CommPortDriverTest, ClosedPortSendsNothing) {
  Bytes buffer(4);
  int length = 4;
  // Connect is not called in this test. A closed port shows differently from call to call: the
  // senders return an error, while OutFreeSpace still reports 65535, so free space does not tell
  // whether the port is open.
  EXPECT_EQ(port.SendReceivePacket(Bytes{1}, buffer, length, 1000, 1000), comERR_WRITEFILE);
  EXPECT_EQ(port.SendData(Bytes{1}), comERR_WRITEFILE);
  EXPECT_EQ(port.ReceivePacket(buffer, length, 10), 2);
  EXPECT_EQ(port.OutFreeSpace(), 65535);
  EXPECT_EQ(port.ClearBuf(), 0);
  port.ToggleDTR(true);
  port.FlushBuffers(true, true);
  EXPECT_TRUE(pty.Read(1, 20).empty());
}

TEST_F(CommPortDriverTest, ConnectAppliesARawLine) {
  port.SetComPortBaudRate(br115200);
  ASSERT_TRUE(port.Connect());
  const termios t = SlaveSettings();
  EXPECT_EQ(cfgetospeed(&t), B115200);
  EXPECT_EQ(cfgetispeed(&t), B115200);
  // One comparison covers four settings: 8 data bits, and no parity, second stop bit or RTS/CTS.
  EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), CS8);
  EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_iflag & (ICRNL | IXON), 0u);
  // With VMIN and VTIME both 0 a read returns at once with whatever has arrived, so waiting is
  // left to the driver's own time-outs.
  EXPECT_EQ(t.c_cc[VMIN], 0);
  EXPECT_EQ(t.c_cc[VTIME], 0);
}

// A pseudo-terminal always keeps 8 data bits and no parity, so only what it
// can hold is read back; the flags themselves are checked without a device.
TEST_F(CommPortDriverTest, SettersApplyAtOnceWhileOpen) {
  ASSERT_TRUE(port.Connect());
  port.SetComPortDataBits(db7BITS);
  port.SetComPortParity(ptMARK);
  port.SetComPortStopBits(sb2BITS);
  EXPECT_EQ(SlaveSettings().c_cflag & CSTOPB, CSTOPB);
  port.SetComPortBaudRate(br57600);
  const termios t = SlaveSettings();
  EXPECT_EQ(cfgetospeed(&t), B57600);
  port.SetComPortStopBits(sb1BITS);
  EXPECT_EQ(SlaveSettings().c_cflag & CSTOPB, 0u);
  // The 7-bit and mark settings, which this terminal does not keep, must not produce a message
  // either.
  EXPECT_EQ(memo.Lines(), std::vector<std::string>{});
}

TEST_F(CommPortDriverTest, RateWithoutAConstantIsSetOrRefusedAloud) {
  // No B constant exists for 14400, so success depends on the system. Both outcomes pass, but a
  // refusal must leave exactly this message.
  port.SetComPortBaudRate(br14400);
  if (port.Connect()) {
    EXPECT_EQ(GetOutputRate(pty.slave()), 14400u);
  } else {
    EXPECT_EQ(memo.Lines(), std::vector<std::string>{"Baud rate 14400 not supported by COM7"});
  }
}

TEST_F(CommPortDriverTest, ConnectWhenOpenKeepsThePort) {
  ASSERT_TRUE(port.Connect());
  const int handle = port.ComHandle();
  EXPECT_TRUE(port.Connect());
  // An unchanged handle shows that the second Connect did not reopen the port.
  EXPECT_EQ(port.ComHandle(), handle);
  port.Disconnect();
  EXPECT_FALSE(port.Connected());
  EXPECT_EQ(port.ComHandle(), -1);
}

TEST_F(CommPortDriverTest, PortNameChangesOnlyWhileClosed) {
  pty.LinkAs(dir.str(), "COM8");
  ASSERT_TRUE(port.Connect());
  // Renaming an open port is ignored without an exception; a caller that needs to know has to read
  // ComPort back.
  port.SetComPort("COM8");
  EXPECT_EQ(port.ComPort(), "COM7");
  port.Disconnect();
  port.SetComPort("COM8");
  EXPECT_EQ(port.ComPort(), "COM8");
  EXPECT_TRUE(port.Connect());
}

TEST_F(CommPortDriverTest, APortIsNeverShared) {
  ASSERT_TRUE(port.Connect());
  TCommPortDriver byName(dir.str());
  byName.SetComPort("COM7");
  byName.SetmeDebug(&memo);
  EXPECT_FALSE(byName.Connect());
  // This driver takes the device path instead of the link, so a guard that compared port names
  // would miss it. It has no memo, which is why two refusals leave one line.
  TCommPortDriver byPath(dir.str());
  byPath.SetComPort(pty.slaveName());
  EXPECT_FALSE(byPath.Connect());
  EXPECT_EQ(memo.Lines(), std::vector<std::string>{"COM7 is in use by another program"});

  port.Disconnect();
  EXPECT_TRUE(byName.Connect());
}

// The kernel refuses a flagged terminal to every opener but root, so a
// flag on the pseudo-terminal would outlive a killed NelvoDesk and lock an
// ordinary user out of the port until the pair is made anew.
TEST_F(CommPortDriverTest, APseudoTerminalIsHeldByTheLockAloneSoAnOrdinaryUserOpensItNext) {
  ASSERT_TRUE(port.Connect());
  // Starting at -1 keeps a value that ioctl never wrote from passing as 0.
  int flagged = -1;
  ASSERT_EQ(ioctl(pty.slave(), TIOCGEXCL, &flagged), 0);
  EXPECT_EQ(flagged, 0);
  port.Disconnect();  // the lock goes, as with a killed holder

  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root to open the terminal as another user";
  }
  ASSERT_TRUE(port.Connect());
  // With the file mode open to everyone, permissions cannot refuse the child, which leaves the
  // exclusive flag as the thing under test.
  ASSERT_EQ(chmod(pty.slaveName().c_str(), 0666), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // An ordinary user's open, while the connected port is still held.
    if (setgid(65534) != 0 || setuid(65534) != 0) {
      _exit(2);
    }
    const int fd = open(pty.slaveName().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // Exit codes: 0 opened, 1 refused with EBUSY, 2 the change of user failed, 3 another error
    // from open.
    _exit(fd >= 0 ? 0 : (errno == EBUSY ? 1 : 3));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: refused as busy by the kernel";
}

// Who else has the port decides whether it opens: a holder's lock ends with
// its process, while the exclusive flag it set stays on the pseudo-terminal.
TEST_F(CommPortDriverTest, APortHeldByAnotherProcessOpensOnlyOnceThatProcessIsGone) {
  using Holder = test::PortHolderProcess;
  struct Case {
    const char* name;
    Holder::Options holder;
    bool killed;
    bool opens;
  };
  // The second and third rows both leave the flag set; what separates them is whether the process
  // that set it still lives. In the last row a process is alive as well, but it keeps the master
  // end and does not count as a user of the port.
  const Case cases[] = {
      {"NelvoDesk or NelvoSim holding it", {.Lock = true}, false, false},
      {"a program that sets the flag only", {}, false, false},
      {"the flag of a killed holder", {.Lock = true}, true, true},
      {"the tool that pairs the ports", {.KeepMaster = true}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    memo.Clear();
    // A holder's flag survives it, so it is cleared here to keep one case from deciding the next.
    ioctl(pty.slave(), TIOCNXCL);
    Holder holder(pty.slaveName(), pty.master(), c.holder);
    if (c.killed) {
      holder.Kill();
    }
    EXPECT_EQ(port.Connect(), c.opens);
    if (!c.opens) {
      EXPECT_EQ(memo.Lines(), std::vector<std::string>{"COM7 is in use by another program"});
    }
    port.Disconnect();
  }
}

TEST_F(CommPortDriverTest, OnlyTerminalsAreOpened) {
  const auto ports = dir.path() / "ports";
  { std::ofstream(dir / "settings.txt") << "not a port"; }
  // create_symlink makes no parent directory, so ports must already exist from the fixture's
  // set-up.
  std::filesystem::create_symlink(dir / "settings.txt", ports / "COM3");
  std::filesystem::create_symlink(dir / "missing", ports / "COM4");
  struct Case {
    const char* name;
    std::string port;
  };
  const Case cases[] = {
      {"regular file", "COM3"}, {"missing device", "COM4"}, {"no port name", "LPT1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    memo.Clear();
    port.SetComPort(c.port);
    EXPECT_FALSE(port.Connect());
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(memo.Lines().size(), 1u);
  }
}

TEST_F(CommPortDriverTest, AdoptedHandleIsForgottenWithoutClosing) {
  // The duplicate belongs to the test, which can then check and close it without touching the
  // pair's own descriptor.
  const int fd = dup(pty.slave());
  port.SetComHandle(fd);
  EXPECT_TRUE(port.Connected());
  port.SetComHandle(-1);
  EXPECT_FALSE(port.Connected());
  // F_GETFD fails on a closed descriptor, so any other result proves that the driver left it open.
  EXPECT_NE(fcntl(fd, F_GETFD), -1);
  close(fd);
}

TEST_F(CommPortDriverTest, InterruptStrategyHandsArrivingBytesToTheEvent) {
  platform::ManualClock clock;
  platform::EventLoop loop(clock);
  TCommPortDriver interrupt(dir.str(), &loop);
  interrupt.SetComPort("COM7");
  Bytes received;
  interrupt.SetOnReceiveData([&](TCommPortDriver&, std::span<const uint8_t> data) {
    received.insert(received.end(), data.begin(), data.end());
  });
  ASSERT_TRUE(interrupt.Connect());
  pty.Write(Bytes{1, 2, 3});
  // Bytes take a moment to cross the pseudo-terminal; the timer polls on.
  for (int tick = 0; tick < 200 && received.size() < 3; ++tick) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    clock.Advance(50);
    loop.ProcessDue();
  }
  EXPECT_EQ(received, (Bytes{1, 2, 3}));

  interrupt.SetReceiverStratey(ptPolling);
  pty.Write(Bytes{4});
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  clock.Advance(50);
  // A result of 0 means no timer was due: polling mode has stopped it, and byte 4 is not handed to
  // the event.
  EXPECT_EQ(loop.ProcessDue(), 0);
  EXPECT_EQ(received.size(), 3u);
}

}  // namespace
}  // namespace nelvo::machine
