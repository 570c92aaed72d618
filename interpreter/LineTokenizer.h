#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The word syntax of the G-code dialect: how one text line becomes words.
namespace nelvo::interp {

// Words a line may hold.
inline constexpr int32_t ParamListSize = 20;
// Longest line the tokenizer takes, in bytes; a line of exactly this length
// is refused too unless a comment starts in it.
inline constexpr size_t MaxLineLength = 255;

using TParamlist = std::array<std::string, ParamListSize>;

// The words of one line.
struct TParams {
  int32_t Count = 0;
  TParamlist Param;
};

// Where one word lies in its line. For a quoted text word the range is the
// text between the quotes; the word itself is "@" followed by that text.
struct TWordSpan {
  size_t begin = 0;
  size_t end = 0;
  bool text = false;
};

// Walks the words of a line. Blanks and tabs separate words; ";" starts a
// comment that runs to the end of the line, "(" one that ends at the next
// ")" (or at the end of the line when there is none). Inside the quotes of an
// "@" word nothing is special but the closing quote.
class TLineScanner {
public:
  explicit TLineScanner(std::string_view line) : mLine(line) {}

  std::optional<TWordSpan> Next();
  // A comment has started somewhere before the scan position.
  bool CommentSeen() const { return mCommentSeen; }

private:
  std::string_view mLine;
  size_t mPos = 0;
  bool mCommentSeen = false;
};

// The word a span stands for; tabs inside a text word become blanks.
std::string WordText(std::string_view line, const TWordSpan& span);

// The letter a word is told apart by: its first character, upper-cased when
// it is a lower-case ASCII letter.
inline char WordLetter(std::string_view word) {
  const char c = word.empty() ? '\0' : word.front();
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Where letter stands in letters (the axis of "XYZA", say), or -1.
inline int LetterIndex(char letter, std::string_view letters) {
  const size_t at = letters.find(letter);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The first position from `from` on whose word's letter is not one of
// letters: where a handler's parameter words end.
inline int32_t EndOfParameters(const TParams& Params, int32_t from, std::string_view letters) {
  while (from < Params.Count &&
         LetterIndex(WordLetter(Params.Param[static_cast<size_t>(from)]), letters) >= 0) {
    ++from;
  }
  return from;
}

// Splits line s into ParamList (all 20 entries cleared first). Returns the
// number of words, 0 for a line without words, -1 when the line has more
// than 20 words. A line longer than 255 bytes, or of exactly 255 bytes
// without a comment, raises ERangeError.
int32_t ZerlegeString(std::string_view s, TParamlist& ParamList);

// Decimal commas to points everywhere but inside the quotes of text words,
// whose text is engraved as written.
void ReplaceCommasOutsideText(std::span<char> line);

}  // namespace nelvo::interp
