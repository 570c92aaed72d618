#pragma once

#include <string>
#include <string_view>

namespace nelvo::platform {

// The error log beside the program: its path + ".error.log".
std::string ErrorLogPath();

// Appends "date time : message" as one line (line breaks inside the message
// become blanks), creating the file when missing. Never raises: it runs in
// the last-resort exception handler; false when the line could not be
// written.
bool AppendErrorLog(std::string_view message);
bool AppendErrorLog(const std::string& logPath, std::string_view message);

}  // namespace nelvo::platform
