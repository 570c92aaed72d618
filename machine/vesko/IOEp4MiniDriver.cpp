/*
 * Runs the board's commands as single exchanges over a COM port, each with a reply length fixed
 * beforehand. The sending methods check their lengths first, then take the transport's lock
 * through Locked and call Transact, which builds the frame and waits for the reply. Forms that
 * hand back reply data go through ReadingTransact, which turns the port's codes into 0 or -1.
 * SetComPort, SetTimeouts and ReadIni change the port name and time-outs under the same lock, so a
 * running exchange does not see them change.
 */
#include "machine/vesko/IOEp4MiniDriver.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/AppDataDir.h"
#include "machine/serial/CommPortDriver.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

namespace nelvo::machine {

namespace {

constexpr uint8_t kFrameId = 0x24;
constexpr uint8_t kFrameSync = 0x01;
// Id, sync, command and length byte come before the data.
constexpr size_t kFrameHeader = 4;
// The data of a packet-shaped frame: type and length come first.
constexpr int kMaxWrappedData = TIOEp4MiniDriver::kMaxFrameData - 2;

// The first DataLen bytes of data, refused before anything is sent when they
// are not there or do not fit the frame.
std::span<const uint8_t> Data(std::span<const uint8_t> data, int DataLen, int maxLen) {
  // The negative test comes first, because a negative DataLen cast to size_t would turn into a
  // huge number.
  if (DataLen < 0 || DataLen > maxLen || static_cast<size_t>(DataLen) > data.size()) {
    throw platform::ERangeError("A frame to the board carries 0.." + std::to_string(maxLen) +
                                " data bytes, not " + std::to_string(DataLen));
  }
  return data.first(static_cast<size_t>(DataLen));
}

// [type][length][data], the shape of a packet of the sequence stream.
std::vector<uint8_t> Wrap(uint8_t type, std::span<const uint8_t> data) {
  // The size fits its byte because SendSQ_Cmd admits at most 253 data bytes.
  std::vector<uint8_t> packet{type, static_cast<uint8_t>(data.size())};
  packet.insert(packet.end(), data.begin(), data.end());
  return packet;
}

}  // namespace

TIOEp4MiniDriver::TIOEp4MiniDriver() : TIOEp4MiniDriver(nullptr) {}

TIOEp4MiniDriver::TIOEp4MiniDriver(platform::TMemoSink* AMemo)
    : TIOEp4MiniDriver(std::make_unique<TCommPortDriver>(core::AppDataDir()), AMemo) {}

// The port must not be null, as the body configures it at once.
TIOEp4MiniDriver::TIOEp4MiniDriver(std::unique_ptr<TCommPortDriver> port,
                                   platform::TMemoSink* AMemo)
    : mIODriver(std::move(port)) {
  SetmeDebug(AMemo);
  mManufacturerName = "Cypress";
  mProductName = "NELVO EP4CMINI V1.0";
  mIODriver->SetReceiverStratey(ptPolling);
  mIODriver->SetComPort(mComPortName);
  mIODriver->SetComPortBaudRate(br3000000);
}

// The link is closed here because a call from the base's destructor would no longer reach this
// class's DisconnectLink.
TIOEp4MiniDriver::~TIOEp4MiniDriver() {
  Locked([this] { DisconnectLink(); });
}

std::string TIOEp4MiniDriver::ComPortName() const {
  return mComPortName;
}

// The port is closed before the new name is set, and the link functions are called directly
// because the lock is already held. Nothing is returned when reopening fails; FConnected then
// stays false.
void TIOEp4MiniDriver::SetComPort(const std::string& AComPortName) {
  Locked([&] {
    const bool wasOpen = mIODriver->Connected();
    if (wasOpen) {
      DisconnectLink();
    }
    mComPortName = AComPortName;
    mIODriver->SetComPort(AComPortName);
    if (wasOpen) {
      ConnectLink();
    }
  });
}

void TIOEp4MiniDriver::SetTimeouts(int sendMs, int receiveMs) {
  Locked([&] {
    mSendTimeout = sendMs;
    mReceiveTimeout = receiveMs;
  });
}

void TIOEp4MiniDriver::ConnectLink() {
  // Cleared first, so the link does not count as connected if anything below throws.
  FConnected = false;
  if (!mIODriver->Connected()) {
    // A name read while the port was open waits for the port to close.
    mIODriver->SetComPort(mComPortName);
  }
  FConnected = mIODriver->Connect();
}

void TIOEp4MiniDriver::DisconnectLink() {
  mIODriver->Disconnect();
  FConnected = false;
}

int TIOEp4MiniDriver::Exchange(std::span<const uint8_t>, std::span<uint8_t>, int& ReceiveLength,
                               int, int) {
  // Cleared so that no older count passes for a received reply.
  ReceiveLength = 0;
  return 0;
}

// The size of reply is the number of bytes awaited, and data must already be limited to 255 bytes.
// Command 1 with three data bytes goes out as 24 01 01 03 and the data, 7 bytes in all.
int TIOEp4MiniDriver::Transact(uint8_t Cmd, std::span<const uint8_t> data,
                               std::span<uint8_t> reply) {
  std::array<uint8_t, kFrameHeader + kMaxFrameData> frame{kFrameId, kFrameSync, Cmd,
                                                          static_cast<uint8_t>(data.size())};
  std::copy(data.begin(), data.end(), frame.begin() + kFrameHeader);
  int received = 0;
  CycleTiming();
  // The array has room for the largest frame, so only its filled front part is sent.
  const int result = mIODriver->SendReceivePacket(
      std::span(frame).first(kFrameHeader + data.size()), reply, static_cast<int>(reply.size()),
      received, mSendTimeout, mReceiveTimeout);
  // Only a complete reply counts for the response timing; a time-out or failed write leaves it
  // out.
  if (result == comOK) {
    ResponseTiming();
  }
  return result;
}

int TIOEp4MiniDriver::ReadingTransact(uint8_t Cmd, std::span<const uint8_t> data,
                                      int ReceiveDataLen, std::span<uint8_t> ReceiveData) {
  // Checked before sending, so a buffer that is too small does not cost the board a command.
  if (ReceiveDataLen < 0 || static_cast<size_t>(ReceiveDataLen) > ReceiveData.size()) {
    throw platform::ERangeError("The reply buffer cannot hold " + std::to_string(ReceiveDataLen) +
                                " bytes");
  }
  return Locked([&] {
    // The reply lands in a buffer of its own and is copied out only on success, which keeps the
    // caller's bytes intact after a short reply.
    std::vector<uint8_t> reply(static_cast<size_t>(ReceiveDataLen));
    if (Transact(Cmd, data, reply) != comOK) {
      return -1;
    }
    std::copy(reply.begin(), reply.end(), ReceiveData.begin());
    return 0;
  });
}

int TIOEp4MiniDriver::SendRT_CmdSY(uint8_t Cmd, int DataLen, std::span<const uint8_t> data) {
  const auto bytes = Data(data, DataLen, kMaxFrameData);
  return Locked([&] {
    // The four reply bytes are awaited and then dropped; the caller learns only the exchange code.
    std::array<uint8_t, std_RET_BYTES> ack{};
    return Transact(Cmd, bytes, ack);
  });
}

int TIOEp4MiniDriver::SendRT_CmdSY_RD(uint8_t Cmd, int DataLen, std::span<const uint8_t> SendData,
                                      int ReceiveDataLen, std::span<uint8_t> ReceiveData) {
  return ReadingTransact(Cmd, Data(SendData, DataLen, kMaxFrameData), ReceiveDataLen, ReceiveData);
}

int TIOEp4MiniDriver::SendRT_CmdSY_RD(std::span<const uint8_t> SendData, int ReceiveDataLen,
                                      std::span<uint8_t> ReceiveData) {
  // Without a first byte there is no command code to send. Otherwise {5, 1, 2} goes out as command
  // 5 with two data bytes.
  if (SendData.empty()) {
    return -1;
  }
  const auto data = SendData.subspan(1);
  return SendRT_CmdSY_RD(SendData[0], static_cast<int>(data.size()), data, ReceiveDataLen,
                         ReceiveData);
}

int TIOEp4MiniDriver::SendSQ_Cmd(uint8_t Command, int DataLen, std::span<const uint8_t> data) {
  // The command appears twice, in the frame and in the packet inside it: command 4 with two data
  // bytes a, b goes out as 24 01 04 04 04 02 a b. The two extra bytes are why the limit is 253.
  const std::vector<uint8_t> packet = Wrap(Command, Data(data, DataLen, kMaxWrappedData));
  return Locked([&] {
    std::array<uint8_t, std_RET_BYTES> ack{};
    return Transact(Command, packet, ack);
  });
}

int TIOEp4MiniDriver::SendSQBuf(int DataLen, std::span<const uint8_t> data) {
  return SendSQ_Cmd(sCMD_SEQ_MOTION, DataLen, data);
}

int TIOEp4MiniDriver::SendSQBuf_RD(int DataLen, std::span<const uint8_t> SendData,
                                   int ExpectedReceiveDataLen, std::span<uint8_t> ReceiveData) {
  // Blocks of 256 to 1024 bytes pass this test but do not fit the frame, so Data refuses them with
  // ERangeError. The block is not wrapped, so it must already hold complete packets.
  if (DataLen > kMaxBlockBytes) {
    return -5;
  }
  return ReadingTransact(sCMD_SEQ_MOTION, Data(SendData, DataLen, kMaxFrameData),
                         ExpectedReceiveDataLen, ReceiveData);
}

// A frame with length 0 still goes out, as the board answers only to a command.
int TIOEp4MiniDriver::SendSQBuf_RD(int ExpectedReceiveDataLen, std::span<uint8_t> ReceiveData) {
  return SendSQBuf_RD(0, {}, ExpectedReceiveDataLen, ReceiveData);
}

// Neither the buffer nor the read length is touched, so callers must look at the result first.
int TIOEp4MiniDriver::ReadRTBuf(std::span<uint8_t>, int, int&) {
  return -999;
}

int TIOEp4MiniDriver::ReadSQBuf(std::span<uint8_t>, int, int&) {
  return -999;
}

int TIOEp4MiniDriver::ReadIni(const platform::IniFile& Ini) {
  const std::string name = Ini.ReadString(IniSection, IniKeyComPortName, DefaultComPortName);
  // The file is read before the lock is taken. If the port is open, ConnectLink hands the name
  // over again at the next opening.
  Locked([&] {
    mComPortName = name;
    mIODriver->SetComPort(name);
  });
  return 0;
}

int TIOEp4MiniDriver::ReadIni(platform::IniFile& Ini) {
  // The cast selects the const overload; without it this function would call itself without end.
  return ReadIni(static_cast<const platform::IniFile&>(Ini));
}

int TIOEp4MiniDriver::WriteIni(platform::IniFile& Ini) {
  Ini.WriteString(IniSection, IniKeyComPortName, ComPortName());
  return 0;
}

}  // namespace nelvo::machine
