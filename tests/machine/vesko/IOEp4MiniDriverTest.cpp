/*
 * Runs the serial transport against a pseudo terminal that plays the board. A request goes out as
 * 0x24, 0x01, the command, a length byte and the data, and the call then blocks until its reply is
 * complete or the time-out ends it. Because of that blocking, the board side runs on a second
 * thread. The remaining tests cover requests that must leave the line silent and the rules for
 * changing the port name while the link is open or closed.
 */
#include "machine/vesko/IOEp4MiniDriver.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <thread>

#include "core/AppDataDir.h"
#include "machine/serial/CommPortDriver.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "tests/machine/support/PtyPair.h"

namespace nelvo::machine {
namespace {

using Bytes = std::vector<uint8_t>;

// The board's end of the link: the test reads the exact bytes the transport
// wrote and writes the reply it scripts.
class IOEp4MiniDriverTest : public testing::Test {
protected:
  IOEp4MiniDriverTest() {
    pty.LinkAs(core::AppDataDir(), "COM15");
    driver.SetTimeouts(1000, 200);
  }

  // Runs the transaction while the board reads n bytes and answers reply.
  template <typename F>
  Bytes Exchange(F&& transaction, size_t n, const Bytes& reply) {
    // Declared before the thread that fills it, so it outlives that thread even when the
    // transaction throws and the jthread joins during unwinding.
    Bytes request;
    std::jthread board([&] {
      request = pty.Read(n, 1000);
      if (!reply.empty()) {
        pty.Write(reply);
      }
    });
    transaction();
    // The join makes the bytes written by the other thread visible here, so the return must come
    // after it.
    board.join();
    return request;
  }

