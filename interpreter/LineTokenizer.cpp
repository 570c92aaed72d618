#include "interpreter/LineTokenizer.h"

#include <algorithm>
#include <vector>

#include "platform/Exceptions.h"

namespace nelvo::interp {

std::optional<TWordSpan> TLineScanner::NextSpecial() {
  const size_t n = mLine.size();
  while (mPos < n) {
    const char c = mLine[mPos];
    if (IsBlank(c)) {
      ++mPos;
    } else if (c == ';') {
      mCommentSeen = true;
      mPos = n;
    } else if (c == '(') {
      mCommentSeen = true;
      const size_t close = mLine.find(')', mPos + 1);
      mPos = close == std::string_view::npos ? n : close + 1;
    } else if (c == '@') {
      // The character after the "@" is the opening quote and is not read.
      const size_t begin = std::min(mPos + 2, n);
      const size_t quote = mLine.find('"', begin);
      const size_t end = quote == std::string_view::npos ? n : quote;
      mPos = quote == std::string_view::npos ? n : quote + 1;
      return TWordSpan{begin, end, true};
    } else {
      return Next();
    }
  }
  return std::nullopt;
}

namespace {

// The word a span stands for, written over word so a reused entry keeps its
// buffer; tabs inside a text word become blanks.
void AssignWordText(std::string& word, std::string_view line, const TWordSpan& span) {
  const std::string_view part = line.substr(span.begin, span.end - span.begin);
  if (!span.text) {
    // Cleared and appended: cheaper than a general assignment, which must
    // allow for the source lying inside the word.
    word.clear();
    word.append(part.data(), part.size());
    return;
  }
  word.assign(1, '@');
  word += part;
  std::replace(word.begin(), word.end(), '\t', ' ');
}

// The entries from first on left empty. The words of a list stand at its
// front, as every split leaves them, so the first empty entry ends them:
// a reused list costs a line its own words, not twenty entries.
void ClearFrom(TParamlist& ParamList, size_t first) {
  for (size_t i = first; i < ParamList.size() && !ParamList[i].empty(); ++i) {
    ParamList[i].clear();
  }
}

}  // namespace

int32_t ZerlegeString(std::string_view s, TParamlist& ParamList) {
  // Positions were counted in one byte: a line that fills all 255 of them
  // with program text has no room for the end of the scan.
  bool tooLong = s.size() > MaxLineLength;
  if (s.size() == MaxLineLength) {
    TLineScanner probe(s);
    while (probe.Next()) {
    }
    tooLong = !probe.CommentSeen();
  }
  if (tooLong) {
    ClearFrom(ParamList, 0);
    throw platform::ERangeError("G-code line longer than 254 characters");
  }
  TLineScanner scanner(s);
  size_t count = 0;
  while (const std::optional<TWordSpan> span = scanner.Next()) {
    if (count == ParamList.size()) {
      return -1;
    }
    AssignWordText(ParamList[count++], s, *span);
  }
  ClearFrom(ParamList, count);
  return static_cast<int32_t>(count);
}

void ReplaceCommasOutsideText(std::span<char> line) {
  std::vector<TWordSpan> texts;
  TLineScanner scanner(std::string_view(line.data(), line.size()));
  while (const std::optional<TWordSpan> span = scanner.Next()) {
    if (span->text) {
      texts.push_back(*span);
    }
  }
  auto text = texts.begin();
  for (size_t i = 0; i < line.size(); ++i) {
    while (text != texts.end() && text->end <= i) {
      ++text;
    }
    const bool inText = text != texts.end() && text->begin <= i;
    if (line[i] == ',' && !inText) {
      line[i] = '.';
    }
  }
}

}  // namespace nelvo::interp
