#include "core/LogMessage.h"

#include <cstdlib>

namespace nelvo::core {

namespace {

constexpr int32_t NoNumber = -2;

// At least five digits, zero-filled; wider numbers keep all their digits
// and a negative one keeps its sign ("-00001").
std::string FiveDigits(int32_t value) {
  // Widened first so the magnitude of the smallest 32-bit value still fits.
  const int64_t wide = value;
  std::string digits = std::to_string(std::llabs(wide));
  if (digits.size() < 5) {
    digits.insert(0, 5 - digits.size(), '0');
  }
  return wide < 0 ? "-" + digits : digits;
}

std::string_view KindWord(int32_t errorNo) {
  if (errorNo >= 0 && errorNo <= 499) {
    return "Warning ";
  }
  if (errorNo >= 501 && errorNo <= 999) {
    return "Error ";
  }
  return "Information ";
}

}  // namespace

TLogMessage::TLogMessage(std::string_view aMsg) : TLogMessage(NoNumber, aMsg) {}

TLogMessage::TLogMessage(int32_t aErrorNo, std::string_view aMsg)
    : TLogMessage(aErrorNo, NoNumber, NoNumber, aMsg) {}

TLogMessage::TLogMessage(int32_t aErrorNo, int32_t aLineNo, int32_t aN, std::string_view aMsg)
    : mLineNo(aLineNo), mN(aN), mMsg(aMsg), mErrorNo(aErrorNo) {}

void TLogMessage::Assign(int32_t aErrorNo, int32_t aLineNo, int32_t aN, std::string_view aMsg) {
  mErrorNo = aErrorNo;
  mLineNo = aLineNo;
  mN = aN;
  mMsg = aMsg;
}

std::string TLogMessage::FullText() const {
  if (mErrorNo < -1) {
    return mMsg;
  }
  std::string text(KindWord(mErrorNo));
  text += FiveDigits(mErrorNo);
  // Both -1 and -2 mean "no line", so only real line indexes are printed.
  if (mLineNo >= 0) {
    // Stored as the text line's index; shown counted from 1, as every
    // message and the operator's editor count lines.
    text += ": Program line ";
    text += FiveDigits(mLineNo + 1);
  }
  text += ": ";
  text += mMsg;
  return text;
}

}  // namespace nelvo::core
