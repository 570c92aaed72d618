#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace nelvo::core {

// One line of a text buffer: where it begins and how many bytes it holds,
// without its line end.
struct TLineSpan {
  size_t begin = 0;
  size_t length = 0;

  bool operator==(const TLineSpan&) const = default;
};

// Hands take(begin, length) every line of a program file: a leading UTF-8
// byte-order mark is dropped, LF, CR LF and a lone CR each end a line, and a
// last line without an end counts too. Offsets index the bytes as given,
// mark included.
template <class Take>
void ForEachLineSpan(std::string_view bytes, Take&& take) {
  size_t start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  for (size_t i = start; i < bytes.size(); ++i) {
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

// The lines of a program file, split as ForEachLineSpan does.
std::vector<TLineSpan> SplitLineSpans(std::string_view bytes);

}  // namespace nelvo::core
