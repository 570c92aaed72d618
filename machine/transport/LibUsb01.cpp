// The USB library interface over the system's libusb 0.1 (Debian's
// libusb-dev), the API the board's transport was made for.
#include <usb.h>

#include "machine/transport/UsbLibrary.h"

namespace nelvo::machine {

namespace {

// A handle is the library's own usb_dev_handle pointer under another type, so a null stays null
// and only handles that came from Open may be passed in.
usb_dev_handle* Native(TUsbDeviceHandle* handle) {
  return reinterpret_cast<usb_dev_handle*>(handle);
}

class TLibUsb01 final : public TUsbLibrary {
public:
  void Init() override { usb_init(); }
  // libusb 0.1 expects Init first, then this scan, then FindDevices; GetBusses only walks the
  // lists these calls leave behind.
  int FindBusses() override { return usb_find_busses(); }
  int FindDevices() override { return usb_find_devices(); }

  // The ids are copied, but native points at the library's own record. A later FindDevices may
  // free the record of an unplugged device, so open a device before scanning again.
  std::vector<TUsbDevice> GetBusses() override {
    std::vector<TUsbDevice> devices;
    for (struct usb_bus* bus = usb_get_busses(); bus != nullptr; bus = bus->next) {
      for (struct usb_device* dev = bus->devices; dev != nullptr; dev = dev->next) {
        devices.push_back({dev->descriptor.idVendor, dev->descriptor.idProduct,
                           dev->descriptor.iManufacturer, dev});
      }
    }
    return devices;
  }

  // The device must come from GetBusses, since native is cast back unchecked; the result is null
  // when the library cannot open it.
  TUsbDeviceHandle* Open(const TUsbDevice& device) override {
    return reinterpret_cast<TUsbDeviceHandle*>(
        usb_open(static_cast<struct usb_device*>(device.native)));
  }
  int Close(TUsbDeviceHandle* handle) override { return usb_close(Native(handle)); }
  int SetConfiguration(TUsbDeviceHandle* handle, int configuration) override {
    return usb_set_configuration(Native(handle), configuration);
  }
  int ClaimInterface(TUsbDeviceHandle* handle, int interface) override {
    return usb_claim_interface(Native(handle), interface);
  }
  int ReleaseInterface(TUsbDeviceHandle* handle, int interface) override {
    return usb_release_interface(Native(handle), interface);
  }
  int BulkWrite(TUsbDeviceHandle* handle, int endpoint, std::span<const uint8_t> bytes,
                int timeoutMs) override {
    return usb_bulk_write(Native(handle), endpoint, reinterpret_cast<const char*>(bytes.data()),
                          static_cast<int>(bytes.size()), timeoutMs);
  }
  int BulkRead(TUsbDeviceHandle* handle, int endpoint, std::span<uint8_t> bytes,
               int timeoutMs) override {
    return usb_bulk_read(Native(handle), endpoint, reinterpret_cast<char*>(bytes.data()),
                         static_cast<int>(bytes.size()), timeoutMs);
  }
  int Reset(TUsbDeviceHandle* handle) override { return usb_reset(Native(handle)); }
  int GetStringSimple(TUsbDeviceHandle* handle, int index, std::span<char> buf) override {
    return usb_get_string_simple(Native(handle), index, buf.data(), buf.size());
  }
  // The null test is needed because building a std::string from a null pointer is undefined.
  std::string StrError() override {
    const char* text = usb_strerror();
    return text != nullptr ? text : "";
  }
};

}  // namespace

// Each call gives a new object, but the bus list behind it belongs to the library and is shared by
// the whole process.
std::unique_ptr<TUsbLibrary> CreateLibUsb01() {
  return std::make_unique<TLibUsb01>();
}

}  // namespace nelvo::machine
