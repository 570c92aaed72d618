#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace nelvo::machine {

// An open device of the USB library; nullptr is none.
struct TUsbDeviceHandle;

// One device found on a bus, as far as the transport looks at it.
struct TUsbDevice {
  uint16_t idVendor = 0;
  uint16_t idProduct = 0;
  uint8_t iManufacturer = 0;  // string index of the manufacturer text
  void* native = nullptr;     // the library's own device record
};

// The calls of the libusb 0.1 interface the USB transport makes, one method
// each, so that tests can stand in a library of their own. Negative results
// mean failure; StrError describes the last one.
class TUsbLibrary {
public:
  virtual ~TUsbLibrary() = default;

  virtual void Init() = 0;
  virtual int FindBusses() = 0;
  virtual int FindDevices() = 0;
  // Every device of every bus, in the order of the bus list.
  virtual std::vector<TUsbDevice> GetBusses() = 0;
  virtual TUsbDeviceHandle* Open(const TUsbDevice& device) = 0;
  virtual int Close(TUsbDeviceHandle* handle) = 0;
  virtual int SetConfiguration(TUsbDeviceHandle* handle, int configuration) = 0;
  virtual int ClaimInterface(TUsbDeviceHandle* handle, int interface) = 0;
  virtual int ReleaseInterface(TUsbDeviceHandle* handle, int interface) = 0;
  // The bytes transferred, or a negative error.
  virtual int BulkWrite(TUsbDeviceHandle* handle, int endpoint, std::span<const uint8_t> bytes,
                        int timeoutMs) = 0;
  virtual int BulkRead(TUsbDeviceHandle* handle, int endpoint, std::span<uint8_t> bytes,
                       int timeoutMs) = 0;
  // Resets the device; the handle is of no further use but to be closed.
  virtual int Reset(TUsbDeviceHandle* handle) = 0;
  // The length of the text written to buf, or a negative error.
  virtual int GetStringSimple(TUsbDeviceHandle* handle, int index, std::span<char> buf) = 0;
  virtual std::string StrError() = 0;
};

// The system's libusb 0.1.
std::unique_ptr<TUsbLibrary> CreateLibUsb01();

}  // namespace nelvo::machine
