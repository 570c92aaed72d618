/*
 * Turns the board's identity record into its 62-byte wire image and back. pack and unpack walk the
 * fields in one order, which is the wire layout, so a field moved or resized in one must change in
 * the other too.
 */
#include "machine/protocol/DeviceContextInfo.h"

#include "machine/protocol/ByteReader.h"
#include "machine/protocol/ByteWriter.h"

namespace nelvo::machine::protocol {

std::array<std::uint8_t, TDeviceContextInfo::kSize> TDeviceContextInfo::pack() const {
  std::array<std::uint8_t, kSize> out{};
  TByteWriter w(out);
  // Byte offsets: versions at 0 and 4, axes at 8, clock at 9, CPU name at 13, buffer size at 25,
  // build time at 29, firmware name at 51.
  w.Values(HardwareVersion).Values(FirmwareVersion).Byte(AxesCount).DWord(CpuClockRate);
  w.Text(CPUName, kCpuNameWidth).DWord(SQFifoBufSize);
  w.Text(CompilationDateTime, kCompilationDateTimeWidth).Text(FirmwareName, kFirmwareNameWidth);
  return out;
}

TDeviceContextInfo TDeviceContextInfo::unpack(std::span<const std::uint8_t> bytes) {
  auto r = TByteReader::Exact(bytes, kSize, "TDeviceContextInfo");
  TDeviceContextInfo info;
  info.HardwareVersion = r.Values<std::uint16_t, 2>();
  info.FirmwareVersion = r.Values<std::uint16_t, 2>();
  info.AxesCount = r.Byte();
  info.CpuClockRate = r.DWord();
  info.CPUName = r.Text(kCpuNameWidth);
  info.SQFifoBufSize = r.DWord();
  info.CompilationDateTime = r.Text(kCompilationDateTimeWidth);
  info.FirmwareName = r.Text(kFirmwareNameWidth);
  return info;
}

}  // namespace nelvo::machine::protocol
