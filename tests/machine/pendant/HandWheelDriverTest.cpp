/*
 * Runs the hand wheel driver against a scripted peer on a pseudo terminal and checks the bytes
 * sent, the replies accepted, the return codes and the texts shown. A test usually connects, sets
 * the peer's answer for a command, calls the driver and then compares the requests the peer
 * recorded. The connection, the poll timer and the number of waiting key events outlast a single
 * call, so the order of calls within a test matters. The test at the end stands apart and covers
 * the helper that builds up memo lines.
 */
#include "machine/pendant/HandWheelDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "machine/serial/CommPortDriver.h"
#include "platform/Timer.h"
#include "tests/machine/pendant/PendantFixture.h"
#include "tests/machine/protocol/Hex.h"

namespace nelvo::machine::test {
namespace {

using protocol::test::Hex;
using protocol::test::ToHex;

using HandWheelDriverTest = PendantTest;

// GetState has to run before GetKeyBuf: its reply announces the 7 waiting events, and without a
// known event GetKeyBuf sends nothing.
TEST_F(HandWheelDriverTest, CommandsGoOutAsTheirFrames) {
  ConnectGood();
  peer.Answer(cmdSTATE, StateWith(0, 2000, 2000, 7));
  EXPECT_EQ(driver.GetState(), 0);
  ASSERT_EQ(received.size(), 1u);
  // The listener gets the whole frame: 3 bytes ahead of the command, the command and its count, 13
  // bytes of state and one check byte make 19.
  EXPECT_EQ(received[0].size(), 19u);
  driver.SetLed(2, true);
  driver.SetState(32, true);
  EXPECT_EQ(driver.GetKeyBuf(), 0);  // 7 waiting, 5 asked for
  driver.SetBuzzer(0x1234, 0x0100);

  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 5u);
  // The third byte counts from the command up to the check byte: 02 for C8 and its count 00, and
  // 04 for the LED command with its two data bytes.
  EXPECT_EQ(ToHex(requests[0]), "24 01 02 C8 00 C2");
  EXPECT_EQ(ToHex(requests[1]), "24 01 04 CD 02 02 01 24");
  // State number 32 goes out as 20 00, low byte first, followed by 01 for on.
  EXPECT_EQ(ToHex(requests[2]), "24 01 05 DA 03 20 00 01 A1");
  EXPECT_EQ(ToHex(requests[3]), "24 01 03 C9 01 05 26");
  // Cutting three bytes in front and one behind leaves command, count and data. 0x1234 and 0x0100
  // appear as 34 12 and 00 01.
  EXPECT_EQ(ToHex(Bytes(requests[4].begin() + 3, requests[4].end() - 1)), "CE 04 34 12 00 01");
}

// Repeats one exchange with a good reply and seven spoiled ones. A refused reply gives 1, no data
// and no call to the listener, yet the port stays open; of these cases only silence closes it.
TEST_F(HandWheelDriverTest, OnlyAReplyThatChecksOutIsUsed) {
  ConnectGood();
  const Bytes state = StateWith(0x00800000, 1234, 567, 0);
  struct Case {
    Form form;
    int result;
    bool connected;
  };
  const std::vector<Case> cases{
      {Form::Good, 0, true},   {Form::BadStart, 1, true}, {Form::BadLength, 1, true},
      {Form::BadCrc, 1, true}, {Form::BadCode, 1, true},  {Form::BadCount, 1, true},
      {Form::Short, 1, true},  {Form::Silent, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.form));
    // The silent case closes the port, so a case placed after it needs a fresh connection.
    if (!driver.Connected()) {
      ConnectGood();
    }
    received.clear();
    peer.Answer(cmdSTATE, state, c.form);
    // The command and count bytes are handed back ahead of the data, hence 15 bytes for 13 of
    // data. The length passed in and the length returned count the data alone.
    std::array<uint8_t, 15> in{};
    // Starting at -1 shows that the call sets the length itself, to 0 on failure.
    int length = -1;
    EXPECT_EQ(driver.SendCommand(cmdSTATE, {}, in, 13, length), c.result);
    EXPECT_EQ(driver.Connected(), c.connected);
    if (c.result == 0) {
      EXPECT_EQ(length, 13);
      EXPECT_EQ(ToHex(Bytes(in.begin(), in.begin() + 2)), "C8 0D");
      EXPECT_EQ(Bytes(in.begin() + 2, in.end()), state);
      ASSERT_EQ(received.size(), 1u);
      EXPECT_EQ(received[0], nelvo::test::PendantPeer::Reply(cmdSTATE, state, Form::Good));
    } else {
      EXPECT_EQ(length, 0);
      EXPECT_TRUE(received.empty());
    }
  }
}

