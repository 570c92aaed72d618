/*
 * Prepares what a run of the ISP programmer needs, its path, the firmware image and the argument
 * vectors, and turns two raw board replies into readable fields. The functions keep no state and
 * start nothing themselves.
 */
#include "machine/firmware/LpcProgCommands.h"

#include <algorithm>
#include <filesystem>

#include "platform/IniFile.h"

namespace nelvo::machine {
namespace {

// The text from offset 2 to the first zero byte, within the reply.
std::string ReplyText(std::span<const uint8_t> reply) {
  // A length byte of 0 means no text. Any other length is not used as a bound: the text runs to
  // the first zero byte or the end of the buffer.
  if (reply.size() < 2 || reply[1] == 0) {
    return {};
  }
  const auto text = reply.subspan(2);
  const auto end = std::find(text.begin(), text.end(), uint8_t{0});
  return std::string(text.begin(), end);
}

}  // namespace

std::string ProgrammerPath(const platform::IniFile& ini) {
  return ini.ReadString(kFirmwareSection, kProgrammerKey, kDefaultProgrammer);
}

std::string FirmwareImagePath(const std::string& programFolder, const std::string& fileVersion,
                              bool usb) {
  std::string version = fileVersion;
  std::replace(version.begin(), version.end(), '.', '_');
  const std::filesystem::path folder =
      std::filesystem::path(programFolder) / "Controller" / (usb ? "LPCUSB" : "LPC");
  return (folder / ("NELVO_V" + version + (usb ? "Ur.hex" : "Rr.hex"))).string();
}

std::vector<std::string> DetectArguments(const std::string& device) {
  return {"-control", "-detectonly", device, "38400", "12000"};
}

std::vector<std::string> ProgramArguments(const std::string& image, const std::string& device) {
  return {"-control", image, device, "38400", "12000"};
}

TFirmwareIdentity ParseFirmwareReplies(std::span<const uint8_t> version,
                                       std::span<const uint8_t> compilation) {
  TFirmwareIdentity id;
  id.name = ReplyText(version);
  const std::string text = ReplyText(compilation);
  // Returning here keeps the default date and type for a reply without text.
  if (text.empty()) {
    return id;
  }
  std::vector<std::string> fields;
  size_t start = 0;
  // Splits at each comma and keeps empty fields, so "a,,c" gives "a", "" and "c". The rest after
  // the last comma is added below the loop, which is why fields[0] exists even without a comma.
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1) {
    fields.push_back(text.substr(start, comma - start));
  }
  fields.push_back(text.substr(start));
  id.date = fields[0];
  if (fields.size() > 1) {
    id.time = fields[1];
  }
  if (fields.size() > 2) {
    id.type = fields[2];
  }
  return id;
}

}  // namespace nelvo::machine
