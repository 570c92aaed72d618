#include "interpreter/ProgramText.h"

#include "core/LineSpans.h"
#include "platform/Exceptions.h"

namespace nelvo::interp {

TProgramText TProgramText::FromBytes(std::string bytes) {
  if (bytes.size() > MaxBytes) {
    throw platform::Exception("Program file too large");
  }
  TProgramText text;
  text.mBytes = std::move(bytes);
  // Counted first, so the line list is made once at its size.
  size_t count = 0;
  core::ForEachLineSpan(text.mBytes, [&count](size_t, size_t) { ++count; });
  text.mLines.reserve(count);
  core::ForEachLineSpan(text.mBytes, [&text](size_t begin, size_t length) {
    text.mLines.push_back({static_cast<uint32_t>(begin), static_cast<uint32_t>(length)});
  });
  return text;
}

TProgramText& TProgramText::operator=(const std::vector<std::string>& lines) {
  clear();
  Append(lines);
  return *this;
}

void TProgramText::Append(const std::vector<std::string>& lines) {
  // Both made once at their size: growing a million lines' block step by
  // step copies it over and over.
  size_t bytes = mBytes.size();
  for (const std::string& line : lines) {
    bytes += line.size() + 1;
  }
  if (bytes <= MaxBytes) {
    mBytes.reserve(bytes);
  }
  mLines.reserve(mLines.size() + lines.size());
  for (const std::string& line : lines) {
    if (mBytes.size() + line.size() + 1 > MaxBytes) {
      throw platform::Exception("Program file too large");
    }
    mLines.push_back({static_cast<uint32_t>(mBytes.size()), static_cast<uint32_t>(line.size())});
    mBytes += line;
    mBytes += '\n';
  }
}

void TProgramText::clear() {
  // A new program must not keep the block of a million-line one.
  std::string().swap(mBytes);
  std::vector<TLine>().swap(mLines);
}

}  // namespace nelvo::interp