  // Declared before the driver, so the driver is destroyed first and the terminal is still there
  // while it closes.
  test::PtyPair pty;
  TIOEp4MiniDriver driver;
};

TEST_F(IOEp4MiniDriverTest, StartsClosedOnTheDefaultPortAt3000000Baud) {
  EXPECT_FALSE(driver.connected());
  EXPECT_EQ(driver.ComPortName(), "\\\\.\\COM15");
  EXPECT_EQ(driver.ManufacturerName(), "Cypress");
  EXPECT_EQ(driver.ProductName(), "NELVO EP4CMINI V1.0");
  EXPECT_EQ(driver.MaxSQBlockSize(), 128);
  ASSERT_TRUE(driver.Connect());
  termios line{};
  // Both ends of a pseudo terminal share one set of line settings, so the speed the driver chose
  // can be read from the slave side.
  ASSERT_EQ(tcgetattr(pty.slave(), &line), 0);
  EXPECT_EQ(cfgetospeed(&line), B3000000);
}

TEST_F(IOEp4MiniDriverTest, FramesGoOutAsTheyAreWithoutCheckByte) {
  ASSERT_TRUE(driver.Connect());
  const Bytes ack{0x95, 0, 0, 0};
  // Starts at a value no successful call returns, so a later 0 proves that the transaction ran and
  // assigned it.
  int result = -7;
  EXPECT_EQ(Exchange([&] { result = driver.SendRT_CmdSY(0x8C, 0, {}); }, 4, ack),
            (Bytes{0x24, 0x01, 0x8C, 0x00}));
  EXPECT_EQ(result, 0);

  Bytes packet(32);
  for (size_t i = 0; i < packet.size(); ++i) {
    packet[i] = static_cast<uint8_t>(i + 1);
  }
  // The outer length 0x22 is 34: the two inner bytes, command 1 and length 0x20, plus 32 data
  // bytes. With the four leading bytes the frame has 38.
  Bytes expected{0x24, 0x01, 0x01, 0x22, 0x01, 0x20};
  expected.insert(expected.end(), packet.begin(), packet.end());
  EXPECT_EQ(Exchange([&] { result = driver.SendSQ_Cmd(1, 32, packet); }, 38, ack), expected);
  EXPECT_EQ(result, 0);
  // SendSQBuf puts 01 and the data length before the data itself, so two bytes of data become a
  // frame of eight.
  EXPECT_EQ(Exchange(
                [&] {
                  result = driver.SendSQBuf(2, Bytes{7, 8});
                },
                8, ack),
            (Bytes{0x24, 0x01, 0x01, 0x04, 0x01, 0x02, 7, 8}));
  EXPECT_EQ(result, 0);
}

TEST_F(IOEp4MiniDriverTest, ReadingFormsCopyTheWholeReply) {
  ASSERT_TRUE(driver.Connect());
  Bytes in(6, 0xEE);
  int result = -7;
  // This block already holds its own command and length bytes, and SendSQBuf_RD sends it without
  // adding another pair.
  const Bytes block{0x04, 0x02, 0x09, 0x00};
  EXPECT_EQ(Exchange([&] { result = driver.SendSQBuf_RD(4, block, 6, in); }, 8,
                     Bytes{1, 4, 0x10, 0x20, 0, 0}),
            (Bytes{0x24, 0x01, 0x01, 0x04, 0x04, 0x02, 0x09, 0x00}));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(in, (Bytes{1, 4, 0x10, 0x20, 0, 0}));

  EXPECT_EQ(Exchange(
                [&] {
                  result = driver.SendRT_CmdSY_RD(0x8A, 2, Bytes{1, 0}, 3, in);
                },
                6, Bytes{0x8A, 9, 9}),
            (Bytes{0x24, 0x01, 0x8A, 0x02, 0x01, 0x00}));
  EXPECT_EQ(result, 0);
  // Three bytes were asked for, so the rest of the buffer still shows the previous reply.
  EXPECT_EQ(in, (Bytes{0x8A, 9, 9, 0x20, 0, 0}));

  EXPECT_EQ(Exchange([&] { result = driver.SendSQBuf_RD(6, in); }, 4, Bytes{1, 4, 0, 0, 0, 0}),
            (Bytes{0x24, 0x01, 0x01, 0x00}));
  EXPECT_EQ(result, 0);
}

TEST_F(IOEp4MiniDriverTest, AShortReplyFailsAfterTheTimeOutAndKeepsTheBuffer) {
  ASSERT_TRUE(driver.Connect());
  Bytes in(6, 0xEE);
  int result = 0;
  // Three of six bytes arrive. The partial reply must not reach the caller's buffer, and the
  // reading form reports -1 where the plain form returns the time-out code.
  Exchange([&] { result = driver.SendRT_CmdSY_RD(0x8C, 0, {}, 6, in); }, 4, Bytes{0x8C, 1, 2});
  EXPECT_EQ(result, -1);
  EXPECT_EQ(in, Bytes(6, 0xEE));
  Exchange([&] { result = driver.SendRT_CmdSY(0x83, 0, {}); }, 4, Bytes{0x83});
  EXPECT_EQ(result, comERR_RECEIVEDATA_TO);
}

TEST_F(IOEp4MiniDriverTest, RefusedRequestsSendNothing) {
  ASSERT_TRUE(driver.Connect());
  Bytes in(6, 0xEE);
  EXPECT_EQ(driver.SendSQBuf_RD(1025, Bytes(1025), 6, in), -5);
  // The inner command and length bytes count too: 254 + 2 is 256, one more than the length byte
  // can hold.
  EXPECT_THROW(driver.SendSQ_Cmd(1, 254, Bytes(254)), platform::ERangeError);
  EXPECT_THROW(driver.SendRT_CmdSY(0x83, 256, Bytes(256)), platform::ERangeError);
  EXPECT_THROW(driver.SendRT_CmdSY(0x83, 4, Bytes(3)), platform::ERangeError);
  // Seven bytes are wanted but the buffer has room for six, so the call throws before anything is
  // sent.
  EXPECT_THROW(driver.SendRT_CmdSY_RD(0x8C, 0, {}, 7, in), platform::ERangeError);
  // The base's requests have no exchange on this link.
  EXPECT_EQ(driver.SendRT_Cmd(220), 2);
  EXPECT_EQ(driver.SendRT_Cmd_Word(205, 1500), 2);
  int len = 5;
  EXPECT_EQ(driver.ReadRTBuf(in, 6, len), -999);
  EXPECT_EQ(driver.ReadSQBuf(in, 6, len), -999);
  EXPECT_EQ(len, 5);
  EXPECT_EQ(driver.ClearInputBuffers(), 0);
  // One read after all the refused calls is enough, since any byte they had sent would still be
  // waiting here.
  EXPECT_TRUE(pty.Read(1, 50).empty());
  EXPECT_EQ(in, Bytes(6, 0xEE));
}

TEST_F(IOEp4MiniDriverTest, AClosedPortSendsNothing) {
  Bytes in(6, 0xEE);
  EXPECT_EQ(driver.SendRT_CmdSY(0x83, 0, {}), comERR_WRITEFILE);
  EXPECT_EQ(driver.SendSQ_Cmd(1, 0, {}), comERR_WRITEFILE);
  EXPECT_EQ(driver.SendRT_CmdSY_RD(0x8C, 0, {}, 6, in), -1);
  EXPECT_EQ(driver.SendSQBuf_RD(0, {}, 6, in), -1);
  EXPECT_EQ(in, Bytes(6, 0xEE));
  ASSERT_TRUE(driver.Connect());
  driver.Disconnect();
  EXPECT_FALSE(driver.connected());
  EXPECT_EQ(driver.SendRT_CmdSY(0x83, 0, {}), comERR_WRITEFILE);
  EXPECT_TRUE(pty.Read(1, 50).empty());
}

TEST_F(IOEp4MiniDriverTest, SetComPortReopensOnlyAnOpenPort) {
  test::PtyPair other;
  other.LinkAs(core::AppDataDir(), "COM16");
  // On a closed port only the name changes; nothing is opened until Connect.
  driver.SetComPort("COM16");
  EXPECT_FALSE(driver.connected());
  EXPECT_EQ(driver.ComPortName(), "COM16");
  ASSERT_TRUE(driver.Connect());
  driver.SetComPort("COM15");
  EXPECT_TRUE(driver.connected());
  EXPECT_EQ(driver.CommPort().ComPort(), "COM15");
  int result = -7;
  // The exchange runs on the COM15 terminal, which shows that the open link really moved there and
  // not just its name.
  EXPECT_EQ(Exchange([&] { result = driver.SendRT_CmdSY(0x83, 0, {}); }, 4, Bytes{0x83, 0, 0, 0}),
            (Bytes{0x24, 0x01, 0x83, 0x00}));
  EXPECT_EQ(result, 0);
}

TEST_F(IOEp4MiniDriverTest, TheSettingsKeepThePortName) {
  platform::IniFile ini;
  driver.SetComPort("COM3");
  // Settings without a port name bring back the default instead of keeping COM3.
  EXPECT_EQ(driver.ReadIni(ini), 0);
  EXPECT_EQ(driver.ComPortName(), "\\\\.\\COM15");
  ini.WriteString("uIOEp4MiniDriver", "ComPortName", "COM7");
  driver.ReadIni(ini);
  EXPECT_EQ(driver.ComPortName(), "COM7");
  EXPECT_EQ(driver.CommPort().ComPort(), "COM7");
  platform::IniFile out;
  EXPECT_EQ(driver.WriteIni(out), 0);
  EXPECT_EQ(out.ReadString("uIOEp4MiniDriver", "ComPortName", ""), "COM7");
}

TEST_F(IOEp4MiniDriverTest, ANameReadWhileOpenTakesEffectAtTheNextConnect) {
  ASSERT_TRUE(driver.Connect());
  platform::IniFile ini;
  ini.WriteString("uIOEp4MiniDriver", "ComPortName", "COM17");
  driver.ReadIni(ini);
  // ReadIni stores the new name without touching the open port, unlike SetComPort, which reopens
  // it.
  EXPECT_TRUE(driver.connected());
  driver.Disconnect();
  EXPECT_FALSE(driver.Connect());  // no COM17 here
}

}  // namespace
}  // namespace nelvo::machine
