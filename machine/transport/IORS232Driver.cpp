/*
 * Carries requests over a serial port, either wrapped in checked frames or as bare bytes,
 * depending on Mode. ConnectLink must have opened the port before Exchange does any work; Exchange
 * then checks the sizes and passes on to FramedExchange or RawExchange. Both look for a trap
 * message in the reply and answer 1 only for a complete reply without one. They differ in
 * patience: the framed way drops the link at the first transfer error, the raw way counts errors
 * in mErrorCounter and tolerates some. LinkLost closes the port and reports the loss in both
 * cases.
 */
#include "machine/transport/IORS232Driver.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/AppDataDir.h"
#include "machine/protocol/SerialFrame.h"
#include "machine/serial/CommPortDriver.h"
#include "machine/serial/EnumPorts.h"
#include "platform/Exceptions.h"
#include "platform/Translate.h"

namespace nelvo::machine {

namespace {

using protocol::kFrameOverhead;
using protocol::kMaxFramePayload;
using protocol::kMaxFrameSize;

// The count covers the time since ConnectLink, which sets it to zero; a good exchange in between
// does not reset it.
constexpr int kRawErrorsTolerated = 10;

bool FitsFrame(size_t payload) {
  return payload >= 1 && payload <= kMaxFramePayload;
}

// Runs before the port is used, because the raw mode lets the port write straight into the
// caller's buffer.
void CheckReplyBuffer(std::span<uint8_t> ReceiveData, int ReceiveLength) {
  if (ReceiveLength < 0 || static_cast<size_t>(ReceiveLength) > ReceiveData.size()) {
    throw platform::ERangeError("The reply buffer cannot hold " + std::to_string(ReceiveLength) +
                                " bytes");
  }
}

}  // namespace

// Sets the port up but leaves it closed; opening is the work of ConnectLink.
TIORS232Driver::TIORS232Driver(TComPortBaudRate baudrate, const std::string& comport,
                               platform::TMemoSink* aMeDebug, const std::string& appDataDir)
    : mAppDataDir(appDataDir), mPort(std::make_unique<TCommPortDriver>(appDataDir)) {
  (void)aMeDebug;  // the caller binds the memo itself
  mDriverName = "RS232";
  mPort->SetComPort(comport);
  mPort->SetComPortBaudRate(baudrate);
  mPort->SetReceiverStratey(ptPolling);
  mPort->Disconnect();
  mTransferPending = 0;
  mMaxPackageSize = 90;
}

TIORS232Driver::TIORS232Driver(TComPortBaudRate baudrate, const std::string& comport,
                               platform::TMemoSink* aMeDebug)
    : TIORS232Driver(baudrate, comport, aMeDebug, core::AppDataDir()) {}

TIORS232Driver::~TIORS232Driver() {
  // Closes the port directly and not through DisconnectLink, so no line goes to the debug output
  // during destruction.
  Locked([this] {
    mPort->Disconnect();
    FConnected = false;
  });
}

void TIORS232Driver::ConnectLink() {
  mErrorCounter = 0;
  // A failed open is not thrown but kept as FConnected false; the cause can be asked for with
  // ConnectFailure.
  FConnected = mPort->Connect();
  mTransferPending = 0;
  ResetTimingDebug();
}

std::string TIORS232Driver::ConnectFailure() const {
  return mPort->OpenFailure();
}

void TIORS232Driver::DisconnectLink() {
  mPort->Disconnect();
  Debug(platform::tr("Disconnect RS232 driver"));
  FConnected = false;
}

void TIORS232Driver::ClearInputLink() {
  mPort->ClearBuf();
}

// -1 stands for a missing list and is distinct from 0, which means that the list is empty after
// the search.
int TIORS232Driver::GetDeviceList(std::vector<std::string>* S) {
  Debug(platform::tr("Search device list"));
  if (S == nullptr) {
    return -1;
  }
  EnumPorts(S, mAppDataDir);
  if (!S->empty() && meDebug() != nullptr) {
    for (const std::string& name : *S) {
      Debug(name);
    }
  }
  return static_cast<int>(S->size());
}

// The four letters may stand anywhere in the reply, not just at its start. A buffer shorter than
// four bytes cannot match.
bool TIORS232Driver::TrapFound(std::span<const uint8_t> buf) {
  static constexpr std::array<uint8_t, 4> kTrap = {'T', 'R', 'A', 'P'};
  return std::search(buf.begin(), buf.end(), kTrap.begin(), kTrap.end()) != buf.end();
}

size_t TIORS232Driver::PrepareBuffer(std::span<const uint8_t> data,
                                     std::span<uint8_t> TransmittData) {
  return protocol::buildFrame(data, TransmittData);
}

int TIORS232Driver::Exchange(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
                             int& ReceiveLength, int SendDelay, int ReceiveDelay) {
  mTransferPending = 0;
  // Checked before the buffer, so a closed link answers 0 even for a length that would throw on an
  // open one.
  if (!connected()) {
    return 0;
  }
  CheckReplyBuffer(ReceiveData, ReceiveLength);
  if (Mode == md_CRC) {
    // The length byte of a frame holds 1..255; anything else cannot be sent
    // or answered.
    if (!FitsFrame(SendData.size()) || !FitsFrame(static_cast<size_t>(ReceiveLength))) {
      return 0;
    }
    CycleTiming();
    return FramedExchange(SendData, ReceiveData, ReceiveLength, SendDelay, ReceiveDelay);
  }
  CycleTiming();
  return RawExchange(SendData, ReceiveData, ReceiveLength, SendDelay, ReceiveDelay);
}

// The length is that of the payload alone. The frame bytes are added for the port and taken off
// again by the parser, so the caller never sees them.
int TIORS232Driver::FramedExchange(std::span<const uint8_t> SendData,
                                   std::span<uint8_t> ReceiveData, int ReceiveLength, int SendDelay,
                                   int ReceiveDelay) {
  std::array<uint8_t, kMaxFrameSize> frame{};
  std::array<uint8_t, kMaxFrameSize> reply{};
  const size_t frameSize = PrepareBuffer(SendData, frame);
  const size_t replySize = static_cast<size_t>(ReceiveLength) + kFrameOverhead;
  int received = 0;
  const int result =
      mPort->SendReceivePacket(std::span(frame).first(frameSize), reply,
                               static_cast<int>(replySize), received, SendDelay, ReceiveDelay);
  if (result != comOK) {
    // The framed mode gives up at the first failure; the count stays 0.
    LinkLost(platform::tr("Transfer error occured more than "));
    return 0;
  }
  ResponseTiming();
  // The parser gets the expected payload length as well and yields nothing when the frame does not
  // hold up. That is a failed exchange, but not a lost link.
  const auto payload = protocol::parseReplyFrame(std::span(reply).first(replySize),
                                                 static_cast<size_t>(ReceiveLength));
  if (!payload) {
    // The port stays open: the next exchange purges what is left.
    Debug(platform::tr("Reply frame error"));
    return 0;
  }
  // Copied before the trap check, so the caller has the message at hand even when the result is 0.
  std::copy(payload->begin(), payload->end(), ReceiveData.begin());
  return TrapFound(*payload) ? 0 : 1;
}

int TIORS232Driver::RawExchange(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
                                int ReceiveLength, int SendDelay, int ReceiveDelay) {
  int received = 0;
  const int result = mPort->SendReceivePacket(SendData, ReceiveData, ReceiveLength, received,
                                              SendDelay, ReceiveDelay);
  // A transfer the port calls good still fails if fewer or more bytes arrived than expected: there
  // is no frame here that would reveal it.
  if (result == comOK && received == ReceiveLength) {
    ResponseTiming();
    return TrapFound(ReceiveData.first(static_cast<size_t>(received))) ? 0 : 1;
  }
  ++mErrorCounter;
  // Errors 1 to 10 are logged and leave the port open; the eleventh closes it. The result is 3 in
  // either case.
  if (mErrorCounter <= kRawErrorsTolerated) {
    Debug(platform::tr("RS232 transfer error"));
  } else {
    LinkLost(platform::tr("Transfer error occureed more than "));
  }
  return 3;
}

// The link is closed before the error is reported, so whoever handles DriverError finds it down.
// Disconnecting leaves mErrorCounter alone, which lets the message still show the count: 11 from
// the raw mode.
void TIORS232Driver::LinkLost(const std::string& countLine) {
  DisconnectLink();
  Debug(countLine + std::to_string(mErrorCounter) + platform::tr(" times, disconnect device"));
  DriverError(1, platform::tr("No connection to NELVO CNC controller"));
}

}  // namespace nelvo::machine
