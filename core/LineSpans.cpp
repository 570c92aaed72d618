/*
 * Gathers the spans ForEachLineSpan reports: "a", CR, LF, "b" gives {0, 1} and {3, 1}.
 */
#include "core/LineSpans.h"

namespace nelvo::core {

std::vector<TLineSpan> SplitLineSpans(std::string_view bytes) {
  std::vector<TLineSpan> lines;
  ForEachLineSpan(bytes, [&lines](size_t begin, size_t length) { lines.push_back({begin, length}); });
  return lines;
}

}  // namespace nelvo::core
