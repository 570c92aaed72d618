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

// The lines of a program file: a leading UTF-8 byte-order mark is dropped,
// LF, CR LF and a lone CR each end a line, and a last line without an end
// counts too. The spans index the bytes as given, mark included.
std::vector<TLineSpan> SplitLineSpans(std::string_view bytes);

}  // namespace nelvo::core
