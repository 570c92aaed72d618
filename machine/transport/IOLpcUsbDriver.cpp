/*
 * Finds the board on the USB bus, keeps it open and trades one bulk write for one bulk read per
 * request. The open handle udev is the state everything turns on: ConnectLink obtains it through
 * TestConnect, Exchange refuses to work without it, and FConnected is brought into line whenever
 * the link is set up or dropped. Exchange checks sizes and catches library exceptions, while
 * Transfer moves the data and gives up the handle when a write fails or a read reports an error.
 */
#include "machine/transport/IOLpcUsbDriver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/Translate.h"

namespace nelvo::machine {

namespace {

constexpr int kMaxPayload = 64;  // exclusive: the board's endpoint size
constexpr size_t kStringSize = 256;
constexpr std::string_view kManufacturer = "Korlin";

}  // namespace

TIOLpcUsbDriver::TIOLpcUsbDriver(std::unique_ptr<TUsbLibrary> library)
    : mLibrary(std::move(library)) {
  mMaxPackageSize = 64;
}

TIOLpcUsbDriver::TIOLpcUsbDriver(platform::TMemoSink* AMemo, std::unique_ptr<TUsbLibrary> library)
    : TIODriverBase(AMemo), mLibrary(std::move(library)) {
  mMaxPackageSize = 64;
}

// The link is closed here and not left to the base class: once this body has ended, mLibrary is
// destroyed and the override of DisconnectLink can no longer be reached.
TIOLpcUsbDriver::~TIOLpcUsbDriver() {
  Locked([this] { DisconnectLink(); });
}

// Needs an open handle, since the manufacturer's name is read from the device itself. The match is
// exact: a reported "Korlin" with a trailing zero passes, a longer name does not.
bool TIOLpcUsbDriver::IsBoard(TUsbDeviceHandle* handle, const TUsbDevice& device) {
  std::array<char, kStringSize> text{};
  const int length = mLibrary->GetStringSimple(handle, device.iManufacturer, text);
  if (length < 0) {
    return false;
  }
  // Only the bytes the library reports, up to the first zero.
  const size_t reported = std::min(static_cast<size_t>(length), text.size());
  const std::string_view manufacturer(text.data(), strnlen(text.data(), reported));
  return manufacturer == kManufacturer;
}

// Vendor and product are compared first, so unrelated devices are never opened. A device that
// cannot be opened or has another manufacturer is passed over and the search goes on. On true the
// handle stays open and belongs to the driver until CloseDevice.
bool TIOLpcUsbDriver::TestConnect() {
  mLibrary->Init();
  mLibrary->FindBusses();
  mLibrary->FindDevices();
  for (const TUsbDevice& device : mLibrary->GetBusses()) {
    if (device.idVendor != kVendor || device.idProduct != kProduct) {
      continue;
    }
    TUsbDeviceHandle* handle = mLibrary->Open(device);
    if (handle == nullptr) {
      continue;
    }
    if (IsBoard(handle, device)) {
      udev = handle;
      return true;
    }
    mLibrary->Close(handle);
  }
  return false;
}

void TIOLpcUsbDriver::ConnectLink() {
  // A second look would open the board twice and lose the first handle.
  if (udev == nullptr && TestConnect()) {
    // The configuration has to be set before an interface can be claimed. If either step fails the
    // handle is closed again, after the error text has been read.
    if (mLibrary->SetConfiguration(udev, 1) < 0 || mLibrary->ClaimInterface(udev, 0) < 0) {
      Debug(platform::tr("Usb error: ") + mLibrary->StrError());
      CloseDevice();
    }
  } else if (udev == nullptr && meDebug() != nullptr) {
    Debug(platform::tr("Device not found, check connection to NELVO Controller board"));
  }
  // Derived from the handle, so one line covers a new link, one that was already open and a failed
  // attempt.
  FConnected = udev != nullptr;
  if (connected()) {
    ResetTimingDebug();
  }
}

void TIOLpcUsbDriver::DisconnectLink() {
  if (udev != nullptr) {
    // Needs the handle, so it comes before the close. A second call finds udev null and just
    // clears FConnected again.
    mLibrary->ReleaseInterface(udev, 0);
    CloseDevice();
  }
  FConnected = false;
}

void TIOLpcUsbDriver::CloseDevice() {
  mLibrary->Close(udev);
  udev = nullptr;
}

int TIOLpcUsbDriver::Exchange(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
                              int& ReceiveLength, int SendDelay, int ReceiveDelay) {
  mLastRequest = platform::GetTickCount();
  // 63 bytes is the largest payload that passes; 64 is refused before the library is touched, and
  // the link stays up.
  if (SendData.size() >= kMaxPayload) {
    ReceiveLength = 0;
    return -1;
  }
  if (ReceiveLength < 0 || static_cast<size_t>(ReceiveLength) > ReceiveData.size()) {
    throw platform::ERangeError("The reply buffer cannot hold " + std::to_string(ReceiveLength) +
                                " bytes");
  }
  CycleTiming();
  if (udev == nullptr) {
    return -1;
  }
  // The size check above lies outside this block, so its ERangeError reaches the caller, while
  // exceptions from the transfer end as -1.
  try {
    return Transfer(SendData, ReceiveData, ReceiveLength, SendDelay, ReceiveDelay);
  } catch (const std::exception& e) {
    // A failure of the library is no success, whatever it left behind.
    Debug(e.what());
    return -1;
  }
}

int TIOLpcUsbDriver::Transfer(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
                              int& ReceiveLength, int SendDelay, int ReceiveDelay) {
  const int written = mLibrary->BulkWrite(udev, mBulkOutEP, SendData, SendDelay);
  // A partial write counts as a failure just like a negative result. The error text is copied
  // first because the library calls in DisconnectLink may replace it.
  if (written != static_cast<int>(SendData.size())) {
    const std::string error = mLibrary->StrError();
    ReceiveLength = 0;
    DisconnectLink();
    DriverError(1, platform::tr("LPC USB data send error ") + error);
    return 3;
  }
  // ReceiveLength carries the expected count in and the received count out, so the expected one is
  // kept for the comparison below.
  const int expected = ReceiveLength;
  const int read = mLibrary->BulkRead(
      udev, mBulkInEP, ReceiveData.first(static_cast<size_t>(expected)), ReceiveDelay);
  if (read < 0) {
    // After a reset the handle is of no use: close it, and the next Connect
    // finds the board afresh.
    const std::string error = mLibrary->StrError();
    ReceiveLength = 0;
    mLibrary->Reset(udev);
    CloseDevice();
    FConnected = false;
    DriverError(1, platform::tr("LPC USB data receive error ") + error);
    return -1;
  }
  ReceiveLength = read;
  // A short reply fails but keeps the device open: with 6 bytes expected and 4 read, ReceiveLength
  // is 4 and the result -1.
  if (read < expected) {
    return -1;
  }
  ResponseTiming();
  return 1;
}

}  // namespace nelvo::machine
