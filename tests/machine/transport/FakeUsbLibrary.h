/*
 * Scripted replacement for the USB library, so that transport tests need no hardware. A test fills
 * FakeUsbState with the devices to be found and the results to return, shares it with the library,
 * and afterwards reads the recorded calls, the last write and the count of open handles from it.
 * GetBusses stores a pointer to each scripted device in its entry, Open passes that pointer on as
 * the handle, and GetStringSimple turns the handle back into the device.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/transport/UsbLibrary.h"

namespace nelvo::test {

// What the fake USB library is told and what it saw; the test keeps it
// after the transport, which owns the library, is gone.
struct FakeUsbState {
  struct Device {
    uint16_t vendor = 0xFFFF;
    uint16_t product = 4;
    std::string manufacturer = "Korlin";
    std::optional<int> reportedLength;  // what GetStringSimple returns; none: the text's length
  };
  // Handles point straight at these elements, so the vector must not be resized or reassigned
  // while a handle is in use.
  std::vector<Device> devices;
  int setConfiguration = 0;
  int claimInterface = 0;
  std::optional<int> written;                 // BulkWrite's result; none: all bytes
  std::optional<std::vector<uint8_t>> reply;  // none: BulkRead fails
  bool throws = false;
  std::string error = "fake failure";

  std::vector<std::string> calls;
  std::vector<uint8_t> lastWrite;
  // Open adds one and Close takes one away, so zero means that no handle was left open.
  int openHandles = 0;
};

class FakeUsbLibrary : public machine::TUsbLibrary {
public:
  explicit FakeUsbLibrary(std::shared_ptr<FakeUsbState> state) : s(std::move(state)) {}

  void Init() override { s->calls.push_back("init"); }
  int FindBusses() override { return 1; }
  int FindDevices() override { return static_cast<int>(s->devices.size()); }
  std::vector<machine::TUsbDevice> GetBusses() override {
    std::vector<machine::TUsbDevice> found;
    for (size_t i = 0; i < s->devices.size(); ++i) {
      // The third value counts from 1 and is the number Open logs, so the second device appears as
      // "open 2".
      found.push_back({s->devices[i].vendor, s->devices[i].product, static_cast<uint8_t>(i + 1),
                       &s->devices[i]});
    }
    return found;
  }
  machine::TUsbDeviceHandle* Open(const machine::TUsbDevice& device) override {
    s->calls.push_back("open " + std::to_string(device.iManufacturer));
    ++s->openHandles;
    return static_cast<machine::TUsbDeviceHandle*>(device.native);
  }
  int Close(machine::TUsbDeviceHandle*) override {
    s->calls.push_back("close");
    --s->openHandles;
    return 0;
  }
  int SetConfiguration(machine::TUsbDeviceHandle*, int configuration) override {
    s->calls.push_back("set_configuration " + std::to_string(configuration));
    return s->setConfiguration;
  }
  int ClaimInterface(machine::TUsbDeviceHandle*, int interface) override {
    s->calls.push_back("claim_interface " + std::to_string(interface));
    return s->claimInterface;
  }
  int ReleaseInterface(machine::TUsbDeviceHandle*, int interface) override {
    s->calls.push_back("release_interface " + std::to_string(interface));
    return 0;
  }
  int BulkWrite(machine::TUsbDeviceHandle*, int endpoint, std::span<const uint8_t> bytes,
                int) override {
    // Thrown before anything is recorded, so a faulting write leaves calls and lastWrite as they
    // were.
    if (s->throws) {
      throw std::runtime_error("library fault");
    }
    s->calls.push_back("bulk_write " + std::to_string(endpoint) + " " +
                       std::to_string(bytes.size()));
    s->lastWrite.assign(bytes.begin(), bytes.end());
    return s->written.value_or(static_cast<int>(bytes.size()));
  }
  int BulkRead(machine::TUsbDeviceHandle*, int endpoint, std::span<uint8_t> bytes, int) override {
    s->calls.push_back("bulk_read " + std::to_string(endpoint) + " " +
                       std::to_string(bytes.size()));
    // The attempt is already in calls at this point, so a test can check where a failed read came
    // in the order.
    if (!s->reply) {
      return -5;
    }
    const size_t n = std::min(bytes.size(), s->reply->size());
    std::copy_n(s->reply->begin(), n, bytes.begin());
    return static_cast<int>(n);
  }
  int Reset(machine::TUsbDeviceHandle*) override {
    s->calls.push_back("reset");
    return 0;
  }
  int GetStringSimple(machine::TUsbDeviceHandle* handle, int, std::span<char> buf) override {
    const auto& device = *reinterpret_cast<FakeUsbState::Device*>(handle);
    const size_t n = std::min(buf.size(), device.manufacturer.size());
    std::copy_n(device.manufacturer.begin(), n, buf.begin());
    // The reported length may be negative or exceed the n characters copied, which shows whether a
    // caller relies on it blindly.
    return device.reportedLength.value_or(static_cast<int>(n));
  }
  std::string StrError() override { return s->error; }

private:
  std::shared_ptr<FakeUsbState> s;
};

}  // namespace nelvo::test
