// Debug dumps of USB descriptors: a label of 24 characters, indented by
// level, then the value.
#include <cstdio>
#include <string>

#include "machine/transport/IOLpcUsbDriver.h"

namespace nelvo::machine {

namespace {

// Pads to 24 characters and never cuts: a label that is longer keeps its full length. The tightest
// here, "bInterfaceSubClass" at indent 4, takes 23 with its colon and leaves one space before the
// value.
std::string Label(int indent, const char* field) {
  std::string label = std::string(indent, ' ') + field + ":";
  label.resize(std::max<size_t>(label.size(), 24), ' ');
  return label;
}

std::string Line(int indent, const char* field, unsigned value) {
  return Label(indent, field) + std::to_string(value);
}

// The mask limits the value to two digits, so the text with "h" and the closing zero takes 4 of
// the 8 bytes. 130 becomes "82h", 5 becomes "05h".
std::string HexLine(int indent, const char* field, unsigned value) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02Xh", value & 0xFFu);
  return Label(indent, field) + hex;
}

}  // namespace

// Walks the tree depth first: each interface's settings follow the configuration's own fields, and
// each setting is followed by its endpoints. The indents 2, 4 and 6 show the level.
void TIOLpcUsbDriver::print_configuration(const TUsbConfigDescriptor& config) {
  Debug(Line(2, "wTotalLength", config.wTotalLength));
  Debug(Line(2, "bNumInterfaces", config.bNumInterfaces));
  Debug(Line(2, "bConfigurationValue", config.bConfigurationValue));
  Debug(Line(2, "iConfiguration", config.iConfiguration));
  Debug(HexLine(2, "bmAttributes", config.bmAttributes));
  Debug(Line(2, "MaxPower", config.MaxPower));
  for (const TUsbInterface& interface : config.interface) {
    print_interface(interface);
  }
}

// The interface has no line of its own; its number appears in the dump of each alternate setting.
// Without settings nothing is printed.
void TIOLpcUsbDriver::print_interface(const TUsbInterface& interface) {
  for (const TUsbInterfaceDescriptor& setting : interface.altsetting) {
    print_altsetting(setting);
  }
}

void TIOLpcUsbDriver::print_altsetting(const TUsbInterfaceDescriptor& interface) {
  Debug(Line(4, "bInterfaceNumber", interface.bInterfaceNumber));
  Debug(Line(4, "bAlternateSetting", interface.bAlternateSetting));
  Debug(Line(4, "bNumEndpoints", interface.bNumEndpoints));
  Debug(Line(4, "bInterfaceClass", interface.bInterfaceClass));
  Debug(Line(4, "bInterfaceSubClass", interface.bInterfaceSubClass));
  Debug(Line(4, "bInterfaceProtocol", interface.bInterfaceProtocol));
  Debug(Line(4, "iInterface", interface.iInterface));
  for (const TUsbEndpointDescriptor& endpoint : interface.endpoint) {
    print_endpoint(endpoint);
  }
}

void TIOLpcUsbDriver::print_endpoint(const TUsbEndpointDescriptor& endpoint) {
  // Hexadecimal because the top bit of the address gives the direction: 82h is endpoint 2 towards
  // the host, 05h endpoint 5 away from it.
  Debug(HexLine(6, "bEndpointAddress", endpoint.bEndpointAddress));
  Debug(HexLine(6, "bmAttributes", endpoint.bmAttributes));
  Debug(Line(6, "wMaxPacketSize", endpoint.wMaxPacketSize));
  Debug(Line(6, "bInterval", endpoint.bInterval));
  Debug(Line(6, "bRefresh", endpoint.bRefresh));
  Debug(Line(6, "bSynchAddress", endpoint.bSynchAddress));
}

}  // namespace nelvo::machine
