#include "interpreter/ProgramText.h"

#include "platform/Exceptions.h"

namespace nelvo::interp {

namespace {

// Hands the offset and length of every line of the text to take.
template <class Take>
void ForEachLine(std::string_view bytes, size_t first, Take&& take) {
  size_t start = first;
  for (size_t i = first; i < bytes.size(); ++i) {
    if (bytes[i] != '\n' && bytes[i] != '\r') {
      continue;
    }
    take(start, i - start);
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      ++i;
    }
    start = i + 1;
  }
  if (start < bytes.size()) {
    take(start, bytes.size() - start);
  }
}

}  // namespace

TProgramText TProgramText::FromBytes(std::string bytes) {
  if (bytes.size() > MaxBytes) {
    throw platform::Exception("Program file too large");
  }
  TProgramText text;
  text.mBytes = std::move(bytes);
  const size_t first = std::string_view(text.mBytes).starts_with("\xEF\xBB\xBF") ? 3 : 0;
  // Counted first, so the line list is made once at its size.
  size_t count = 0;
  ForEachLine(text.mBytes, first, [&count](size_t, size_t) { ++count; });
  text.mLines.reserve(count);
  ForEachLine(text.mBytes, first, [&text](size_t begin, size_t length) {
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
