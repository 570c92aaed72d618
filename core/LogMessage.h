#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nelvo::core {

// The line and block number of an entry about no line of the program.
inline constexpr int32_t kNoLogLine = -2;

// One entry of the message log. The number decides the kind word of its text:
// below -1 plain text, 0..499 warning, 501..999 error, anything else
// (-1, 500, 1000 and above) information.
struct TLogMessage {
  int32_t mLineNo = 0;  // program line, -2 (or -1) when none
  int32_t mN = 0;       // block number, -2 when none
  std::string mMsg;
  int32_t mErrorNo = 0;
  // Counted among the log's errors, whatever its number or text says.
  bool mCountedAsError = false;

  // All fields 0 and empty: what a copy of a missing entry gives.
  TLogMessage() = default;
  explicit TLogMessage(std::string_view aMsg);
  TLogMessage(int32_t aErrorNo, std::string_view aMsg);
  TLogMessage(int32_t aErrorNo, int32_t aLineNo, int32_t aN, std::string_view aMsg);

  void Assign(int32_t aErrorNo, int32_t aLineNo, int32_t aN, std::string_view aMsg);

  int32_t LineNo() const { return mLineNo; }
  int32_t N() const { return mN; }
  const std::string& Msg() const { return mMsg; }

  // The text the operator sees, e.g. "Warning 00123: Program line 00017: text".
  std::string FullText() const;
};

}  // namespace nelvo::core
