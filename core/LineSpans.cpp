#include "core/LineSpans.h"

namespace nelvo::core {

std::vector<TLineSpan> SplitLineSpans(std::string_view bytes) {
  size_t start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  std::vector<TLineSpan> lines;
  for (size_t i = start; i < bytes.size(); ++i) {
    if (bytes[i] != '\n' && bytes[i] != '\r') {
      continue;
    }
    lines.push_back({start, i - start});
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      ++i;
    }
    start = i + 1;
  }
  if (start < bytes.size()) {
    lines.push_back({start, bytes.size() - start});
  }
  return lines;
}

}  // namespace nelvo::core
