#pragma once

#include <memory>
#include <span>

#include "machine/transport/IODriverBase.h"
#include "machine/transport/UsbDescriptors.h"
#include "machine/transport/UsbLibrary.h"

namespace nelvo::machine {

// The USB link to the ARM7 board (vendor 0xFFFF, product 4, manufacturer
// "Korlin"): the bare payload as one bulk transfer out on endpoint 5, the
// reply as one bulk transfer in on 0x82. A payload must be shorter than 64
// bytes. The exchange answers 1 on success, -1 or 3 on failure.
class TIOLpcUsbDriver : public TIODriverBase {
public:
  static constexpr uint16_t kVendor = 0xFFFF;
  static constexpr uint16_t kProduct = 4;

  explicit TIOLpcUsbDriver(std::unique_ptr<TUsbLibrary> library = CreateLibUsb01());
  explicit TIOLpcUsbDriver(platform::TMemoSink* AMemo,
                           std::unique_ptr<TUsbLibrary> library = CreateLibUsb01());
  ~TIOLpcUsbDriver() override;

  // Looks for the board and keeps the first one found open as udev.
  bool TestConnect();

  // Debug dumps of a configuration and, nested, its interfaces, alternate
  // settings and endpoints, one line per field.
  void print_configuration(const TUsbConfigDescriptor& config);
  void print_interface(const TUsbInterface& interface);
  void print_altsetting(const TUsbInterfaceDescriptor& interface);
  void print_endpoint(const TUsbEndpointDescriptor& endpoint);

  int mBulkInEP = 130;
  int mBulkOutEP = 5;

protected:
  int Exchange(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
               int& ReceiveLength, int SendDelay, int ReceiveDelay) override;
  void ConnectLink() override;
  void DisconnectLink() override;

private:
  int Transfer(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
               int& ReceiveLength, int SendDelay, int ReceiveDelay);
  bool IsBoard(TUsbDeviceHandle* handle, const TUsbDevice& device);
  void CloseDevice();

  std::unique_ptr<TUsbLibrary> mLibrary;
  TUsbDeviceHandle* udev = nullptr;
};

}  // namespace nelvo::machine
