#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nelvo::platform {
class IniFile;
}

namespace nelvo::machine {

// The ISP programmer of the main settings file, [FirmwareUpdate] Programmer.
inline constexpr const char* kFirmwareSection = "FirmwareUpdate";
inline constexpr const char* kProgrammerKey = "Programmer";
inline constexpr const char* kDefaultProgrammer = "/usr/bin/lpc21isp";
std::string ProgrammerPath(const platform::IniFile& ini);

// The firmware image for the program's file version ("2.1.3.7"), below the
// program folder: Controller/LPCUSB/NELVO_V2_1_3_7Ur.hex for the board with
// the USB link, Controller/LPC/NELVO_V2_1_3_7Rr.hex for the serial one.
std::string FirmwareImagePath(const std::string& programFolder, const std::string& fileVersion,
                              bool usb);

// The programmer's argument vectors; the device is one argument, a terminal
// device path, so no port name can add options of its own.
std::vector<std::string> DetectArguments(const std::string& device);
std::vector<std::string> ProgramArguments(const std::string& image, const std::string& device);

// What the board's version (227) and build-date (199) replies say.
struct TFirmwareIdentity {
  std::string name;
  std::string date = "no information available";
  std::string time;
  std::string type = "unknown";
};
// Each reply: [code][length][text...], the text ending at its first zero.
TFirmwareIdentity ParseFirmwareReplies(std::span<const uint8_t> version,
                                       std::span<const uint8_t> compilation);

}  // namespace nelvo::machine
