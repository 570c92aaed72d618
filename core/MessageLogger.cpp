/*
 * Collects log entries behind one mutex and keeps two running counts beside them. Every Add builds
 * a message and ends in Store, which takes the lock itself, so its callers must not already hold
 * it. Readers lock the same mutex and return values or copies; GetItemText goes through Items and
 * formats its copy after the lock is released.
 */
#include "core/MessageLogger.h"

#include <algorithm>

namespace nelvo::core {

// With a bound of 50, the 51st entry still finds 50 held and is stored; the 52nd finds 51 and is
// dropped.
void TMessageLogger::Store(TLogMessage message) {
  const std::lock_guard lock(mMutex);
  // Appending while at most the bound is held keeps one entry past it, which
  // is what tells the reader that the list was cut.
  if (static_cast<int64_t>(mList.size()) <= mMaxMessageCount) {
    mList.push_back(std::move(message));
  }
}

void TMessageLogger::Add(std::string_view aMsg) {
  Store(TLogMessage(aMsg));
}

void TMessageLogger::Add(int32_t aErrorNo, std::string_view aMsg) {
  Store(TLogMessage(aErrorNo, aMsg));
}

void TMessageLogger::StoreCounted(TLogMessage message, bool asError) {
  message.mCountedAsError = asError;
  Store(std::move(message));
  // Store has released the lock by now, so a reader can briefly see the entry before the counter
  // includes it.
  ++(asError ? mErrorCount : mWarningCount);
}

void TMessageLogger::Add(int32_t aErrorNo, int32_t aLineNo, int32_t aN, std::string_view aMsg) {
  StoreCounted(TLogMessage(aErrorNo, aLineNo, aN, aMsg), aErrorNo >= 500);
}

void TMessageLogger::Add(std::string_view aMsg, TLogCount countAs, int32_t aLineNo) {
  // The text-only constructor sets number -2, so GetErrorCount passes over this entry even when it
  // counts as an error; ErrorLines finds it by mCountedAsError.
  TLogMessage message(aMsg);
  message.mLineNo = aLineNo;
  StoreCounted(std::move(message), countAs == TLogCount::Error);
}

int32_t TMessageLogger::GetErrorCount() const {
  const std::lock_guard lock(mMutex);
  int32_t count = 0;
  for (const TLogMessage& message : mList) {
    if (message.mErrorNo >= 500) {
      ++count;
    }
  }
  return count;
}

int32_t TMessageLogger::Count() const {
  const std::lock_guard lock(mMutex);
  return static_cast<int32_t>(mList.size());
}

int32_t TMessageLogger::MaxMessageCount() const {
  const std::lock_guard lock(mMutex);
  return mMaxMessageCount;
}

void TMessageLogger::SetMaxMessageCount(int32_t value) {
  const std::lock_guard lock(mMutex);
  mMaxMessageCount = value;
}

std::optional<TLogMessage> TMessageLogger::Items(int32_t index) const {
  const std::lock_guard lock(mMutex);
  if (index < 0 || index >= static_cast<int64_t>(mList.size())) {
    return std::nullopt;
  }
  return mList[static_cast<size_t>(index)];
}

std::string TMessageLogger::GetItemText(int32_t index) const {
  const std::optional<TLogMessage> message = Items(index);
  return message ? message->FullText() : std::string();
}

std::vector<TLogMessage> TMessageLogger::Entries() const {
  const std::lock_guard lock(mMutex);
  return mList;
}

std::vector<int32_t> TMessageLogger::ErrorLines() const {
  const std::lock_guard lock(mMutex);
  std::vector<int32_t> lines;
  for (const TLogMessage& message : mList) {
    if (message.mCountedAsError && message.mLineNo >= 0) {
      lines.push_back(message.mLineNo);
    }
  }
  std::sort(lines.begin(), lines.end());
  // unique removes only neighbouring repeats and so relies on the sort: 7, 3, 7 becomes 3, 7, 7
  // and then 3, 7.
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

void TMessageLogger::clear() {
  const std::lock_guard lock(mMutex);
  mList.clear();
  mErrorCount = 0;
  mWarningCount = 0;
}

}  // namespace nelvo::core
