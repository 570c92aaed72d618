/*
 * Drives TIOLpcUsbDriver through connecting, exchanging and closing, with FakeUsbLibrary in place
 * of the device. Connect has to find the board by its ids and manufacturer text, then set the
 * configuration and claim the interface, and a failure on the way must leave no handle open. An
 * exchange is one bulk write followed by one bulk read. The tests tell failures that close the
 * link, such as a short write or a failed read, from those that keep it, such as a short reply.
 * Return codes, the shared call record, the memo lines and the error events serve as evidence.
 */
#include "machine/transport/IOLpcUsbDriver.h"

#include <gtest/gtest.h>

#include "tests/machine/support/MemoLines.h"
#include "tests/machine/transport/FakeUsbLibrary.h"

namespace nelvo::machine {
namespace {

using Bytes = std::vector<uint8_t>;
using Calls = std::vector<std::string>;

// The board is real hardware; these tests drive the transport's logic
// through a stand-in library.
class IOLpcUsbDriverTest : public testing::Test {
protected:
  IOLpcUsbDriverTest()
      : state(std::make_shared<test::FakeUsbState>()),
        driver(std::make_unique<TIOLpcUsbDriver>(&memo,
                                                 std::make_unique<test::FakeUsbLibrary>(state))) {
    // One device with the default values, which are those of a matching board, so a plain Connect
    // succeeds.
    state->devices.push_back({});
    driver->SetDebugEnabled(true);
    driver->SetOnIODriverError(
        [this](TIODriverBase&, const std::string& message) { errors.push_back(message); });
  }

  // Calls the transport directly, below the request layer, to expose its own return codes. The
  // length goes in as the number of reply bytes wanted and comes back as the number received.
  int Exchange(const Bytes& payload, int& length) {
    Bytes reply(64);
    return driver->SendReceivePacket(payload, reply, length, 1000, 1000);
  }

