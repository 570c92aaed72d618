#include "machine/arm7/LpcWords.h"

#include <algorithm>

#include "platform/MemoSink.h"

namespace nelvo::machine {

std::string ByteArrayToStr(std::span<const uint8_t> Data, std::size_t MaxSize) {
  const std::size_t width = MaxSize == 0 ? 0 : std::min(Data.size(), MaxSize - 1);
  const auto field = Data.first(width);
  const auto end = std::find(field.begin(), field.end(), uint8_t{0});
  return std::string(field.begin(), end);
}

// The memo keeps whole lines, so the text becomes a line of its own.
void MemoAddStr(platform::TMemoSink* Memo, const std::string& s) {
  if (Memo != nullptr) {
    Memo->addLine(s);
  }
}

}  // namespace nelvo::machine