// An acknowledgement without data is a 6-byte frame. The lock flag follows the pendant's
// confirmation, so after the cut-off reply the wheel still counts as locked, and repeating the
// call succeeds once the answer is complete.
TEST_F(HandWheelDriverTest, AShortAcknowledgementFailsOnlyItsCommand) {
  ConnectGood();
  peer.Answer(cmdSETWHEELLOCK, Form::Short);  // 5 bytes of the 6
  EXPECT_EQ(driver.UnlockWheel(), 1);
  EXPECT_TRUE(driver.Locked());
  EXPECT_TRUE(driver.Connected());
  peer.Answer(cmdSETWHEELLOCK, Form::Good);
  EXPECT_EQ(driver.UnlockWheel(), 0);
  EXPECT_FALSE(driver.Locked());
}

// Descriptor exchanges treat silence differently from a state request: they return 2 and leave the
// port open.
TEST_F(HandWheelDriverTest, ASlowExchangeNeverClosesTheConnection) {
  ConnectGood();
  TNHWAxisDescriptor held;
  held.vI = 11667;
  // Starts as a copy of a recognisable record, so that a failed read writing into its output would
  // show.
  TNHWAxisDescriptor descriptor = held;
  peer.Answer(cmdGET_AXIS_DESCRIPTOR, Form::Silent);
  EXPECT_EQ(driver.GetAxisDescriptor(1, rwEEPROM, descriptor), 2);
  EXPECT_EQ(descriptor, held);
  EXPECT_TRUE(driver.Connected());
  peer.Answer(cmdSET_WHEEL_DESCRIPTOR, Form::Silent);
  EXPECT_EQ(driver.SetWheelDescriptor(rwRAM, {}), 2);
  EXPECT_TRUE(driver.Connected());

  // A good reply: status, axis, descriptor.
  TNHWAxisDescriptor sent;
  sent.JoggMultiplyer = {1, 2, 4, 40};
  sent.aII = -700000;
  sent.Resolution = 400;
  Bytes reply{3, 1};
  const auto packed = sent.pack();
  reply.insert(reply.end(), packed.begin(), packed.end());
  peer.Answer(cmdGET_AXIS_DESCRIPTOR, reply);
  // The status byte 3 comes back as the return value, and the record is filled in although the
  // status is not 0.
  EXPECT_EQ(driver.GetAxisDescriptor(1, rwEEPROM, descriptor), 3);
  EXPECT_EQ(descriptor, sent);
  const Bytes request = peer.Requests().back();
  // After the command and count come the memory, 01 for the EEPROM, and then the axis.
  EXPECT_EQ(ToHex(Bytes(request.begin() + 3, request.end() - 1)), "D0 02 01 01");
}

