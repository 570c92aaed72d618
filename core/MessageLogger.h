#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LogMessage.h"

namespace nelvo::core {

// How a text-only entry is counted.
enum class TLogCount { Warning, Error };

// The numbered warnings, errors and information left for the operator while
// a program is processed. The processing thread appends while the
// user-interface thread polls the counters, so the counters are atomic and
// the entries are only ever handed out as copies taken under the lock.
//
// The log stores at most MaxMessageCount + 1 entries, but the counting adds
// count every call, stored or not: a flood of warnings must not hide the
// errors that follow it from the "too many errors" check.
class TMessageLogger {
public:
  static constexpr int32_t stdMAX_MESSAGE_COUNT = 50;

  TMessageLogger() = default;
  TMessageLogger(const TMessageLogger&) = delete;
  TMessageLogger& operator=(const TMessageLogger&) = delete;

  // Plain text, no number; counts nothing.
  void Add(std::string_view aMsg);
  // Numbered, without a line; counts nothing.
  void Add(int32_t aErrorNo, std::string_view aMsg);
  // Numbered with line and block: 500 and above counts as an error,
  // anything else as a warning.
  void Add(int32_t aErrorNo, int32_t aLineNo, int32_t aN, std::string_view aMsg);
  // Text alone (its full text is the text), counted as asked; aLineNo is
  // the program text line it is about (0 the first), kNoLogLine for none.
  void Add(std::string_view aMsg, TLogCount countAs, int32_t aLineNo = kNoLogLine);

  // Stored entries numbered 500 or above (uncounted and dropped ones aside).
  int32_t GetErrorCount() const;
  int32_t ErrorCount() const { return mErrorCount.load(); }
  int32_t WarningCount() const { return mWarningCount.load(); }
  int32_t Count() const;

  int32_t MaxMessageCount() const;
  void SetMaxMessageCount(int32_t value);

  // A copy of the entry, or nothing when index is outside 0..Count-1.
  std::optional<TLogMessage> Items(int32_t index) const;
  // The entry's full text, or an empty text outside the list.
  std::string GetItemText(int32_t index) const;
  // A copy of all entries in the order added.
  std::vector<TLogMessage> Entries() const;
  // The program text lines (0 the first) of the stored entries counted as
  // errors, ascending, each once.
  std::vector<int32_t> ErrorLines() const;

  // Empties the log and resets both counters; the bound stays.
  void clear();

private:
  void Store(TLogMessage message);
  // Stores the entry marked as counted and counts it, stored or not.
  void StoreCounted(TLogMessage message, bool asError);

  mutable std::mutex mMutex;
  std::vector<TLogMessage> mList;                   // guarded by mMutex
  int32_t mMaxMessageCount = stdMAX_MESSAGE_COUNT;  // guarded by mMutex
  std::atomic<int32_t> mErrorCount{0};
  std::atomic<int32_t> mWarningCount{0};
};

}  // namespace nelvo::core
