/*
 * Plain value records nested as USB nests its descriptors: a configuration holds interfaces, an
 * interface its alternate settings, and a setting its endpoints.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace nelvo::machine {

// The USB descriptors the debug dumps print, under their USB field names.
struct TUsbEndpointDescriptor {
  // Bit 7 is the direction: 0x81 is endpoint 1 towards the host, 0x01 the same number away from
  // it.
  uint8_t bEndpointAddress = 0;
  uint8_t bmAttributes = 0;
  uint16_t wMaxPacketSize = 0;
  uint8_t bInterval = 0;
  uint8_t bRefresh = 0;
  uint8_t bSynchAddress = 0;
};

struct TUsbInterfaceDescriptor {
  uint8_t bInterfaceNumber = 0;
  uint8_t bAlternateSetting = 0;
  uint8_t bNumEndpoints = 0;
  uint8_t bInterfaceClass = 0;
  uint8_t bInterfaceSubClass = 0;
  uint8_t bInterfaceProtocol = 0;
  uint8_t iInterface = 0;
  std::vector<TUsbEndpointDescriptor> endpoint;
};

struct TUsbInterface {
  std::vector<TUsbInterfaceDescriptor> altsetting;
};

struct TUsbConfigDescriptor {
  uint16_t wTotalLength = 0;
  uint8_t bNumInterfaces = 0;
  uint8_t bConfigurationValue = 0;
  uint8_t iConfiguration = 0;
  uint8_t bmAttributes = 0;
  // Counted in 2 mA units at USB 2.0 speeds, so 50 means 100 mA.
  uint8_t MaxPower = 0;
  std::vector<TUsbInterface> interface;
};

}  // namespace nelvo::machine