  // Memo and state come before driver because the driver's construction uses both.
  test::MemoLines memo;
  std::shared_ptr<test::FakeUsbState> state;
  std::unique_ptr<TIOLpcUsbDriver> driver;
  std::vector<std::string> errors;
};

TEST_F(IOLpcUsbDriverTest, BoardIsClaimedOnConnect) {
  // The first device has a different vendor id. The calls show "open 2" and no "open 1", so the
  // ids are compared before a device is opened.
  state->devices.insert(state->devices.begin(), {0x1234, 4, "Korlin", std::nullopt});
  EXPECT_TRUE(driver->Connect());
  EXPECT_EQ(state->calls, (Calls{"init", "open 2", "set_configuration 1", "claim_interface 0"}));
  EXPECT_EQ(driver->MaxPackageSize(), 64);
  EXPECT_TRUE(memo.Lines().empty());
}

// The manufacturer text must match exactly, case included, and is judged by the length the library
// returns. "Korlin2" with a length of 6 is read as "Korlin" and accepted. A length of 1000 for a
// text of 300 characters, or a negative one, must end in a plain refusal.
TEST_F(IOLpcUsbDriverTest, OnlyTheKorlinBoardIsTaken) {
  struct Case {
    const char* name;
    std::string manufacturer;
    std::optional<int> reportedLength;
    bool found;
  };
  const Case cases[] = {
      {"exact", "Korlin", std::nullopt, true},
      {"other case", "korlin", std::nullopt, false},
      {"longer", "Korlin2", std::nullopt, false},
      {"cut to the length returned", "Korlin2", 6, true},
      {"text without an end", std::string(300, 'K'), 1000, false},
      {"string refused", "Korlin", -3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state->devices = {{0xFFFF, 4, c.manufacturer, c.reportedLength}};
    state->calls.clear();
    memo.Clear();
    EXPECT_EQ(driver->Connect(), c.found);
    // A board turned down for its text has already been opened, so it must be closed again.
    EXPECT_EQ(state->openHandles, c.found ? 1 : 0);
    if (!c.found) {
      EXPECT_EQ(memo.Lines(), std::vector<std::string>{
                                  "Device not found, check connection to NELVO Controller board"});
    }
    // Ends the connection before the next row replaces the devices, since the handle points into
    // that vector.
    driver->Disconnect();
  }
}

TEST_F(IOLpcUsbDriverTest, RefusedSetupLeavesTheBoardClosed) {
  struct Case {
    const char* name;
    int configuration;
    int claim;
  };
  // The second row lets the configuration pass, so that the claim is the step that fails.
  for (const Case& c : {Case{"configuration", -1, 0}, Case{"interface", 0, -16}}) {
    SCOPED_TRACE(c.name);
    state->setConfiguration = c.configuration;
    state->claimInterface = c.claim;
    memo.Clear();
    EXPECT_FALSE(driver->Connect());
    EXPECT_EQ(state->openHandles, 0);
    EXPECT_EQ(memo.Lines(), std::vector<std::string>{"Usb error: fake failure"});
  }
}

// The limit is one byte below the packet size: 64 bytes are refused before the library is called,
// and 63 go through.
TEST_F(IOLpcUsbDriverTest, PayloadMustBeShorterThanTheEndpoint) {
  ASSERT_TRUE(driver->Connect());
  int length = 2;
  EXPECT_EQ(Exchange(Bytes(64, 0xDC), length), -1);
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(state->lastWrite.empty());

  state->reply = Bytes{0xDC, 0};
  // The refused call set the length to 0, so it has to be filled in again.
  length = 2;
  EXPECT_EQ(Exchange(Bytes(63, 0xDC), length), 1);
  EXPECT_EQ(state->lastWrite.size(), 63u);
  EXPECT_EQ(state->calls.back(), "bulk_read 130 2");
  EXPECT_EQ(state->calls.at(state->calls.size() - 2), "bulk_write 5 63");
}

TEST_F(IOLpcUsbDriverTest, RequestsTravelAsBarePayloads) {
  ASSERT_TRUE(driver->Connect());
  state->reply = Bytes{0xDC, 0};
  EXPECT_EQ(driver->SendRT_Cmd(220), 0);
  // Only code and length reach the endpoint, without the start, length and check bytes that the
  // serial driver adds.
  EXPECT_EQ(state->lastWrite, (Bytes{0xDC, 0x00}));
  EXPECT_GT(driver->LastRequest(), 0u);
}

TEST_F(IOLpcUsbDriverTest, ShortWriteClosesTheLink) {
  ASSERT_TRUE(driver->Connect());
  // One of two bytes accepted counts as a failed send, although the library reported no error.
  state->written = 1;
  int length = 2;
  EXPECT_EQ(Exchange(Bytes{0xDC, 0}, length), 3);
  EXPECT_EQ(length, 0);
  EXPECT_FALSE(driver->connected());
  EXPECT_EQ(state->openHandles, 0);
  EXPECT_EQ(errors, std::vector<std::string>{"LPC USB data send error fake failure"});
}

// With no reply scripted the read fails, and the board is reset before it is closed. The next
// exchange fails for want of a handle, and a new Connect makes the link usable again.
TEST_F(IOLpcUsbDriverTest, FailedReadResetsAndClosesTheBoard) {
  ASSERT_TRUE(driver->Connect());
  state->calls.clear();
  int length = 2;
  EXPECT_EQ(Exchange(Bytes{0xDC, 0}, length), -1);
  EXPECT_EQ(state->calls, (Calls{"bulk_write 5 2", "bulk_read 130 2", "reset", "close"}));
  EXPECT_FALSE(driver->connected());
  EXPECT_EQ(errors, std::vector<std::string>{"LPC USB data receive error fake failure"});
  EXPECT_EQ(Exchange(Bytes{0xDC, 0}, length), -1);

  state->reply = Bytes{0xDC, 0};
  EXPECT_TRUE(driver->Connect());
  length = 2;
  EXPECT_EQ(Exchange(Bytes{0xDC, 0}, length), 1);
}

// Three of six bytes give a failure, yet the length tells how many came and the link stays open.
TEST_F(IOLpcUsbDriverTest, ShortReplyIsNoReply) {
  ASSERT_TRUE(driver->Connect());
  state->reply = Bytes{248, 4, 1};
  int length = 6;
  EXPECT_EQ(Exchange(Bytes{248, 0}, length), -1);
  EXPECT_EQ(length, 3);
  EXPECT_TRUE(driver->connected());
}

TEST_F(IOLpcUsbDriverTest, LibraryFaultIsAFailure) {
  ASSERT_TRUE(driver->Connect());
  state->throws = true;
  int length = 2;
  EXPECT_EQ(Exchange(Bytes{0xDC, 0}, length), -1);
  // The result is 2 and not 3, so the link still counted as connected after the exception from the
  // line above.
  EXPECT_EQ(driver->SendRT_Cmd(220), 2);
}

TEST_F(IOLpcUsbDriverTest, NoDeviceNoExchange) {
  int length = 2;
  EXPECT_EQ(Exchange(Bytes{0xDC, 0}, length), -1);
  EXPECT_EQ(driver->SendRT_Cmd(220), 3);
  EXPECT_TRUE(state->lastWrite.empty());
}

TEST_F(IOLpcUsbDriverTest, DisconnectReleasesAndClosesOnce) {
  ASSERT_TRUE(driver->Connect());
  state->calls.clear();
  driver->Disconnect();
  driver->Disconnect();
  // Neither the second Disconnect nor the destructor may add a call. The record is still readable
  // because the test shares ownership of the state.
  driver.reset();
  EXPECT_EQ(state->calls, (Calls{"release_interface 0", "close"}));
  EXPECT_EQ(state->openHandles, 0);
}

TEST_F(IOLpcUsbDriverTest, ConnectWhenConnectedKeepsTheHandle) {
  ASSERT_TRUE(driver->Connect());
  EXPECT_TRUE(driver->Connect());
  EXPECT_EQ(state->openHandles, 1);
}

TEST_F(IOLpcUsbDriverTest, DescriptorDumpLabelsEachField) {
  TUsbConfigDescriptor config;
  config.wTotalLength = 32;
  config.bmAttributes = 0xC0;
  TUsbInterfaceDescriptor setting;
  setting.endpoint.push_back({0x82, 2, 64, 0, 0, 0});
  config.interface.push_back({{setting}});
  driver->print_configuration(config);
  const auto lines = memo.Lines();
  // Six lines for the configuration, seven for the interface and six for the endpoint, so the
  // interface starts at index 6 and the endpoint at 13.
  ASSERT_EQ(lines.size(), 6u + 7u + 6u);
  EXPECT_EQ(lines[0], "  wTotalLength:         32");
  EXPECT_EQ(lines[4], "  bmAttributes:         C0h");
  EXPECT_EQ(lines[6], "    bInterfaceNumber:   0");
  EXPECT_EQ(lines[13], "      bEndpointAddress: 82h");
  EXPECT_EQ(lines[15], "      wMaxPacketSize:   64");
}

TEST(IOLpcUsbDriverRealLibrary, WithoutTheBoardStaysDisconnected) {
  // Built without the fake, so the result depends on no matching board being attached.
  TIOLpcUsbDriver driver;
  EXPECT_FALSE(driver.Connect());
  EXPECT_EQ(driver.SendRT_Cmd(220), 3);
}

}  // namespace
}  // namespace nelvo::machine