// Failure codes differ between the calls: -1 for the state and lock commands, 2 for axis
// descriptors and 1 for the hardware version. A caller cannot test them all against one value.
TEST_F(HandWheelDriverTest, AClosedPortSendsNothing) {
  std::array<uint8_t, 15> in{};
  int length = -1;
  EXPECT_EQ(driver.SendCommand(cmdSTATE, {}, in, 13, length), -1);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(driver.GetState(), -1);
  EXPECT_EQ(driver.GetKeyBuf(), 0);  // no events waiting: no exchange at all
  EXPECT_EQ(driver.LockWheel(), -1);
  EXPECT_EQ(driver.SetState(32, true), -1);
  TNHWAxisDescriptor descriptor;
  EXPECT_EQ(driver.GetAxisDescriptor(0, rwRAM, descriptor), 2);
  EXPECT_EQ(driver.SetAxisDescriptor(0, rwRAM, descriptor), 2);
  EXPECT_EQ(driver.GetHardwareVersion(), 1);
  driver.SetLed(2, true);
  // Reads the line directly too, so that bytes which never became a request in the peer's list
  // would be noticed.
  EXPECT_TRUE(pty.Read(1, 50).empty());
  EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(HandWheelDriverTest, TextsAreReadWithinTheirWidth) {
  ConnectGood();
  // The field is 38 bytes wide. A shorter text ends at its first zero byte; one that fills the
  // field has no terminator, so the reader must stop at the width.
  Bytes firmware(38, 0);
  std::copy_n("NHW 2.10.7", 10, firmware.begin());
  peer.Answer(cmdGET_FIRMWARE_VER, firmware);
  peer.Answer(cmdCOMPILATION, Bytes(38, 'x'));
  // One call fetches both texts, the firmware version and the compilation date.
  driver.GetFirmwareVersion();
  EXPECT_EQ(driver.FirmwareVersion(), "NHW 2.10.7");
  EXPECT_EQ(driver.CompilationDate(), std::string(38, 'x'));
  // A failed read keeps what was there.
  peer.Answer(cmdCOMPILATION, Form::BadCrc);
  driver.GetFirmwareVersion();
  EXPECT_EQ(driver.CompilationDate(), std::string(38, 'x'));
  // Disconnecting forgets both.
  driver.DisConnect();
  EXPECT_EQ(driver.FirmwareVersion(), "");
  EXPECT_EQ(driver.CompilationDate(), "");
}

TEST_F(HandWheelDriverTest, WheelRecordsComeOutOfTheirReplies) {
  ConnectGood();
  // A status byte comes first, then four 16-bit values, low byte first: 00 02 is 512, 78 00 is
  // 120, 79 00 is 121 and 01 02 is 513.
  peer.Answer(cmdGET_WHEEL_DESCRIPTOR, Hex("00 00 02 78 00 79 00 01 02"));
  TNHWWheelDescriptor wheel;
  EXPECT_EQ(driver.GetWheelDescriptor(rwEEPROM, wheel), 0);
  EXPECT_EQ(wheel, (TNHWWheelDescriptor{512, 120, 121, 513}));
  // This reply has no status byte: FE FF FF FF is a signed 32-bit value, low byte first.
  peer.Answer(cmdGET_WHEEL_PARAMS, Hex("FE FF FF FF"));
  EXPECT_EQ(driver.GetWheelParams(), 0);
  EXPECT_EQ(driver.WheelParams().Position, -2);
  peer.Answer(cmdSET_AXIS_DESCRIPTOR, Hex("05"));
  EXPECT_EQ(driver.SetAxisDescriptor(2, rwEEPROM, {}), 5);
  const Bytes request = peer.Requests().back();
  // The 42 data bytes (2A) are the memory, the axis and a 40-byte descriptor. With 5 bytes before
  // them and the check byte that makes 48.
  ASSERT_EQ(request.size(), 48u);
  EXPECT_EQ(ToHex(Bytes(request.begin() + 3, request.begin() + 7)), "CF 2A 01 02");
}

// Each attempt adds a dot to the memo line, but just two requests arrive, since an attempt on a
// closed port sends nothing.
TEST_F(HandWheelDriverTest, ConnectGivesUpAfterFourSilentAttempts) {
  peer.AnswerOthers(Form::Silent);
  memo.addLine("Handwheel");
  EXPECT_EQ(driver.Connect(), -1);
  EXPECT_EQ(LastLine(), "Handwheel....fail");
  EXPECT_FALSE(driver.Connected());
  EXPECT_FALSE(driver.Timer().Enabled());
  EXPECT_EQ(driver.HardwareVersion(), "?.?");
  // The first attempt of each pair loses the port; the second finds it closed.
  EXPECT_EQ(peer.Commands(), (std::vector<uint8_t>{cmdGET_HARDWARRE_VER, cmdGET_HARDWARRE_VER}));
}

// Success at the first attempt adds no dot. After the version has been read, the driver switches
// on LED 2 and state 32, and it leaves the poll timer running at 10 ms.
TEST_F(HandWheelDriverTest, ConnectShowsTheConnectionAndStartsThePoll) {
  EXPECT_EQ(driver.HardwareVersion(), "0.0");
  peer.Answer(cmdGET_HARDWARRE_VER, Bytes{'1', '.', '2'});
  memo.addLine("Handwheel");
  EXPECT_EQ(driver.Connect(), 0);
  EXPECT_EQ(driver.HardwareVersion(), "1.2");
  EXPECT_EQ(driver.FreeCPU(), "XXX");
  EXPECT_EQ(LastLine(), "Handwheelsuccess");
  EXPECT_TRUE(driver.Timer().Enabled());
  EXPECT_EQ(driver.Timer().Interval(), 10u);
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(ToHex(requests[0]), ToHex(BuildPendantRequest(cmdGET_HARDWARRE_VER, {})));
  EXPECT_EQ(ToHex(requests[1]), "24 01 04 CD 02 02 01 24");
  EXPECT_EQ(ToHex(requests[2]), "24 01 05 DA 03 20 00 01 A1");
}

TEST_F(HandWheelDriverTest, ConnectRetriesAfterARefusedReply) {
  // A damaged reply keeps the port, so the second attempt is a real one.
  peer.Answer(cmdGET_HARDWARRE_VER, Bytes{'1', '.', '2'}, Form::BadCrc);
  memo.addLine("Handwheel");
  EXPECT_EQ(driver.Connect(), -1);
  EXPECT_EQ(LastLine(), "Handwheel....fail");
  EXPECT_EQ(peer.Commands(), std::vector<uint8_t>(4, cmdGET_HARDWARRE_VER));
}

// Opening a port that another driver holds gives 1, which sets it apart from the -1 for a pendant
// without a usable answer.
TEST_F(HandWheelDriverTest, APortHeldElsewhereDoesNotOpen) {
  TCommPortDriver other(core::AppDataDir());
  other.SetComPort("COM5");
  ASSERT_TRUE(other.Connect());
  EXPECT_EQ(driver.Connect(), 1);
  EXPECT_FALSE(driver.Connected());
  ASSERT_FALSE(memo.Lines().empty());
  EXPECT_FALSE(LastLine().empty());
  EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(HandWheelDriverTest, SetComReopensAnOpenPortOnTheNewName) {
  EXPECT_EQ(driver.ComPort(), "COM5");
  ConnectGood();
  nelvo::test::PtyPair second;
  second.LinkAs(core::AppDataDir(), "COM6");
  // A separate peer on the second line shows which port the LED command reaches.
  nelvo::test::PendantPeer secondPeer(second);
  EXPECT_EQ(driver.SetCom("COM6"), 0);
  EXPECT_TRUE(driver.Connected());
  EXPECT_EQ(driver.ComPort(), "COM6");
  driver.SetLed(2, false);
  // The LED command stands alone: reopening under a new name does not repeat the version exchange
  // that Connect makes.
  EXPECT_EQ(secondPeer.Commands(), std::vector<uint8_t>{cmdSET_LED});
  EXPECT_TRUE(driver.Connected());
  EXPECT_TRUE(peer.Requests().empty());

  // Not a terminal: the reopen fails and says so.
  const std::string plain = core::AppDataDir() + "plain.txt";
  std::ofstream(plain) << "not a port";
  // Removing a link that does not exist is no error, whereas create_symlink throws if the name is
  // taken.
  std::filesystem::remove(core::AppDataDir() + "ports/COM7");
  std::filesystem::create_symlink(plain, core::AppDataDir() + "ports/COM7");
  EXPECT_EQ(driver.SetCom("COM7"), 1);
  EXPECT_FALSE(driver.Connected());
  // Emptied so that the line checked next comes from SetRTS and not from the failed reopening.
  memo.Clear();
  driver.SetRTS(true);
  EXPECT_EQ(LastLine(), "no connection to NELVO Handwheel");
  // A closed port only takes the name.
  EXPECT_EQ(driver.SetCom("COM5"), 0);
  EXPECT_FALSE(driver.Connected());
  EXPECT_EQ(driver.ComPort(), "COM5");
}

// A mode lights at most one LED: 0 lights 3, 1 lights 5, 2 lights 4, and 3 turns all three off,
// while 7 sends nothing. The cursor keys go back to idle in each case, even for 7, so a press
// begun in the old mode is dropped.
TEST_F(HandWheelDriverTest, JogModeShowsTheStepOnLedsThreeToFive) {
  ConnectGood();
  driver.CursorKey()[1].TriggerState = ctHeld;
  EXPECT_EQ(driver.SetJogMode(2), 0);
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(ToHex(requests[0]), "24 01 04 CD 02 03 00 BE");
  EXPECT_EQ(ToHex(requests[1]), "24 01 04 CD 02 04 01 8E");
  EXPECT_EQ(ToHex(requests[2]), "24 01 04 CD 02 05 00 14");
  EXPECT_EQ(driver.CursorKey()[1].TriggerState, ctIdle);

  struct Case {
    uint8_t mode;
    const char* leds;  // states of LEDs 3, 4, 5
  };
  for (const Case c : {Case{0, "100"}, Case{1, "001"}, Case{3, "000"}, Case{7, ""}}) {
    peer.Clear();
    driver.CursorKey()[3].TriggerState = ctPressed;
    driver.SetJogMode(c.mode);
    std::string leds;
    for (const Bytes& r : peer.Requests()) {
      // Byte 6 of an LED frame is the on or off state, after the LED number in byte 5.
      leds += static_cast<char>('0' + r[6]);
    }
    EXPECT_EQ(leds, c.leds) << int{c.mode};
    EXPECT_EQ(driver.CursorKey()[3].TriggerState, ctIdle);
  }
}

TEST_F(HandWheelDriverTest, AxisDescriptorsAreReadWithThePollPaused) {
  ConnectGood();
  ASSERT_TRUE(driver.Timer().Enabled());
  const uint64_t before = clock.TickCount();
  EXPECT_EQ(driver.GetAxisDescriptors(), 0);
  EXPECT_EQ(clock.TickCount() - before, 800u);  // 200 ms after each read
  EXPECT_TRUE(driver.Timer().Enabled());
  // Only descriptor requests arrive; in 800 ms a running poll would have asked for the state as
  // well.
  EXPECT_EQ(peer.Commands(), std::vector<uint8_t>(4, cmdGET_AXIS_DESCRIPTOR));

  peer.Clear();
  peer.Answer(cmdGET_AXIS_DESCRIPTOR, Form::BadCrc);
  EXPECT_EQ(driver.GetAxisDescriptors(), 1);
  EXPECT_EQ(peer.Requests().size(), 1u);  // the first failure ends the read
  // The poll must resume after a failed read too, or the pendant's keys would go unread.
  EXPECT_TRUE(driver.Timer().Enabled());
}

}  // namespace
}  // namespace nelvo::machine::test

namespace nelvo::machine {
namespace {

// A null sink is accepted and ignored. On an empty memo the text begins the first line, and later
// texts are appended to it.
TEST(MemoAddStrTest, ContinuesTheLastLineOrStartsTheFirst) {
  pendant::MemoAddStr(nullptr, "nothing");
  nelvo::test::MemoLines memo;
  pendant::MemoAddStr(&memo, "Handwheel");
  pendant::MemoAddStr(&memo, ".");
  EXPECT_EQ(memo.Lines(), std::vector<std::string>{"Handwheel."});

  // A sink that cannot continue a line shows the text as a line of its own.
  struct Plain : platform::TMemoSink {
    std::vector<std::string> lines;
    void addLine(const std::string& line) override { lines.push_back(line); }
  } plain;
  pendant::MemoAddStr(&plain, "Handwheel");
  pendant::MemoAddStr(&plain, "fail");
  EXPECT_EQ(plain.lines, (std::vector<std::string>{"Handwheel", "fail"}));
}

}  // namespace
}  // namespace nelvo::machine
