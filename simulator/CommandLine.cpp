#include "simulator/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace nelvo::sim {
namespace {

constexpr std::string_view kComPrefix = "-cCOM";
constexpr std::string_view kPathPrefix = "-c/";
constexpr std::size_t kMaxNumberText = 19;

// A decimal number at the start of text, as the C library reads one: blanks,
// a sign, digits; 0 when there is none.
int LeadingNumber(const std::string& text) {
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value > INT_MAX || value < INT_MIN) {
    return 0;
  }
  return static_cast<int>(value);
}

}  // namespace

TPortChoice ParseCommandLine(const std::vector<std::string>& arguments) {
  TPortChoice choice;
  for (const std::string& argument : arguments) {
    if (argument.starts_with(kComPrefix)) {
      choice.Shown = argument.substr(kComPrefix.size(), kMaxNumberText);
      choice.Number = LeadingNumber(choice.Shown);
      choice.DevicePath.clear();
    } else if (argument.starts_with(kPathPrefix)) {
      choice.DevicePath = argument.substr(2);
      choice.Shown = choice.DevicePath;
    }
  }
  return choice;
}

std::string PortName(int number) {
  if (number == 0) {
    return "COM2";
  }
  if (number >= 1 && number <= 9) {
    return "COM" + std::to_string(number);
  }
  return "\\\\.\\COM" + std::to_string(number);
}

}  // namespace nelvo::sim
